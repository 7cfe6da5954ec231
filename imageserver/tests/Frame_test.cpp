// The server frame: creation by identifier, the method table, argument
// checks, object life, registration and relative paths.
#include "imageserver/tests/LumexaFixture.h"

#include "platform/AutomationRegistration.h"
#include "platform/RunTimeError.h"
#include "testsupport/TempDir.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <spawn.h>
#include <sys/wait.h>

using namespace lumexatest;

// Drives the installed server as a client program would, through the fixture's call helper,
// through objects made by identifier and through the library's exported entry points. Failures
// arrive by two routes: a call the frame rejects throws a RunTimeError, whose number errorNumberOf
// picks out, while a picture that cannot be handled comes back as error text. Some tests change
// state that belongs to the whole process, the current folder and TESSELO_REGISTRY_DIR, and put it
// back before they end, so they must not run beside others in one process. The registration tool
// runs as a child with an environment of its own.
extern char** environ;

namespace {

// Gives 0 when the action ends without a RunTimeError, so 0 in a failed comparison means that
// nothing was thrown. Exceptions of other types pass through to the test.
int errorNumberOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const RunTimeError& error) {
        return error.number();
    }
    return 0;
}

// Runs a program with an environment variable set and returns its exit code.
int run(const std::vector<std::string>& arguments, const std::string& environmentEntry) {
    // The pointers borrow the characters of the arguments, which outlive the child's start. The
    // list must end with a null pointer, as posix_spawn is given no count.
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> entries;
    // The inherited value is dropped first: with two entries of one name, the child could read the
    // old one and use the registry of the test process.
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("TESSELO_REGISTRY_DIR=", 0) != 0)
            entries.emplace_back(*e);
    entries.push_back(environmentEntry);
    // Pointers are taken only once the list of entries is complete, because a growing vector moves
    // its strings and would leave earlier pointers dangling.
    std::vector<char*> envp;
    for (auto& entry : entries)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    // No search of PATH takes place, so the first argument must be a path to the program.
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit code and gives -1, the same as one that could not be
    // started.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(LumexaFrame, RegistrationLeadsFromTheIdentifierToTheLibrary) {
    auto location = platform::findInProcServer(platform::Registry(), "Lumexa.clsLumexa");
    ASSERT_TRUE(location);
    // Registration is expected to store the library's path with symbolic links resolved, hence the
    // canonical form on the expected side.
    EXPECT_EQ(location->classId, "{A7C05E12-4B9D-4E36-8F21-6D0B93E5C74A}");
    EXPECT_EQ(location->library, std::filesystem::canonical(installedServer().library).string());
    EXPECT_TRUE(platform::createObject("Lumexa.clsLumexa"));
}

TEST(LumexaFrame, MethodsHaveTheirDispatchIdentifiersAndMatchWithoutRegardToCase) {
    auto server = platform::createObject("Lumexa.clsLumexa");
    // The identifiers do not follow the digits in the names: imh07 is 5 and imh05 is 9. The last
    // entry repeats imh07 in capitals and must give the same 5.
    const std::pair<const char*, int32_t> table[] = {
        {"imh01", 1},  {"imh02", 2},  {"imh03", 3},  {"imh04", 4},  {"imh07", 5},  {"imh08", 6},  {"imh09", 7},
        {"imh10", 8},  {"imh05", 9},  {"imh06", 10}, {"imh11", 11}, {"imh12", 12}, {"imh13", 13}, {"imh14", 14},
        {"imh15", 15}, {"imh16", 16}, {"imh17", 17}, {"imh18", 18}, {"imh19", 19}, {"IMH07", 5},
    };
    for (const auto& [name, dispId] : table)
        EXPECT_EQ(server.idOfName(name), dispId) << name;
}

