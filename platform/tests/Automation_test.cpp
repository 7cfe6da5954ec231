/*
 * Exercises in-process automation from both ends, with a small server that lives in the test
 * program itself. The member table feeds a dispatcher, TestObject serves it, and
 * testGetClassObject hands out the factory; loaders return that function instead of opening a
 * library. Client tests register the class in a registry under a temporary folder, or for the
 * process, then create objects by identifier and call methods by name. Status codes from the
 * server side come back to the caller as run-time errors. The tests share testModule, which knows
 * whether objects are alive, and lastKept, which watches one result buffer.
 */
#include "platform/AutomationClient.h"
#include "platform/AutomationRegistration.h"
#include "platform/AutomationServer.h"
#include "platform/RunTimeError.h"
#include "testsupport/TempDir.h"

#include "testsupport/RunTimeErrors.h"
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <new>
#include <thread>

using namespace platform;

namespace {

AutomationArgument textArgument(std::string_view text) { return toAutomationArgument(AutomationValue(text)); }
AutomationArgument intArgument(int32_t value) { return toAutomationArgument(AutomationValue(value)); }
AutomationArgument doubleArgument(double value) { return toAutomationArgument(AutomationValue(value)); }

struct Coerced {
    AutomationStatus status;
    AutomationValue value;
    std::string storage;
};

Coerced coerce(const AutomationArgument& argument, AutomationType type) {
    Coerced out{};
    out.status = coerceAutomationArgument(argument, type, out.storage, out.value);
    return out;
}

// Named because two places must agree on it: the member table, which gives the name its number,
// and TestObject::invoke, which answers it.
constexpr int32_t kAwaitCancel = 10;

// The buffer the server's method "Kept" made last.
std::weak_ptr<const std::string> lastKept;

// A small class to serve: Join(text, int32, double), Fail(), Starve(), and
// AwaitCancel(), which waits for the caller's cancel flag.
std::vector<AutomationMember> testMembers() {
    // The numbers are the dispatch ids that idOfName gives for the names. The types in angle
    // brackets are those the arguments are converted to before the function runs, so Join accepts
    // 2.5 for its whole number and sees 2.
    return {
        makeAutomationMember<std::string_view, int32_t, double>(
            7, "Join",
            [](std::string_view text, int32_t whole, double fraction) {
                // 64 bytes are ample: two bars, at most 11 characters for the whole number and
                // about 13 for %g.
                char buffer[64];
                std::snprintf(buffer, sizeof buffer, "|%d|%g", whole, fraction);
                // The text is copied by its length, not up to a zero byte, so a zero inside it
                // comes out again.
                return std::string(text) + buffer;
            }),
        makeAutomationMember<>(8, "Fail", []() -> std::string { throw std::runtime_error("it broke"); }),
        makeAutomationMember<>(9, "Starve", []() -> std::string { throw std::bad_alloc(); }),
        // Answered by the object itself (TestObject::invoke).
        makeAutomationMember<>(kAwaitCancel, "AwaitCancel", [] { return std::string(); }),
        // 10 MiB of "p", whose hand-over stops after `piecesWanted` pieces.
        makeAutomationMember<int32_t>(11, "Large",
                                      [](int32_t piecesWanted) {
                                          // 10 << 20 is 10,485,760 bytes, large enough to be
                                          // handed over in several pieces.
                                          AutomationResult result(std::string(size_t{10} << 20, 'p'));
                                          result.stopHandingOverWhen(
                                              [piecesWanted, asked = std::make_shared<int32_t>(0)] {
                                                  // The count sits behind a shared pointer, so copies
                                                  // of this function go on with the same count. With 1
                                                  // wanted, the first ask gives 1 > 1, which is false,
                                                  // and the second gives 2 > 1, which stops; with 0
                                                  // the first ask stops.
                                                  return ++*asked > piecesWanted;
                                              },
                                              "stopped");
                                          return result;
                                      }),
        // 10 MiB of "s" in a buffer of the server's own (lastKept), whose
        // caller gives up before it is handed over when `givenUp` is 1.
        makeAutomationMember<int32_t>(12, "Kept",
                                      [](int32_t givenUp) {
                                          auto kept = std::make_shared<const std::string>(size_t{10} << 20, 's');
                                          // A weak pointer, so that watching the buffer does not
                                          // keep it alive; the tests learn from it when the last
                                          // owner has let go.
                                          lastKept = kept;
                                          // The result gets the owner and a view of its bytes,
                                          // which lets a caller share the buffer instead of
                                          // copying it.
                                          AutomationResult result(kept, *kept);
                                          result.stopHandingOverWhen([givenUp] { return givenUp == 1; }, "stopped");
                                          return result;
                                      }),
    };
}

// Shared by the factory and every TestObject; canUnloadNow refuses as long as an object made here
// is alive.
AutomationModule testModule;

class TestObject : public AutomationObjectBase {
public:
    // The constructor is private, so objects come about here alone, on the heap, and the factory
    // calls this through a function pointer.
    static AutomationObjectBase* create() { return new TestObject(); }

private:
    TestObject() : AutomationObjectBase(testModule) {}
    AutomationStatus idOfName(std::string_view name, int32_t& dispId) noexcept override {
        return dispatcher().idOfName(name, dispId);
    }
    // Answers AwaitCancel here, because the functions in the table have no object to ask for its
    // cancel flag. Everything else goes to the dispatcher, including AwaitCancel called with
    // arguments, whose table entry takes none.
    AutomationStatus invoke(int32_t dispId, const AutomationArgument* arguments, uint32_t count,
                            const AutomationTextSink* result, const AutomationTextSink* error,
                            uint32_t* badArgument) noexcept override {
        if (dispId == kAwaitCancel && count == 0) {
            // Watches the flag from a thread of its own, as a server's
            // worker threads do, until the caller sets it.
            const AutomationCancelFlag* flag = cancelFlag();
            // No flag means that the caller watches nothing; waiting would then never end, so the
            // answer is given at once.
            std::string_view answer = flag ? "cancelled" : "unwatched";
            if (flag)
                std::thread([flag] {
                    // The flag is read through the function it brings along, with its own context.
                    // The thread is joined before the answer is sent, so the result is handed over
                    // on the thread that made the call.
                    while (!flag->isSet(flag->context))
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }).join();
            result->receive(result->context, answer.data(), answer.size());
            return AUTOMATION_OK;
        }
        return dispatcher().invoke(dispId, arguments, count, result, error, badArgument);
    }
    static const AutomationDispatcher& dispatcher() {
        // One table serves all objects. It is built at the first use, and C++ lets one thread
        // build a local static while others wait, which the test with many threads needs.
        static const AutomationDispatcher table(testMembers());
        return table;
    }
};

const char* const kTestClassId = "{11111111-2222-3333-4444-555555555555}";

AutomationStatus testGetClassObject(const char* classId, const char* interfaceId, void** factory) {
    // The factory is a local static, so a pointer handed out stays valid until the program ends,
    // whichever test asked for it.
    static AutomationClassFactoryBase classFactory(testModule, kTestClassId, &TestObject::create);
    return classFactory.getClassObject(classId, interfaceId, factory);
}

// Serves the test class for one library path, as dlopen would.
class FakeLoader : public AutomationLibraryLoader {
public:
    // Follows the loader's contract: the library's entry function on success, or null with the
    // reason in `error`, which ends up in the client's error description.
    AutomationGetClassObjectFunction load(const std::string& path, std::string& error) override {
        if (path == "/opt/test/libtest.so")
            return &testGetClassObject;
        error = "no such library";
        return nullptr;
    }
};

} // namespace

