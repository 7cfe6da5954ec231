#include "core/services/clsCMD.h"

#include "platform/RunTimeError.h"
#include "testsupport/GiveUp.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/types.h>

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

    // Shell text that waits until the file `release` names exists: the
    // program runs until the test lets it go, however busy the machine (or
    // until the give-up has passed, so that a broken test leaves nothing
    // running).
    static std::string heldUntil(const std::string& release) {
        return "i=0; while [ ! -e \"" + release + "\" ] && [ $i -lt " +
               std::to_string(testsupport::GiveUpAfter / std::chrono::milliseconds(10)) +
               " ]; do sleep 0.01; i=$((i+1)); done";
    }

    // Whether the file shows up (waiting for it until the give-up).
    static bool appears(const fs::path& file) {
        return testsupport::waitUntil([&file] { return fs::exists(file); });
    }

    // Whether the process has ended: gone, or ended and not yet reaped.
    static bool ended(pid_t pid) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        if (!std::getline(stat, line))
            return true;
        const size_t name = line.rfind(')');
        return name == std::string::npos || line.compare(name + 2, 1, "Z") == 0;
    }

    const fs::path release = dir.path() / "release";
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

// The program runs until the test lets it go, so it outlives the time-out
// whatever the load.
TEST_F(ClsCMD, OutlivingTheTimeOutLeavesTheProgramRunningUnlessTerminateIsSet) {
    const auto marker = dir.path() / "finished";
    clsCMD cmd;
    cmd.CMDline(script("slow.sh", heldUntil(release.string()) + "; touch \"$1\""));
    cmd.Arguments({marker.string()});
    cmd.timeout(50);
    cmd.Run();
    EXPECT_EQ(cmd.Error, 0);
    EXPECT_EQ(cmd.ExitCode(), clsCMD::STILL_ACTIVE);
    testsupport::writeFile(release, "");
    EXPECT_TRUE(appears(marker)) << "left running, it finishes its work once let go";
}

TEST_F(ClsCMD, TerminateAtTheTimeOutEndsTheProgramAndWhatItStarted) {
    const auto child = dir.path() / "child";
    const auto marker = dir.path() / "finished";
    clsCMD cmd;
    // The work runs in a child of the script, which must end with it; both
    // would run until the test lets them go, so a Run that waited for them
    // would see the script end of itself, not time out.
    cmd.CMDline(script("stuck.sh", "(" + heldUntil(release.string()) + "; touch \"$2\") & echo $! > \"$1\"; wait"));
    cmd.Arguments({child.string(), marker.string()});
    cmd.timeout(50);
    cmd.Terminate(true);
    cmd.Run();
    EXPECT_EQ(cmd.Error, -1);
    EXPECT_EQ(cmd.ErrorText, "Process timed out and was terminated");
    EXPECT_EQ(cmd.ExitCode(), 0);
    // Let go, the child would now finish its work, had it survived. (On a
    // machine so busy that the script was ended before it named its child,
    // there is no child to watch; the marker still must not come.)
    testsupport::writeFile(release, "");
    if (const std::string named = testsupport::readFile(child); !named.empty()) {
        const pid_t started = std::stoi(named);
        EXPECT_TRUE(testsupport::waitUntil([started] { return ended(started); }));
    }
    EXPECT_FALSE(fs::exists(marker)) << "what the program started ended with it";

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
    EXPECT_TRUE(appears(marker));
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
