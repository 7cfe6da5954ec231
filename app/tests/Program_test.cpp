#include "app/ImageServerRegistration.h"
#include "platform/AutomationRegistration.h"
#include "platform/Files.h"
#include "platform/ImageServerIdentity.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "platform/SingleInstance.h"
#include "testsupport/ScopedEnvironmentVariable.h"
#include "testsupport/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <sstream>

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// The bounds below only stop a test that went wrong; nothing passes or
// fails by how fast it ran.
constexpr int64_t ProgramEndsWithinMs = 60000;

fs::path buildBin() {
    const char* bin = std::getenv("TESSELO_BUILD_BIN");
    return bin ? fs::path(bin) : fs::path();
}

// Sets an environment variable for the programs this test starts, and puts
// back what it was.
// Runs a program to its end; its exit code, or nothing when it could not be
// started or did not end.
std::optional<int> run(const fs::path& program, const std::vector<std::string>& arguments) {
    std::string error;
    auto process = platform::Process::start(program.string(), arguments, &error);
    if (!process) {
        ADD_FAILURE() << "cannot start " << program << ": " << error;
        return std::nullopt;
    }
    if (!process->waitFor(ProgramEndsWithinMs)) {
        process->terminate();
        ADD_FAILURE() << program << " did not end";
        return std::nullopt;
    }
    return process->exitCode();
}

// A program started for a test; it does not outlive the test, however the
// test ends.
struct StartedProgram {
    std::unique_ptr<platform::Process> process;
    ~StartedProgram() {
        if (process)
            process->terminate();
    }
};

// Waits until the condition holds or the process ends; whether it holds.
template <typename Condition>
bool waitWhileRunning(platform::Process& process, Condition holds) {
    for (int64_t waited = 0; waited < ProgramEndsWithinMs; waited += 50) {
        if (holds())
            return true;
        if (process.waitFor(50))
            return holds();
    }
    return holds();
}

// The Qt platform of the programs this test starts: a screen of 1024 x 768
// pixels, where the program starts without a question, described in a file
// in the folder. The folders of this test process are private already.
std::string offscreenOf1024(const fs::path& folder) {
    const fs::path screen = folder / "screen.json";
    writeFile(screen, R"({"screens": [{"name": "Screen", "x": 0, "y": 0, "width": 1024, "height": 768,)"
                      R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    return "offscreen:configfile=" + screen.string();
}

// Whether the image server the program registers at its start is the one
// beside it.
bool ownServerRegistered() {
    const auto found = platform::findInProcServer(platform::Registry(), lumexa::kProgId);
    return found && fs::path(found->library) == fs::canonical(buildBin() / lumexa::kLibraryFile);
}

} // namespace

TEST(Program, RunsAsOneCopyPerUserWithTheImageServerOfItsOwnFolder) {
    ASSERT_FALSE(buildBin().empty()) << "run the tests with ctest";
    testsupport::TempDir dir;
    const testsupport::ScopedEnvironmentVariable platform("QT_QPA_PLATFORM", offscreenOf1024(dir.path()));
    const fs::path program = buildBin() / "tesselo";

    const StartedProgram started{platform::Process::start(program.string(), {})};
    ASSERT_TRUE(started.process);
    platform::Process* first = started.process.get();
    const fs::path socket = platform::singleInstanceFolder() / "instance.socket";
    ASSERT_TRUE(waitWhileRunning(*first, [&] { return fs::exists(socket); })) << "no single-instance socket";

    EXPECT_EQ(run(program, {"/nowhere/rose.vjDes"}), 0);

    EXPECT_TRUE(waitWhileRunning(*first, ownServerRegistered));
    EXPECT_FALSE(first->waitFor(0)) << "the first copy ended";
}

// Saves killed with an earlier run left their temporary files beside the
// document and in the settings folder. The program's start removes them
// before it registers its image server, and leaves the file of a save still
// under way.
TEST(Program, ItsStartRemovesTheTemporaryFilesOfKilledSaves) {
    ASSERT_FALSE(buildBin().empty()) << "run the tests with ctest";
    testsupport::TempDir dir;
    const testsupport::ScopedEnvironmentVariable platform("QT_QPA_PLATFORM", offscreenOf1024(dir.path()));
    const fs::path document = dir.path() / "documents" / "rose.vjDes";
    fs::create_directories(document.parent_path());
    writeFile(document, "");
    const fs::path besideDocument = document.parent_path() / ".rose.vjDes.tesselo-Ab3d5f";
    const fs::path inSettings = platform::Registry::defaultFolder() / ".HKCU.tesselo-Ab3d5f";
    writeFile(besideDocument, "left behind");
    writeFile(inSettings, "left behind");
    platform::AtomicFileWriter underWay(document);
    ASSERT_TRUE(underWay.write("a save under way"));

    const StartedProgram started{platform::Process::start((buildBin() / "tesselo").string(), {document.string()})};
    ASSERT_TRUE(started.process);
    ASSERT_TRUE(waitWhileRunning(*started.process, ownServerRegistered));
    EXPECT_FALSE(fs::exists(besideDocument));
    EXPECT_FALSE(fs::exists(inSettings));
    EXPECT_TRUE(fs::exists(underWay.temporaryPath()));
    EXPECT_TRUE(underWay.commit());
}