TEST(AutomationCoercion, WholeNumbersFromDoublesRoundHalfToEvenAndOverflow) {
    // Halves go to the even neighbour: 2.5 to 2, but 3.5 to 4. The last two rows lie outside the
    // int32 range until they are rounded: 2147483647.4 comes down to the maximum, and
    // -2147483648.5 goes to the even -2147483648, the minimum.
    const std::pair<double, int32_t> rounded[] = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {-3.5, -4},
        {2.4999, 2},
        {2147483647.4, 2147483647},
        {-2147483648.5, std::numeric_limits<int32_t>::min()},
    };
    for (auto [input, expected] : rounded) {
        Coerced c = coerce(doubleArgument(input), AutomationType::Int32);
        ASSERT_EQ(c.status, AUTOMATION_OK) << input;
        EXPECT_EQ(std::get<int32_t>(c.value), expected) << input;
    }
    // 2147483647.5 rounds to the even 2147483648, one too many for an int32. A value that is no
    // number or is infinite counts as an overflow too, not as a type mismatch.
    for (double input : {2147483647.5, -2147483649.0, 1e300, std::nan(""), std::numeric_limits<double>::infinity()})
        EXPECT_EQ(coerce(doubleArgument(input), AutomationType::Int32).status, AUTOMATION_E_OVERFLOW) << input;
}

