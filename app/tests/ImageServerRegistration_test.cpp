#include "app/ImageServerRegistration.h"

#include "platform/AutomationRegistration.h"
#include "platform/ImageServerIdentity.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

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
            testsupport::writeFile(folder / ImageServerLibrary, "library");
        }
    }

    std::string registeredLibrary() const {
        const auto found = platform::findInProcServer(registry, lumexa::kProgId);
        return found ? found->library : "";
    }
    static std::string library(const std::filesystem::path& folder) {
        return std::filesystem::canonical(folder / ImageServerLibrary).string();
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
