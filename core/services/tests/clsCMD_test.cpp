#include "core/services/clsCMD.h"

#include "platform/RunTimeError.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

namespace {

struct ClsCMD : testing::Test {
    testsupport::TempDir dir;

    std::string script(const std::string& name, const std::string& body) {
        const auto path = dir.path() / name;
        testsupport::writeFile(path, "#!/bin/sh\n" + body + "\n");
        fs::permissions(path, fs::perms::owner_all);
        return path.string();
    }

    // True when the file shows up within the time.
    static bool appears(const fs::path& file, std::chrono::milliseconds within) {
        const auto end = std::chrono::steady_clock::now() + within;
        while (std::chrono::steady_clock::now() < end) {
            if (fs::exists(file))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return fs::exists(file);
    }
};

} // namespace

TEST_F(ClsCMD, StartsWithTheDocumentedFieldValues) {
    clsCMD cmd;
    EXPECT_EQ(cmd.Error, 0);
    EXPECT_FALSE(cmd.Visible);
    EXPECT_EQ(cmd.CMDline(), "");
    EXPECT_TRUE(cmd.Wait());
    EXPECT_EQ(cmd.timeout(), 30000);
    EXPECT_FALSE(cmd.Terminate());
    EXPECT_EQ(cmd.ExitCode(), 0);
}

TEST_F(ClsCMD, RunReadsTheExitCode) {
    struct Case {
        std::string program;
        int32_t exitCode;
    } cases[] = {{"/bin/true", 0},
                 {"/bin/false", 1},
                 {script("seven.sh", "exit 7"), 7},
                 {script("killed.sh", "kill -TERM $$"), 128 + 15}};
    clsCMD cmd;
    for (const auto& c : cases) {
        cmd.CMDline(c.program);
        cmd.Run();
        EXPECT_EQ(cmd.Error, 0) << c.program;
        EXPECT_EQ(cmd.ExitCode(), c.exitCode) << c.program;
    }
}

TEST_F(ClsCMD, ArgumentsReachTheProgramLiterallyWithoutAShell) {
    const auto out = dir.path() / "args.txt";
    const std::vector<std::string> arguments{out.string(), "two words", "quote\"d", "$(touch pwned)", "; rm -rf x", ""};
    clsCMD cmd;
    cmd.CMDline(script("args.sh", "out=$1; shift; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$out\""));
    cmd.Arguments(arguments);
    cmd.Run();
    ASSERT_EQ(cmd.ExitCode(), 0);
    EXPECT_EQ(testsupport::readFile(out), "[two words]\n[quote\"d]\n[$(touch pwned)]\n[; rm -rf x]\n[]\n");
    EXPECT_FALSE(fs::exists("pwned"));

    cmd.CMDline("/bin/true --version"); // a whole command line is one program name
    cmd.Run();
    EXPECT_EQ(cmd.Error, -1);
}

TEST_F(ClsCMD, AProgramThatCannotStartGivesErrorMinusOne) {
    const auto notExecutable = dir.path() / "plain.sh";
    testsupport::writeFile(notExecutable, "#!/bin/sh\nexit 0\n");
    clsCMD cmd;
    for (const std::string& program :
         {(dir.path() / "missing").string(), std::string("true"), std::string(), notExecutable.string()}) {
        cmd.CMDline(program);
        cmd.Run();
        EXPECT_EQ(cmd.Error, -1) << program;
        EXPECT_EQ(cmd.ErrorText, "Unable to start process") << program;
        EXPECT_EQ(cmd.ExitCode(), -1) << program;
        EXPECT_EQ(cmd.Error, 0) << "reading ExitCode clears the failure";
        EXPECT_EQ(cmd.ErrorText, "");
    }
}

TEST_F(ClsCMD, OutlivingTheTimeOutLeavesTheProgramRunningUnlessTerminateIsSet) {
    const auto marker = dir.path() / "finished";
    clsCMD cmd;
    cmd.CMDline(script("slow.sh", "sleep 0.4; touch \"$1\""));
    cmd.Arguments({marker.string()});
    cmd.timeout(50);
    cmd.Run();
    EXPECT_EQ(cmd.Error, 0);
    EXPECT_EQ(cmd.ExitCode(), clsCMD::STILL_ACTIVE);
    EXPECT_TRUE(appears(marker, std::chrono::seconds(5))) << "left running, it finishes its work";
}

TEST_F(ClsCMD, TerminateAtTheTimeOutEndsTheProgramAndWhatItStarted) {
    const auto marker = dir.path() / "finished";
    clsCMD cmd;
    // The work runs in a child of the script, which must end with it.
    cmd.CMDline(script("stuck.sh", "(sleep 0.3; touch \"$1\") & wait"));
    cmd.Arguments({marker.string()});
    cmd.timeout(50);
    cmd.Terminate(true);
    const auto start = std::chrono::steady_clock::now();
    cmd.Run();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(cmd.Error, -1);
    EXPECT_EQ(cmd.ErrorText, "Process timed out and was terminated");
    EXPECT_EQ(cmd.ExitCode(), 0);
    EXPECT_FALSE(appears(marker, std::chrono::milliseconds(700)));

    cmd.CMDline("/bin/sleep");
    cmd.Arguments({"30"});
    cmd.Run();
    EXPECT_EQ(cmd.ErrorText, "Process timed out and was terminated");
}

TEST_F(ClsCMD, WithoutWaitTheProgramRunsOnItsOwn) {
    const auto marker = dir.path() / "done";
    clsCMD cmd;
    cmd.Wait(false);
    cmd.CMDline("/bin/sh");
    cmd.Arguments({"-c", "sleep 0.1; touch \"$0\"", marker.string()});
    cmd.Run();
    EXPECT_EQ(cmd.Error, 0);
    EXPECT_EQ(cmd.ExitCode(), -1);
    EXPECT_TRUE(appears(marker, std::chrono::seconds(5)));
}

TEST_F(ClsCMD, TimeoutRefusesZeroOrLessWithError308) {
    clsCMD cmd;
    cmd.timeout(1234);
    for (int32_t bad : {0, -1}) {
        try {
            cmd.timeout(bad);
            FAIL() << bad << " accepted";
        } catch (const RunTimeError& e) {
            EXPECT_EQ(e.number(), 308);
        }
        EXPECT_EQ(cmd.timeout(), 1234);
    }
}

TEST_F(ClsCMD, ResetKeepsTerminateAndVisible) {
    clsCMD cmd;
    cmd.CMDline("/bin/true");
    cmd.Arguments({"x"});
    cmd.Wait(false);
    cmd.timeout(5);
    cmd.Terminate(true);
    cmd.Visible = true;
    cmd.Error = 3;
    cmd.Reset();
    EXPECT_EQ(cmd.Error, 0);
    EXPECT_EQ(cmd.CMDline(), "");
    EXPECT_TRUE(cmd.Arguments().empty());
    EXPECT_TRUE(cmd.Wait());
    EXPECT_EQ(cmd.timeout(), 30000);
    EXPECT_TRUE(cmd.Terminate());
    EXPECT_TRUE(cmd.Visible);
}