TEST(AutomationCoercion, TextAndNumbersConvertLikeAutomation) {
    struct Case {
        AutomationArgument argument;
        AutomationType type;
        AutomationStatus status;
        AutomationValue expected;
    };
    // Spaces around a number are allowed, other characters after it are not, and "inf" is refused
    // although C's own parser takes it. Text that is a number too large for the type overflows
    // instead of mismatching. Text with a fraction is rounded like a double: "-7.5" gives -8.
    const Case cases[] = {
        {textArgument(" 12 "), AutomationType::Int32, AUTOMATION_OK, int32_t(12)},
        {textArgument("-7.5"), AutomationType::Int32, AUTOMATION_OK, int32_t(-8)},
        {textArgument("1e3"), AutomationType::Double, AUTOMATION_OK, 1000.0},
        {textArgument("abc"), AutomationType::Int32, AUTOMATION_E_TYPE_MISMATCH, {}},
        {textArgument(""), AutomationType::Double, AUTOMATION_E_TYPE_MISMATCH, {}},
        {textArgument("12abc"), AutomationType::Int32, AUTOMATION_E_TYPE_MISMATCH, {}},
        {textArgument("inf"), AutomationType::Double, AUTOMATION_E_TYPE_MISMATCH, {}},
        {textArgument("99999999999"), AutomationType::Int32, AUTOMATION_E_OVERFLOW, {}},
        {intArgument(5), AutomationType::Text, AUTOMATION_OK, std::string_view("5")},
        {doubleArgument(2.5), AutomationType::Text, AUTOMATION_OK, std::string_view("2.5")},
        {intArgument(-3), AutomationType::Double, AUTOMATION_OK, -3.0},
        {doubleArgument(0.25), AutomationType::Double, AUTOMATION_OK, 0.25},
    };
    for (const auto& c : cases) {
        Coerced result = coerce(c.argument, c.type);
        EXPECT_EQ(result.status, c.status);
        // On failure the expected value in the table is a mere filler, so just the status counts.
        if (c.status == AUTOMATION_OK) {
            EXPECT_EQ(result.value, c.expected);
        }
    }
    AutomationArgument unknown{};
    // A tag that names no known type must be answered with a status, since arguments may come from
    // a caller built elsewhere.
    unknown.type = 99;
    EXPECT_EQ(coerce(unknown, AutomationType::Text).status, AUTOMATION_E_TYPE_MISMATCH);
    // Text is bytes with a length: zero bytes inside are kept.
    Coerced binary = coerce(textArgument(std::string_view("a\0b", 3)), AutomationType::Text);
    // The 3 given with the literal matters: without it the view would end before the zero byte and
    // hold one character.
    EXPECT_EQ(std::get<std::string_view>(binary.value).size(), 3u);
}

