/*
 * Starts a program from the stored path and arguments and turns the outcome into an exit code, an
 * error number and a text. Run catches what is thrown, while runProcess does the work and reports
 * by setting the fields. Reading ExitCode clears Error and ErrorText, so a caller that needs them
 * must read them first. An error left from an earlier call also survives a successful Run unless a
 * clearing member was used in between.
 */
#include "core/services/clsCMD.h"

#include "platform/Process.h"
#include "platform/RunTimeError.h"

#include <new>

clsCMD::clsCMD() { Reset(); }

void clsCMD::clearError() {
    Error = 0;
    ErrorText.clear();
}

void clsCMD::CMDline(const std::string& sNewCMDline) {
    clearError();
    cmdLine_ = sNewCMDline;
}

std::string clsCMD::CMDline() {
    clearError();
    return cmdLine_;
}

void clsCMD::Arguments(const std::vector<std::string>& arguments) {
    clearError();
    arguments_ = arguments;
}

std::vector<std::string> clsCMD::Arguments() {
    clearError();
    return arguments_;
}

void clsCMD::Reset() {
    clearError();
    cmdLine_.clear();
    arguments_.clear();
    wait_ = true;
    timeout_ = 30000;
}

void clsCMD::timeout(int32_t lTimeOutValue) {
    if (lTimeOutValue <= 0)
        throw RunTimeError(ErrorInvalidTimeout, "Application-defined or object-defined error");
    timeout_ = lTimeOutValue;
}

void clsCMD::Wait(bool bWaitSetting) {
    clearError();
    wait_ = bWaitSetting;
}

bool clsCMD::Wait() {
    clearError();
    return wait_;
}

void clsCMD::Terminate(bool bSetTerminate) {
    clearError();
    terminate_ = bSetTerminate;
}

bool clsCMD::Terminate() {
    clearError();
    return terminate_;
}

int32_t clsCMD::ExitCode() {
    clearError();
    return exitCode_;
}

void clsCMD::Run() {
    try {
        runProcess();
    } catch (const RunTimeError& e) {
        Error = e.number();
        ErrorText = e.description();
    } catch (const std::bad_alloc&) {
        // std::bad_alloc derives from std::exception, so its handler must stand before the general
        // one to be reached.
        Error = static_cast<int32_t>(ErrorNumber::OutOfMemory);
        ErrorText = standardErrorDescription(Error);
    } catch (const std::exception& e) {
        Error = static_cast<int32_t>(ErrorNumber::InvalidProcedureCall);
        ErrorText = e.what();
    }
}

void clsCMD::runProcess() {
    // Set first, so that a failed start or a run without waiting does not show the exit code of
    // the previous run.
    exitCode_ = -1;
    auto process = platform::Process::start(cmdLine_, arguments_);
    if (!process) {
        Error = -1;
        ErrorText = "Unable to start process";
        return;
    }
    if (!wait_)
        return; // it runs on by itself
    // Two cases reach the end of the method: the program finished but gave no exit code, or it
    // timed out and could not be terminated.
    if (process->waitFor(timeout_)) {
        if (auto code = process->exitCode()) {
            exitCode_ = *code;
            return;
        }
    } else if (!terminate_) {
        exitCode_ = STILL_ACTIVE;
        return;
    } else if (process->terminate()) {
        exitCode_ = 0;
        Error = -1;
        ErrorText = "Process timed out and was terminated";
        return;
    }
    Error = -1;
    ErrorText = "Unable to get exit code of timed-out process";
}
