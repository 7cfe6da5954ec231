#include "app/ImageServerRegistration.h"

#include "core/services/ImageServer.h"
#include "core/services/Job.h"
#include "platform/AutomationRegistration.h"
#include "platform/ImageServerIdentity.h"
#include "testsupport/ImageBytes.h"
#include "testsupport/Outcomes.h"
#include "testsupport/ScopedEnvironmentVariable.h"
#include "testsupport/TempDir.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Counts the values written, and can refuse them.
class CountingRegistry : public platform::Registry {
public:
    using Registry::Registry;

    long setValue(uint32_t root, std::string_view subKey, std::string_view name,
                  const platform::RegistryValue& value) override {
        ++writes;
        return refuse ? platform::ERROR_ACCESS_DENIED : Registry::setValue(root, subKey, name, value);
    }

    int writes = 0;
    bool refuse = false;
};

struct Registration : testing::Test {
    testsupport::TempDir dir;
    std::filesystem::path program = dir.path() / "program";
    std::filesystem::path other = dir.path() / "other";
    CountingRegistry registry{dir.path() / "registry"};

    void SetUp() override {
        for (const auto& folder : {program, other}) {
            std::filesystem::create_directories(folder);
            testsupport::writeFile(folder / lumexa::kLibraryFile, "library");
        }
    }

    std::string registeredLibrary() const {
        const auto found = platform::findInProcServer(registry, lumexa::kProgId);
        return found ? found->library : "";
    }
    static std::string library(const std::filesystem::path& folder) {
        return std::filesystem::canonical(folder / lumexa::kLibraryFile).string();
    }
};

} // namespace

TEST_F(Registration, TheIdentifierComesToNameTheLibraryOfTheProgramsFolder) {
    std::string problem;
    ASSERT_TRUE(RegisterOwnImageServer(registry, program, &problem)) << problem;
    EXPECT_EQ(registeredLibrary(), library(program));
    EXPECT_EQ(platform::findInProcServer(registry, lumexa::kProgId)->classId, lumexa::kClassId);

    // Another installation took the identifier: this program takes it back.
    ASSERT_TRUE(RegisterOwnImageServer(registry, other));
    EXPECT_EQ(registeredLibrary(), library(other));
    ASSERT_TRUE(RegisterOwnImageServer(registry, program));
    EXPECT_EQ(registeredLibrary(), library(program));
}

TEST_F(Registration, ARegistrationThatNamesTheLibraryAlreadyIsLeftAlone) {
    ASSERT_TRUE(RegisterOwnImageServer(registry, program));
    registry.writes = 0;
    // Named through a link to the same folder.
    std::filesystem::create_directory_symlink(program, dir.path() / "link");
    EXPECT_TRUE(RegisterOwnImageServer(registry, dir.path() / "link"));
    EXPECT_EQ(registry.writes, 0);
}

TEST_F(Registration, AFolderWithoutTheServerOrARegistryThatRefusesIsReported) {
    std::string problem;
    EXPECT_FALSE(RegisterOwnImageServer(registry, dir.path() / "empty", &problem));
    EXPECT_NE(problem.find("no image server"), std::string::npos);
    EXPECT_EQ(registeredLibrary(), "");

    registry.refuse = true;
    EXPECT_FALSE(RegisterOwnImageServer(registry, program, &problem));
    EXPECT_NE(problem.find("cannot register"), std::string::npos);
}

namespace {

// The folder of the program as built, with its image server.
std::filesystem::path builtProgramFolder() {
    const char* bin = std::getenv("TESSELO_BUILD_BIN");
    return bin ? bin : "";
}

// Made read-only for as long as it lives.
struct ReadOnlyFolder {
    explicit ReadOnlyFolder(std::filesystem::path folder) : path(std::move(folder)) {
        std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    }
    ~ReadOnlyFolder() { std::filesystem::permissions(path, std::filesystem::perms::owner_all); }
    std::filesystem::path path;
};

} // namespace

// The program uses the server beside it whatever its settings folder
// allows: the registry only tells other programs where the server is.
TEST(ProgramImageServer, PicturesConvertWhateverTheSettingsFolderAllows) {
    ASSERT_FALSE(builtProgramFolder().empty()) << "run the tests with ctest";
    namespace fs = std::filesystem;
    testsupport::TempDir dir;
    // A read-only folder that an older installation registered its server
    // in, since removed; a folder that cannot be made, under a file.
    const fs::path readOnly = dir.path() / "read-only";
    platform::Registry old(readOnly);
    ASSERT_EQ(platform::registerInProcServer(
                  old, {lumexa::kProgId, lumexa::kClassId, lumexa::kDescription, "/nowhere/liblumexa.so"}),
              platform::ERROR_SUCCESS);
    const ReadOnlyFolder readOnlyForNow(readOnly);
    testsupport::writeFile(dir.path() / "file", "not a folder");
    const std::string png = testsupport::imageBytes("PNG", 5, 3, QColor(200, 30, 60));

    for (const fs::path& folder : {readOnly, dir.path() / "file" / "registry"}) {
        SCOPED_TRACE(folder.string());
        const testsupport::ScopedEnvironmentVariable settings("TESSELO_REGISTRY_DIR", folder.string());
        platform::Registry registry;
        std::string problem;
        const ProgramImageServer imageServer(registry, builtProgramFolder(), &problem);
        if (folder != readOnly || geteuid() != 0) { // (no mode keeps root out)
            EXPECT_NE(problem.find("cannot register"), std::string::npos) << problem;
        }
        // As the pages and their jobs get the server: a new object for each
        // call, and one kept for a job's run of calls.
        const std::atomic<bool> stop = false;
        core::ImageServer servers[] = {core::ImageServer(), modMain::KeptImageServer(stop)};
        for (core::ImageServer& server : servers) {
            const std::string bmp = testsupport::textOf(server.convert(100, "BMP", png));
            EXPECT_EQ(testsupport::decodedImage(bmp).size(), QSize(5, 3)) << bmp.substr(0, 300);
        }
    }
}

TEST(ProgramImageServer, AMissingServerIsNamedAsTheProgramKnowsIt) {
    testsupport::TempDir dir;
    const testsupport::ScopedEnvironmentVariable settings("TESSELO_REGISTRY_DIR", dir.file("registry"));
    platform::Registry registry;
    std::string problem;
    const ProgramImageServer imageServer(registry, dir.path(), &problem);
    EXPECT_NE(problem.find("no image server"), std::string::npos) << problem;

    const std::string missing =
        "Can't create object: Lumexa image server (clsLumexa) cannot be loaded: " + dir.file(lumexa::kLibraryFile) +
        ": ";
    const platform::Outcome<std::string> result = core::ImageServer().convert(100, "BMP", "x");
    EXPECT_TRUE(result.IsFailed());
    EXPECT_EQ(result.Reason().rfind(missing, 0), 0u) << result.Reason();
}