TEST(AutomationDispatch, ChecksCountAndTypesAndNeverLetsAnExceptionOut) {
    AutomationDispatcher dispatcher(testMembers());
    int32_t dispId = 0;
    // Names are matched without regard to case, but whole: "Joins" is not taken for Join.
    EXPECT_EQ(dispatcher.idOfName("jOiN", dispId), AUTOMATION_OK);
    EXPECT_EQ(dispId, 7);
    EXPECT_EQ(dispatcher.idOfName("Joins", dispId), AUTOMATION_E_UNKNOWN_NAME);

    std::string result, error;
    // A lambda without captures turns into the plain function pointer the sink needs; the string
    // travels as the context. It appends, so a result that arrives in several pieces is put
    // together again.
    AutomationTextSink resultSink{
        &result, [](void* c, const char* b, uint64_t n) { static_cast<std::string*>(c)->append(b, n); }, nullptr};
    AutomationTextSink errorSink{&error, resultSink.receive, nullptr};
    // Starts at a value no call here would report, so that the 1 checked below must have been
    // written by the dispatcher.
    uint32_t bad = 99;
    auto invoke = [&](int32_t id, std::vector<AutomationArgument> arguments) {
        // The sinks append, so text left by an earlier call would run into the next one's.
        result.clear();
        error.clear();
        return dispatcher.invoke(id, arguments.data(), static_cast<uint32_t>(arguments.size()), &resultSink, &errorSink,
                                 &bad);
    };
    // The two numbers come in the other's type: the double 4.5 becomes the whole number 4, and the
    // int 2 becomes a double, printed as 2.
    EXPECT_EQ(invoke(7, {textArgument(std::string_view("x\0y", 3)), doubleArgument(4.5), intArgument(2)}),
              AUTOMATION_OK);
    EXPECT_EQ(result, std::string("x\0y|4|2", 7));
    EXPECT_EQ(invoke(7, {textArgument("x"), intArgument(1)}), AUTOMATION_E_BAD_PARAMETER_COUNT);
    EXPECT_EQ(error, "Join takes 3 arguments, not 2");
    EXPECT_EQ(invoke(7, {textArgument("x"), textArgument("one"), intArgument(2)}), AUTOMATION_E_TYPE_MISMATCH);
    // The reported index counts from 0, whereas the message below counts from 1, so index 1 is
    // "argument 2".
    EXPECT_EQ(bad, 1u);
    EXPECT_EQ(error, "Join: argument 2 must be a 32-bit whole number");
    EXPECT_EQ(invoke(7, {textArgument("x"), doubleArgument(1e12), intArgument(2)}), AUTOMATION_E_OVERFLOW);
    EXPECT_EQ(invoke(8, {}), AUTOMATION_E_EXCEPTION);
    EXPECT_EQ(error, "it broke");
    // Running out of memory has a status of its own, apart from the one for other exceptions, so
    // that the client can raise the matching error.
    EXPECT_EQ(invoke(9, {}), AUTOMATION_E_OUT_OF_MEMORY);
    EXPECT_EQ(invoke(42, {}), AUTOMATION_E_MEMBER_NOT_FOUND);
}

TEST(AutomationClient, CreatesByIdentifierThroughTheRegistryAndCallsByName) {
    testsupport::TempDir dir;
    // The registry keeps its data under the temporary folder, so nothing registered here reaches
    // another test.
    Registry registry(dir.path());
    FakeLoader loader;
    ASSERT_EQ(registerInProcServer(registry, {"Test.clsTest", kTestClassId, "Test class", "/opt/test/libtest.so"}),
              ERROR_SUCCESS);
    // Differs from the registered identifier in case alone, and must still find it.
    auto location = findInProcServer(registry, "test.CLSTEST");
    ASSERT_TRUE(location);
    EXPECT_EQ(location->library, "/opt/test/libtest.so");

    {
        // Lives in a block of its own, so that it is released before the module is asked again
        // whether it can be unloaded.
        AutomationObjectRef object = createObject("Test.clsTest", registry, loader);
        EXPECT_EQ(testModule.canUnloadNow(), AUTOMATION_FALSE);
        EXPECT_EQ(object.call("Join", {std::string_view("a"), 2.5, 3}), "a|2|3");
        std::string description;
        // From here on each failing status of the server must arrive as its own run-time error:
        // unknown name, wrong count, wrong type, overflow, failure in the method, and lack of
        // memory.
        EXPECT_EQ(testsupport::errorNumberOf([&] { object.call("Nope", {}); }), kNoSuchMethod);
        EXPECT_EQ(testsupport::errorNumberOf([&] { object.call("Join", {1}); }), kWrongArgumentCount);
        EXPECT_EQ(testsupport::errorNumberOf([&] {
                      object.call("Join", {std::string_view("a"), std::string_view("b"), 1});
                  }),
                  kTypeMismatch);
        EXPECT_EQ(testsupport::errorNumberOf([&] {
                      object.call("Join", {std::string_view("a"), 1e10, 1});
                  }),
                  kOverflow);
        EXPECT_EQ(testsupport::errorNumberOf([&] { object.call("Fail", {}); }, &description), kAutomationError);
        // The server's own words follow a fixed prefix, so the reason thrown inside the method
        // reaches the user.
        EXPECT_EQ(description, "Automation error: it broke");
        EXPECT_EQ(testsupport::errorNumberOf([&] { object.call("Starve", {}); }), kOutOfMemory);
    }
    EXPECT_EQ(testModule.canUnloadNow(), AUTOMATION_OK);
}