TEST(LumexaFrame, BadCallsAreClearErrorsNotCrashes) {
    const std::string image = png(2, 2);
    // An unknown or empty name gives 438, one argument too few or too many 450, text that is no
    // number 13, and a number outside the 32-bit range 6. NaN counts as out of range, not as a
    // wrong type.
    EXPECT_EQ(errorNumberOf([] { call("imh99", {}); }), 438);
    EXPECT_EQ(errorNumberOf([] { call("", {}); }), 438);
    EXPECT_EQ(errorNumberOf([&] { call("imh10", {length(image)}); }), 450);
    EXPECT_EQ(errorNumberOf([&] { call("imh10", {length(image), std::string_view(image), 1}); }), 450);
    EXPECT_EQ(errorNumberOf([&] { call("imh10", {std::string_view("many"), std::string_view(image)}); }), 13);
    EXPECT_EQ(errorNumberOf([&] { call("imh10", {3.0e10, std::string_view(image)}); }), 6);
    EXPECT_EQ(errorNumberOf([&] { call("imh10", {std::nan(""), std::string_view(image)}); }), 6);
    EXPECT_EQ(errorNumberOf([] { platform::createObject("Lumexa.clsNothing"); }), 429);
    try {
        // Written out instead of using errorNumberOf because the description is checked too. It
        // must name the method and the argument's position, counted from 1.
        call("imh07", {100, std::string_view("12x"), std::string_view("PNG"), std::string_view(image)});
        FAIL();
    } catch (const RunTimeError& error) {
        EXPECT_EQ(error.number(), 13);
        EXPECT_NE(error.description().find("imh07: argument 2 must be a 32-bit whole number"), std::string::npos)
            << error.description();
    }
}

TEST(LumexaFrame, ArgumentsAreCoercedAsAutomationDoes) {
    // The refusal of a length beyond the data names the length received.
    const std::string three = "abc";
    struct Case {
        platform::AutomationValue length;
        const char* expected;
    };
    // Halves go to the even neighbour: 10.5 gives 10, but 11.5 gives 12 and -1.5 gives -2. Text is
    // read as a number first, with spaces around it ignored, and then rounded alike, so "9.5"
    // gives 10. None of the results fits the three bytes of data, so each one is named in a
    // refusal.
    const Case cases[] = {
        {10.5, "Image length 10 does not fit"},
        {11.5, "Image length 12 does not fit"},
        {-1.5, "Image length -2 does not fit"},
        {std::string_view(" 20 "), "Image length 20 does not fit"},
        {std::string_view("9.5"), "Image length 10 does not fit"},
    };
    for (const auto& c : cases) {
        std::string result = call("imh07", {100, c.length, std::string_view("PNG"), std::string_view(three)});
        EXPECT_NE(result.find(c.expected), std::string::npos) << result;
    }
    // A number for a text parameter becomes its text: the format "42" is unknown.
    std::string image = png(2, 2);
    std::string result = call("imh07", {100, length(image), 42, std::string_view(image)});
    EXPECT_TRUE(isErrorResult(result));
    EXPECT_NE(result.find("42"), std::string::npos) << result;
}

TEST(LumexaFrame, LibraryMayUnloadOnlyWhenNoObjectLivesAndNoLockIsHeld) {
    auto canUnloadNow = exported<AutomationCanUnloadNowFunction>(AUTOMATION_CAN_UNLOAD_NOW_EXPORT);
    auto getClassObject = exported<AutomationGetClassObjectFunction>(AUTOMATION_GET_CLASS_OBJECT_EXPORT);
    ASSERT_TRUE(canUnloadNow && getClassObject);
    // Holds only if no earlier test has left an object alive or a lock in place, as the count
    // belongs to the whole library.
    EXPECT_EQ(canUnloadNow(), AUTOMATION_OK);
    {
        // Both references end with this block, and only then may the library unload.
        auto first = platform::createObject("Lumexa.clsLumexa");
        auto copy = first;
        EXPECT_EQ(canUnloadNow(), AUTOMATION_FALSE);
    }
    EXPECT_EQ(canUnloadNow(), AUTOMATION_OK);

    void* pointer = nullptr;
    // The class identifier is given in small letters here and in capitals below; both must be
    // recognised.
    ASSERT_EQ(getClassObject("{a7c05e12-4b9d-4e36-8f21-6d0b93e5c74a}", AUTOMATION_CLASS_FACTORY_INTERFACE, &pointer),
              AUTOMATION_OK);
    auto* factory = static_cast<AutomationClassFactory*>(pointer);
    factory->functions->lockServer(factory, 1);
    EXPECT_EQ(canUnloadNow(), AUTOMATION_FALSE);
    factory->functions->lockServer(factory, 0);
    // The factory is still held at this point, so a reference to it does not keep the library
    // loaded; only the lock did.
    EXPECT_EQ(canUnloadNow(), AUTOMATION_OK);
    factory->functions->release(factory);

    // The pointer still holds the released factory's address, so the null check at the end proves
    // that a refused request clears it.
    EXPECT_EQ(getClassObject("{00000000-0000-0000-0000-000000000000}", AUTOMATION_CLASS_FACTORY_INTERFACE, &pointer),
              AUTOMATION_E_CLASS_NOT_AVAILABLE);
    EXPECT_EQ(getClassObject("{A7C05E12-4B9D-4E36-8F21-6D0B93E5C74A}", "Other.Interface", &pointer),
              AUTOMATION_E_NO_INTERFACE);
    EXPECT_EQ(pointer, nullptr);
}