TEST(Program, InstallsWithADesktopEntryAndTheTypesOfItsDocuments) {
    ASSERT_FALSE(buildBin().empty()) << "run the tests with ctest";
    ASSERT_NE(std::string(TESSELO_DESKTOP_FILE_VALIDATE).find('/'), std::string::npos)
        << "desktop-file-validate is missing: scripts/install-deps.sh installs it";
    ASSERT_NE(std::string(TESSELO_UPDATE_MIME_DATABASE).find('/'), std::string::npos)
        << "update-mime-database is missing: scripts/install-deps.sh installs it";
    testsupport::TempDir dir;
    const fs::path prefix = dir.path() / "prefix";
    ASSERT_EQ(run(TESSELO_CMAKE_COMMAND, {"--install", buildBin().parent_path().string(), "--prefix", prefix.string()}),
              0);

    const fs::path folder = prefix / "lib/tesselo";
    for (const char* file : {"tesselo", "liblumexa.so", "lumexa-register"})
        EXPECT_TRUE(fs::is_regular_file(folder / file)) << file;
    // The converter for DICOM pictures, where the build found one.
    EXPECT_EQ(fs::is_symlink(folder / "convert.exe"), fs::is_symlink(buildBin() / "convert.exe"));
    ASSERT_TRUE(fs::is_symlink(prefix / "bin/tesselo"));
    EXPECT_TRUE(fs::equivalent(prefix / "bin/tesselo", folder / "tesselo"));
    EXPECT_TRUE(fs::is_regular_file(prefix / "share/icons/hicolor/scalable/apps/tesselo.svg"));

    const fs::path entry = prefix / "share/applications/tesselo.desktop";
    EXPECT_EQ(run(TESSELO_DESKTOP_FILE_VALIDATE, {entry.string()}), 0);
    const std::string desktop = readFile(entry);
    EXPECT_NE(desktop.find("\nExec=tesselo %f\n"), std::string::npos);
    EXPECT_NE(desktop.find("\nMimeType=application/x-tesselo-design;application/x-tesselo-mosaic;"
                           "application/x-tesselo-portfolio;application/x-tesselo-presentation;\n"),
              std::string::npos);

    ASSERT_EQ(run(TESSELO_UPDATE_MIME_DATABASE, {(prefix / "share/mime").string()}), 0);
    const fs::path documents = dir.path() / "documents";
    fs::create_directories(documents);
    const std::map<std::string, std::string> expected{
        {"rose.vjDes", "application/x-tesselo-design"},
        {"wall.VJMOS", "application/x-tesselo-mosaic"},
        {"set.vjPort", "application/x-tesselo-portfolio"},
        {"show.vjPres", "application/x-tesselo-presentation"},
        {"Tesselo Default.Zbpal", "application/x-tesselo-palette"},
        {"design-without-extension", "application/x-tesselo-design"},
    };
    std::vector<std::string> arguments{(dir.path() / "types.txt").string()};
    for (const auto& [name, type] : expected) {
        writeFile(documents / name, name == "design-without-extension" ? "VJdes1.000000012x\x9c" : "");
        arguments.push_back((documents / name).string());
    }
    {
        // Only the installed database: none of the system's, none of the user's.
        const testsupport::ScopedEnvironmentVariable dataDirs("XDG_DATA_DIRS", (prefix / "share").string());
        const testsupport::ScopedEnvironmentVariable dataHome("XDG_DATA_HOME", (dir.path() / "no-user-data").string());
        ASSERT_EQ(run(buildBin() / "mime-type-of", arguments), 0);
    }
    std::map<std::string, std::string> found;
    std::istringstream lines(readFile(dir.path() / "types.txt"));
    for (std::string line; std::getline(lines, line);) {
        const auto tab = line.find('\t');
        found[fs::path(line.substr(0, tab)).filename().string()] = line.substr(tab + 1);
    }
    EXPECT_EQ(found, expected);
}