TEST(AutomationClient, CallsWatchTheCallersCancelFlagUntilItIsTakenBack) {
    testsupport::TempDir dir;
    Registry registry(dir.path());
    FakeLoader loader;
    registerInProcServer(registry, {"Test.clsTest", kTestClassId, "Test class", "/opt/test/libtest.so"});
    AutomationObjectRef object = createObject("Test.clsTest", registry, loader);
    EXPECT_EQ(object.call("AwaitCancel", {}), "unwatched");

    std::atomic<bool> stop = false;
    // The object is given the address, not the value, so `stop` has to exist for as long as it is
    // watched.
    object.watchCancelFlag(&stop);
    std::thread caller([&] {
        // The pause gives the call time to start waiting. Should the flag be set first, the answer
        // is the same, because it stays set.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        stop = true;
    });
    EXPECT_EQ(object.call("AwaitCancel", {}), "cancelled");
    caller.join();

    // The object stays usable, and forgets the flag when told.
    EXPECT_EQ(object.call("Join", {std::string_view("a"), 2.5, 3}), "a|2|3");
    object.watchCancelFlag(nullptr);
    // `stop` is still true here; "unwatched" therefore shows that the flag itself was withdrawn,
    // not that it was found unset.
    EXPECT_EQ(object.call("AwaitCancel", {}), "unwatched");
    const AutomationCancelFlag withoutReader{&stop, nullptr};
    // Goes through the object's function table directly, since the client's watchCancelFlag takes
    // an atomic and supplies the reader itself. A flag without a reader must be refused when it is
    // set, not called later.
    EXPECT_EQ(object.get()->functions->watchCancelFlag(object.get(), &withoutReader), AUTOMATION_E_POINTER);
}

// A large result reaches the caller in pieces; a hand-over stopped part-way
// leaves the caller only the text given for it.
TEST(AutomationClient, ALargeResultStoppedWhileHandedOverLeavesOnlyTheTextInsteadOfIt) {
    testsupport::TempDir dir;
    Registry registry(dir.path());
    FakeLoader loader;
    registerInProcServer(registry, {"Test.clsTest", kTestClassId, "Test class", "/opt/test/libtest.so"});
    AutomationObjectRef object = createObject("Test.clsTest", registry, loader);
    // The limit of 100 pieces is not reached, so the whole result arrives.
    EXPECT_EQ(object.call("Large", {100}), std::string(size_t{10} << 20, 'p'));
    // The second ask stops the hand-over. What was already delivered must be dropped, or the
    // caller would see "p" characters before the text.
    EXPECT_EQ(object.call("Large", {1}), "stopped");
    // Stopped at the first ask, so this covers a hand-over given up at its very start.
    EXPECT_EQ(object.call("Large", {0}), "stopped");
}

// A caller that asks for it takes a result over in the server's own buffer,
// which goes back once the caller's last copy goes; other callers, and a
// caller who gave up, get a text as before.
TEST(AutomationClient, AResultInTheServersBufferIsTakenOverWithoutACopyWhenTheCallerAsks) {
    testsupport::TempDir dir;
    Registry registry(dir.path());
    FakeLoader loader;
    registerInProcServer(registry, {"Test.clsTest", kTestClassId, "Test class", "/opt/test/libtest.so"});
    AutomationObjectRef object = createObject("Test.clsTest", registry, loader);
    {
        const AutomationBytes taken = object.callForBytes("Kept", {0});
        // This lock is an owner as well, so it must end with the block; otherwise the buffer would
        // still be alive at the check after it.
        const std::shared_ptr<const std::string> kept = lastKept.lock();
        ASSERT_TRUE(kept) << "the caller holds the server's buffer";
        // The same address, not just the same text, proves that nothing was copied.
        EXPECT_EQ(taken.bytes().data(), kept->data());
        EXPECT_EQ(taken.bytes().size(), kept->size());
        const AutomationBytes copy = taken;
        // Copies of AutomationBytes share the one buffer, and each of them keeps it alive.
        EXPECT_EQ(copy.bytes().data(), kept->data());
    }
    EXPECT_TRUE(lastKept.expired()) << "given back with the caller's last copy";

    EXPECT_EQ(object.call("Kept", {0}), std::string(size_t{10} << 20, 's'));
    // A plain call gives the caller a string of its own, so the server's buffer is gone as soon as
    // the call is over.
    EXPECT_TRUE(lastKept.expired());
    // With 1 the stop function says yes at once: the caller gets the replacement text and does not
    // hold the buffer.
    EXPECT_EQ(object.callForBytes("Kept", {1}).bytes(), "stopped");
    EXPECT_TRUE(lastKept.expired());
    // Asking for bytes also works for a method whose result is an ordinary string.
    EXPECT_EQ(object.callForBytes("Join", {std::string_view("a"), 2.5, 3}).bytes(), "a|2|3");
    EXPECT_THROW(object.callForBytes("Fail", {}), RunTimeError);
}