TEST(LumexaFrame, RegistrationReportsFailureAndTheToolExitsNonZero) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir.path() / "file", "x"); // a folder cannot be made under a file
    const std::string unwritable = (dir.path() / "file" / "registry").string();

    auto registerServer = exported<AutomationRegisterServerFunction>(AUTOMATION_REGISTER_SERVER_EXPORT);
    ASSERT_TRUE(registerServer);
    // Copied into a string because the setenv below may invalidate what getenv returned. The
    // variable must already be set, as a string cannot be built from a null pointer.
    const std::string own = std::getenv("TESSELO_REGISTRY_DIR");
    setenv("TESSELO_REGISTRY_DIR", unwritable.c_str(), 1);
    AutomationStatus status = registerServer();
    // Put back before the status is checked, so that later tests find the server's registration
    // again.
    setenv("TESSELO_REGISTRY_DIR", own.c_str(), 1);
    EXPECT_EQ(status, AUTOMATION_E_REGISTRATION_FAILED);

    const std::string tool = (installedServer().buildBin / "lumexa-register").string();
    const std::string library = installedServer().library.string();
    EXPECT_NE(run({tool, library}, "TESSELO_REGISTRY_DIR=" + unwritable), 0);
    EXPECT_NE(run({tool, (dir.path() / "missing.so").string()}, "TESSELO_REGISTRY_DIR=" + dir.file("ok")), 0);
    // The same tool and library succeed with a writable folder, which shows that the two failures
    // above came from the folder and from the missing library.
    ASSERT_EQ(run({tool, library}, "TESSELO_REGISTRY_DIR=" + dir.file("ok")), 0);
    auto location = platform::findInProcServer(platform::Registry(dir.file("ok")), "Lumexa.clsLumexa");
    ASSERT_TRUE(location);
    EXPECT_EQ(location->library, std::filesystem::canonical(library).string());
}

