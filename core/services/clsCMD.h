#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Runs another program and, by default, waits for it within a time-out.
//
// The program is named by its absolute path in CMDline and gets its
// arguments as a vector in Arguments: nothing is parsed or passed through a
// shell, so no argument can change what runs. Programs here have no window to
// hide; Visible is kept for callers and changes nothing.
//
// CMDline, Arguments, Reset, Wait, Terminate and ExitCode, read or written,
// first clear Error and ErrorText; Run and timeout do not.
class clsCMD {
public:
    // What ExitCode answers for a program still running after the wait.
    static constexpr int32_t STILL_ACTIVE = 259;
    // Raised by timeout(value) for a value of 0 or less.
    static constexpr int ErrorInvalidTimeout = 308;

    clsCMD();

    int32_t Error = 0;
    std::string ErrorText;
    bool Visible = false;

    void CMDline(const std::string& sNewCMDline);
    std::string CMDline();
    void Arguments(const std::vector<std::string>& arguments);
    std::vector<std::string> Arguments();

    // CMDline and Arguments empty, Wait true, timeout 30000; Terminate and
    // Visible stay.
    void Reset();

    // Starts the program. With Wait it waits up to timeout ms and reads the
    // exit code; a program still running then is ended when Terminate is set
    // (ExitCode 0, and Error -1 "Process timed out and was terminated", so
    // the caller can tell a forced end from success) and otherwise left
    // running (ExitCode STILL_ACTIVE). Without Wait, ExitCode stays -1.
    // Never raises: failures land in Error and ErrorText.
    void Run();

    int32_t timeout() const { return timeout_; }
    void timeout(int32_t lTimeOutValue); // raises 308 for 0 or less, keeping the old value

    void Wait(bool bWaitSetting);
    bool Wait();
    void Terminate(bool bSetTerminate);
    bool Terminate();
    int32_t ExitCode();

private:
    void clearError();
    void runProcess();

    std::string cmdLine_;
    std::vector<std::string> arguments_;
    bool wait_ = true;
    int32_t timeout_ = 30000;
    bool terminate_ = false;
    int32_t exitCode_ = 0;
};