// A method lets go of a text its caller handed over once it has read it for
// good: exactly that argument's bytes, once, while the call runs; never bytes
// another argument shares, which the method may still read.
TEST(AutomationServer, AHandedOverTextGoesOnlyWhenItsCallLetsGoOfExactlyItsBytes) {
    std::string photo = "photo bytes";
    const std::string other = "other";
    // Counts the calls of the release function, which is handed this number's address as its
    // context.
    int released = 0;
    const auto handedOver = [&](std::string_view bytes) {
        return toAutomationArgument(
            AutomationHandedOverText{bytes, &released, [](void* count) { ++*static_cast<int*>(count); }});
    };
    const auto letGo = [](std::string_view bytes) { return AutomationHandedOverTexts::letGo(bytes); };

    const AutomationArgument arguments[] = {handedOver(photo), textArgument(other), intArgument(3)};
    // The argument points at the caller's own bytes. That address is what letGo can recognise them
    // by.
    EXPECT_EQ(arguments[0].textBytes, photo.data());
    EXPECT_FALSE(letGo(photo)) << "outside its call";
    {
        // While this object lives, it stands for the running call; letGo is given no call and
        // looks among the arguments registered this way.
        const AutomationHandedOverTexts call(arguments, 3);
        EXPECT_FALSE(letGo(std::string_view(photo).substr(1))) << "a part of it";
        // The temporary copy has the same characters at another address, so comparing contents
        // would wrongly accept it.
        EXPECT_FALSE(letGo(std::string(photo))) << "the same text elsewhere";
        EXPECT_FALSE(letGo(other)) << "not handed over";
        EXPECT_EQ(released, 0);
        {
            const AutomationArgument inner[] = {textArgument(other)};
            // A call made inside another takes its place until it ends. The outer call's text
            // cannot be let go from within, and can be again afterwards.
            const AutomationHandedOverTexts nested(inner, 1);
            EXPECT_FALSE(letGo(photo)) << "another call's";
        }
        // The whole range at its own address matches, so the release function runs once; the
        // repeated request below finds nothing left to release.
        EXPECT_TRUE(letGo(photo));
        EXPECT_FALSE(letGo(photo)) << "once";
    }
    EXPECT_EQ(released, 1);

    // The second argument views "bytes" inside "photo bytes", from character 6 on. Releasing the
    // first would take those characters away from it.
    const AutomationArgument sharing[] = {handedOver(photo), textArgument(std::string_view(photo).substr(6))};
    {
        const AutomationHandedOverTexts call(sharing, 2);
        EXPECT_FALSE(letGo(photo)) << "bytes another argument shares";
    }
    // Still the one release from the first call: neither the refused request nor the end of the
    // call adds another.
    EXPECT_EQ(released, 1);
}