// The process's current folder belongs to every thread of the program: a
// call never changes it, not even while it runs; a relative path is taken
// in the server's folder all the same.
TEST(LumexaFrame, RelativePathsAreTakenInTheServerFolderAndTheCurrentFolderNeverChanges) {
    testsupport::TempDir callerFolder;
    // Deeper than any fixed 260-byte buffer.
    std::filesystem::path deep = callerFolder.path();
    // Twelve folder names of 30 characters, each with a separator, add 372 characters to the
    // temporary folder's path.
    for (int i = 0; i < 12; ++i)
        deep /= std::string(30, static_cast<char>('a' + i));
    std::filesystem::create_directories(deep);
    ASSERT_GT(deep.string().size(), 300u);
    std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(deep);

    // The current folder as the call's work sees it, each time it reads its
    // caller's flag (on the call's own threads).
    struct FolderWatch {
        std::mutex mutex;
        std::set<std::filesystem::path> seen;
        AutomationCancelFlag abi() {
            // The context is this object's own address, so it must stay in place while calls can
            // read the flag. The lambda captures nothing and can therefore serve as a plain
            // function pointer. Its 0 lets the calls run to their end.
            return {this, [](const void* context) -> int32_t {
                        auto* watch = const_cast<FolderWatch*>(static_cast<const FolderWatch*>(context));
                        const std::lock_guard lock(watch->mutex);
                        watch->seen.insert(std::filesystem::current_path());
                        return 0;
                    }};
        }
    } watch;
    installedServer();
    const platform::AutomationObjectRef object = platform::createObject("Lumexa.clsLumexa");
    const AutomationCancelFlag abi = watch.abi();
    // The flag is set on this one object, so the calls to be watched go through it and not through
    // the fixture's helper.
    ASSERT_EQ(object.get()->functions->watchCancelFlag(object.get(), &abi), AUTOMATION_OK);

    const std::string image = png(300, 200);
    const std::string name = "relative-output.png";
    const std::filesystem::path inServerFolder = installedServer().folder / name;
    EXPECT_EQ(object.call("imh02", {length(image), std::string_view(name), std::string_view(image), 90}), "");
    EXPECT_TRUE(std::filesystem::exists(inServerFolder));
    EXPECT_FALSE(std::filesystem::exists(deep / name));
    EXPECT_EQ(infoValue(object.call("imh12", {1, std::string_view(name)}), "width"), "300");
    EXPECT_EQ(object.call("imh14", {std::string_view(name), std::string_view("relative-report.txt")}), "");
    // The method gives empty text for failures too, so only the file's presence proves that the
    // report was written.
    EXPECT_TRUE(std::filesystem::exists(installedServer().folder / "relative-report.txt"));
    EXPECT_EQ(sizeOf(object.call("imh01", {std::string_view(name), std::string_view("BMP")})),
              (std::pair<size_t, size_t>{300, 200}));
    std::filesystem::remove(inServerFolder);
    std::filesystem::remove(installedServer().folder / "relative-report.txt");
    // Equality asks for two things: the flag was read at least once, as an empty set would fail,
    // and each reading saw the caller's folder.
    EXPECT_EQ(watch.seen, std::set<std::filesystem::path>{deep});

    // An ErrorResult, a library exception and a dropped exception leave it too.
    EXPECT_TRUE(isErrorResult(call("imh07", {100, 3, std::string_view("PNG"), std::string_view("abc")})));
    EXPECT_EQ(std::filesystem::current_path(), deep);
    EXPECT_EQ(call("imh10", {3, std::string_view("abc")}), "");
    EXPECT_EQ(std::filesystem::current_path(), deep);
    EXPECT_EQ(call("imh12", {1, std::string_view("no-such-file.png")}), "");
    EXPECT_EQ(std::filesystem::current_path(), deep);

    // Must come before the temporary folder is removed at the end of the test, or the process
    // would be left in a folder that no longer exists.
    std::filesystem::current_path(before);
}

// An ImageMagick exception reaches the caller as a reason its user reads:
// without the process's name or the place in the library's sources it was
// raised at (" @ error/blob.c/OpenBlob/3014"), its quoted detail in double
// quotes, beginning with a capital. The server's own refusals raised through
// the library (an SVG nested too deep) read so too.
TEST(LumexaFrame, ALibraryExceptionBecomesAReasonForTheUser) {
    testsupport::TempDir dir;
    const std::string pdf = "%PDF-1.4\n1 0 obj\n<<>>\nendobj\ntrailer\n<<>>\n%%EOF\n";
    std::string nested = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">";
    // The groups are never closed, yet the expected reason is the depth: 2000 levels pass the
    // limit of 256 long before the missing end tags could matter.
    for (int level = 0; level < 2000; ++level)
        nested += "<g>";
    const std::string drawing = dir.file("deep.svg");
    testsupport::writeFile(drawing, nested);
    const std::string tooDeep = "|_error_|An SVG may nest its elements at most 256 deep";
    EXPECT_EQ(call("imh07", {100, length(pdf), std::string_view("PNG"), sv(pdf)}),
              "|_error_|Attempt to perform an operation not allowed by the security policy \"PDF\"");
    EXPECT_EQ(call("imh01", {sv(drawing), std::string_view("PNG")}), tooDeep);
    // The same drawing is given once as a file and once as image data, through different methods,
    // and must be refused in the same words.
    EXPECT_EQ(call("imh15", {length(nested), sv(nested), std::string_view("flip"), 0, 0}), tooDeep);
    const std::string gone = call("imh01", {sv(dir.file("gone.png")), std::string_view("PNG")});
    // Only the two ends are compared, since the temporary folder's path between them differs from
    // run to run.
    EXPECT_TRUE(gone.starts_with("|_error_|Unable to open image \"")) << gone;
    EXPECT_TRUE(gone.ends_with("gone.png\": No such file or directory")) << gone;
}