TEST(AutomationClient, CreationFailuresAreCantCreateObjectWithTheReason) {
    testsupport::TempDir dir;
    Registry registry(dir.path());
    FakeLoader fake;
    std::string description;
    EXPECT_EQ(testsupport::errorNumberOf([&] { createObject("Missing.clsMissing", registry, fake); }, &description),
              kCantCreateObject);
    EXPECT_NE(description.find("not registered"), std::string::npos) << description;

    // Writes the first half of a registration by hand: the identifier leads to a class id, but no
    // library is recorded for that id.
    registry.setValue(HKEY_CLASSES_ROOT, "Half.clsHalf\\CLSID", "", {REG_SZ, kTestClassId});
    EXPECT_EQ(testsupport::errorNumberOf([&] { createObject("Half.clsHalf", registry, fake); }, &description),
              kCantCreateObject);
    EXPECT_NE(description.find("no in-process server"), std::string::npos) << description;

    // Here the library is found and loaded, but it serves another class id, so the failure comes
    // from its entry function.
    registerInProcServer(registry,
                         {"Other.clsOther", "{99999999-2222-3333-4444-555555555555}", "", "/opt/test/libtest.so"});
    EXPECT_EQ(testsupport::errorNumberOf([&] { createObject("Other.clsOther", registry, fake); }, &description),
              kCantCreateObject);
    EXPECT_NE(description.find("no class factory"), std::string::npos) << description;

    // The real loader: relative paths, files that are no library, libraries without the export.
    auto libc = moduleFileContaining(reinterpret_cast<const void*>(&std::printf));
    // The C library is a real library that loads without trouble but lacks the entry function,
    // which makes it the third case below.
    ASSERT_TRUE(libc);
    testsupport::writeFile(dir.path() / "fake.so", "not a library");
    for (const std::string& path : {std::string("liblumexa.so"), dir.file("fake.so"), libc->string()}) {
        registerInProcServer(registry, {"Bad.clsBad", kTestClassId, "", path});
        // No loader is passed, so the default one opens the path for real.
        EXPECT_EQ(testsupport::errorNumberOf([&] { createObject("Bad.clsBad", registry); }, &description),
                  kCantCreateObject)
            << path;
        // The system's wording varies, so the test asks merely that some reason follows the
        // prefix.
        EXPECT_GT(description.size(), std::string("Can't create object: ").size()) << path;
    }
    // An empty reference raises the error for an unset object variable instead of following a null
    // pointer.
    EXPECT_EQ(testsupport::errorNumberOf([] { AutomationObjectRef().call("Join", {}); }),
              static_cast<int>(ErrorNumber::ObjectVariableNotSet));
}

TEST(AutomationClient, FactoryRefusesOtherClassesAndInterfaces) {
    // Starts as a pointer that is not null, so that the null checked below shows that a refusal
    // clears it.
    void* factory = reinterpret_cast<void*>(1);
    EXPECT_EQ(
        testGetClassObject("{00000000-0000-0000-0000-000000000000}", AUTOMATION_CLASS_FACTORY_INTERFACE, &factory),
        AUTOMATION_E_CLASS_NOT_AVAILABLE);
    EXPECT_EQ(factory, nullptr);
    EXPECT_EQ(testGetClassObject(kTestClassId, "Some.Other.Interface", &factory), AUTOMATION_E_NO_INTERFACE);
    // A caller built against the table without the cancel flag.
    EXPECT_EQ(testGetClassObject(kTestClassId, "Tesselo.Automation.ClassFactory.1", &factory),
              AUTOMATION_E_NO_INTERFACE);
    // With nowhere to put the factory the answer is a status, even though class and interface are
    // right.
    EXPECT_EQ(testGetClassObject(kTestClassId, AUTOMATION_CLASS_FACTORY_INTERFACE, nullptr), AUTOMATION_E_POINTER);
}

namespace {

// Serves the test class for any path, counting the loads; refuses while
// `refusing`.
class CountingLoader : public AutomationLibraryLoader {
public:
    AutomationGetClassObjectFunction load(const std::string& path, std::string& error) override {
        // Counts the attempt before it may be refused, so failed loads are included in the number
        // the tests compare.
        ++loads;
        if (refusing) {
            error = "cannot open " + path;
            return nullptr;
        }
        return &testGetClassObject;
    }
    // Atomic because objects are also created on several threads, any of which may be the one that
    // loads.
    std::atomic<int> loads = 0;
    std::atomic<bool> refusing = false;
};

// Counts the values read from the registry and otherwise behaves as Registry, so a test can show
// that creating an object did not look there.
class CountingRegistry : public Registry {
public:
    using Registry::Registry;
    long queryValue(uint32_t root, std::string_view subKey, std::string_view name,
                    RegistryValue& value) const override {
        ++queries;
        return Registry::queryValue(root, subKey, name, value);
    }
    // Mutable because queryValue is const, and atomic like the loader's counters.
    mutable std::atomic<int> queries = 0;
};

} // namespace

// The program's own server: its identifier is served from the library the
// process names, loaded once, whatever the registry holds, and the registry
// is not read for it; the later of two registrations serves while it lives.
TEST(AutomationClient, AServerOfTheProcessIsMadeWithoutTheRegistryFromOneLoad) {
    testsupport::TempDir dir;
    CountingRegistry registry(dir.path());
    FakeLoader registryLoader;
    // Names a path that FakeLoader refuses. Should createObject fall back on the registry, it
    // would fail instead of quietly passing.
    registerInProcServer(registry, {"Test.clsTest", kTestClassId, "", "/opt/other/libtest.so"});
    // Starts the count afresh, so that reads made while registering do not spoil the check for
    // zero below.
    registry.queries = 0;
    CountingLoader loader;
    // Declared outside the block, because it must still be usable after the registration has
    // ended.
    AutomationObjectRef made;
    {
        // Holds for as long as the object lives. The loader is declared before it and so is
        // destroyed after it.
        const ProcessServerRegistration own("Test.clsTest", kTestClassId, "/opt/test/libtest.so", "the test server",
                                            loader);
        EXPECT_EQ(loader.loads, 0) << "loaded with the first object";
        for (int i = 0; i < 20; ++i) {
            made = createObject("test.CLSTEST", registry, registryLoader);
            EXPECT_EQ(made.call("Join", {std::string_view("a"), 2.5, i}), "a|2|" + std::to_string(i));
        }
        {
            CountingLoader laterLoader;
            const ProcessServerRegistration later("Test.clsTest", kTestClassId, "/opt/later/libtest.so", "the later",
                                                  laterLoader);
            // The loader passed here is not used; the later registration brings its own, whose
            // count rises to 1.
            EXPECT_TRUE(createObject("Test.clsTest", registry, registryLoader));
            EXPECT_EQ(laterLoader.loads, 1);
        }
        EXPECT_TRUE(createObject("Test.clsTest", registry, registryLoader));
        // With the later registration gone, the first one serves again from the library it had
        // already loaded, so its count has not moved.
        EXPECT_EQ(loader.loads, 1);
        EXPECT_EQ(registry.queries, 0);
    }
    // Made objects outlive the registration; new ones come from the
    // registry again, which here names a library that is not there.
    EXPECT_EQ(made.call("Join", {std::string_view("b"), 1.0, 2}), "b|1|2");
    EXPECT_EQ(testsupport::errorNumberOf([&] { createObject("Test.clsTest", registry, registryLoader); }),
              kCantCreateObject);
    // Shows that the count works at all, and so that the zero above means something.
    EXPECT_GT(registry.queries, 0);
}

TEST(AutomationClient, AServerOfTheProcessThatCannotBeLoadedIsNamedAndTriedAgain) {
    testsupport::TempDir dir;
    const Registry registry(dir.path());
    CountingLoader loader;
    loader.refusing = true;
    const ProcessServerRegistration own("Test.clsTest", kTestClassId, "/opt/test/libtest.so", "the test server",
                                        loader);
    std::string description;
    EXPECT_EQ(testsupport::errorNumberOf([&] { createObject("Test.clsTest", registry); }, &description),
              kCantCreateObject);
    // The message is put together from the fixed prefix, the name given at registration and the
    // loader's own reason.
    EXPECT_EQ(description, "Can't create object: the test server cannot be loaded: cannot open /opt/test/libtest.so");
    loader.refusing = false;
    EXPECT_EQ(createObject("Test.clsTest", registry).call("Join", {std::string_view("a"), 2.5, 3}), "a|2|3");
    // One refused attempt and one that succeeded: a failure is not remembered, so the registration
    // recovers once the library can be opened.
    EXPECT_EQ(loader.loads, 2);
}

// Jobs make their objects on worker threads while the window's thread makes
// its own: the first objects race for the one load.
TEST(AutomationClient, ObjectsOfAServerOfTheProcessAreMadeOnManyThreadsAtOnce) {
    testsupport::TempDir dir;
    const Registry registry(dir.path());
    CountingLoader loader;
    const ProcessServerRegistration own("Test.clsTest", kTestClassId, "/opt/test/libtest.so", "the test server",
                                        loader);
    // The workers count their right answers here and the main thread compares the sum once, so a
    // single wrong answer shows.
    std::atomic<int> answered = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            // The thread's number goes in as the double and comes back as the last part, so an
            // answer that reached the wrong thread would not match.
            for (int i = 0; i < 50; ++i)
                if (createObject("Test.clsTest", registry).call("Join", {std::string_view("t"), 0.0, t}) ==
                    "t|0|" + std::to_string(t))
                    ++answered;
        });
    // All threads must have ended before the counters are read, and before the registration and
    // loader they use are destroyed.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(answered, 8 * 50);
    // However the first objects race, one thread loads and the others use what it got.
    EXPECT_EQ(loader.loads, 1);
}
