#pragma once

#include "platform/AutomationAbi.h"
#include "platform/AutomationValue.h"

#include <atomic>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Building blocks of an in-process automation server library: the table of
// methods callable by name, the object and class factory behind the C
// function tables, and the lock count that DllCanUnloadNow answers from.
namespace platform {

// What a method gives back: a text of its own, or bytes that `keeper` keeps
// alive (a buffer the method filled), so that a large result reaches the
// caller's sink without being copied on the way.
class AutomationResult {
public:
    AutomationResult(std::string text = {}) : text_(std::move(text)) {}
    AutomationResult(std::shared_ptr<const void> keeper, std::string_view bytes)
        : keeper_(std::move(keeper)), bytes_(bytes) {}
    std::string_view bytes() const { return keeper_ ? bytes_ : std::string_view(text_); }

    // Copying a large result into the caller's memory takes a while (a
    // photo's bytes, a good part of a second): it is then handed over in
    // pieces, `stopped` asked before each, and once it answers true what
    // was handed over is dropped and `instead` handed over in its place.
    void stopHandingOverWhen(std::function<bool()> stopped, std::string instead) {
        stopped_ = std::move(stopped);
        instead_ = std::move(instead);
    }
    // Hands the result to the sink (see AutomationTextSink): bytes that a
    // keeper keeps are offered to a sink that adopts buffers, which then
    // shares them instead of copying them (unless the caller has given up
    // already: `instead` then).
    void handOver(const AutomationTextSink* sink) const;

private:
    // Whether the sink took the bytes, or `instead`, without a copy.
    bool handedOverInPlace(const AutomationTextSink* sink) const;

    std::string text_;
    std::shared_ptr<const void> keeper_;
    std::string_view bytes_;
    std::function<bool()> stopped_;
    std::string instead_;
};

struct AutomationMember {
    int32_t dispId = 0;
    std::string name;
    std::vector<AutomationType> parameters;
    // Receives the arguments already checked and converted to `parameters`.
    std::function<AutomationResult(std::span<const AutomationValue>)> call;
};

// A member from a callable taking exactly Params... (std::string_view,
// int32_t or double) and returning the result (a text, or an
// AutomationResult).
template <typename... Params, typename Callable>
AutomationMember makeAutomationMember(int32_t dispId, std::string name, Callable callable) {
    AutomationMember member;
    member.dispId = dispId;
    member.name = std::move(name);
    member.parameters = {automationTypeOf<Params>()...};
    member.call = [callable = std::move(callable)](std::span<const AutomationValue> arguments) -> AutomationResult {
        return [&]<size_t... I>(std::index_sequence<I...>) { return callable(std::get<Params>(arguments[I])...); }
        (std::index_sequence_for<Params...>{});
    };
    return member;
}

// The dispatch table of one class: name lookup without regard to case, and
// calls checked for argument count and types before the method runs.
class AutomationDispatcher {
public:
    explicit AutomationDispatcher(std::vector<AutomationMember> members);

    AutomationStatus idOfName(std::string_view name, int32_t& dispId) const noexcept;
    const std::vector<AutomationMember>& members() const { return members_; }

    // Never throws: a method's std::bad_alloc is AUTOMATION_E_OUT_OF_MEMORY,
    // any other exception AUTOMATION_E_EXCEPTION with its message as the
    // error text.
    AutomationStatus invoke(int32_t dispId, const AutomationArgument* arguments, uint32_t argumentCount,
                            const AutomationTextSink* result, const AutomationTextSink* error,
                            uint32_t* badArgument) const noexcept;

private:
    std::vector<AutomationMember> members_;
};

// The texts the caller of the running call handed over
// (AutomationArgument::textRelease), for the method to let go once it has
// read them for good: a picture's bytes need not stay in memory while the
// picture is worked on and encoded. Made around a call, on the thread that
// runs it; a text it did not let go is left to the caller.
class AutomationHandedOverTexts {
public:
    AutomationHandedOverTexts(const AutomationArgument* arguments, uint32_t argumentCount);
    ~AutomationHandedOverTexts();
    AutomationHandedOverTexts(const AutomationHandedOverTexts&) = delete;
    AutomationHandedOverTexts& operator=(const AutomationHandedOverTexts&) = delete;

    // Lets go of the handed-over argument of the call running on this
    // thread whose text is exactly `bytes`; the bytes are gone then. Nothing
    // for other bytes, outside a call, or when another argument shares any
    // of the bytes (the method may still read those). Whether it let go.
    static bool letGo(std::string_view bytes);

private:
    struct Text {
        std::string_view bytes;
        void* keeper;
        AutomationBufferRelease release; // nullptr: not handed over, or let go already
    };
    std::vector<Text> texts_;
    AutomationHandedOverTexts* outer_;
};

// Live objects plus explicit locks of one library.
class AutomationModule {
public:
    void lock() { locks_.fetch_add(1); }
    void unlock() { locks_.fetch_sub(1); }
    long locks() const { return locks_.load(); }
    AutomationStatus canUnloadNow() const { return locks() == 0 ? AUTOMATION_OK : AUTOMATION_FALSE; }

private:
    std::atomic<long> locks_{0};
};

// Base of a server object. The object holds one module lock while alive and
// deletes itself on its last release.
class AutomationObjectBase {
public:
    AutomationObjectBase(const AutomationObjectBase&) = delete;
    AutomationObjectBase& operator=(const AutomationObjectBase&) = delete;

    // The C view of this object, holding the reference the creator has.
    AutomationObject* abi() { return &header_.abi; }

protected:
    explicit AutomationObjectBase(AutomationModule& module);
    virtual ~AutomationObjectBase();

    virtual AutomationStatus idOfName(std::string_view name, int32_t& dispId) noexcept = 0;
    virtual AutomationStatus invoke(int32_t dispId, const AutomationArgument* arguments, uint32_t argumentCount,
                                    const AutomationTextSink* result, const AutomationTextSink* error,
                                    uint32_t* badArgument) noexcept = 0;

    // The flag the caller handed for the calls to watch; nullptr for none.
    const AutomationCancelFlag* cancelFlag() const { return cancelFlag_.isSet ? &cancelFlag_ : nullptr; }

private:
    struct Header {
        AutomationObject abi;
        AutomationObjectBase* owner;
    };
    static AutomationObjectBase* from(AutomationObject* object);
    static const AutomationObjectFunctions functions_;

    Header header_;
    std::atomic<uint32_t> references_{1};
    AutomationModule& module_;
    AutomationCancelFlag cancelFlag_{};
};

// A class factory that lives as long as the library; `create` makes a new
// object or returns nullptr.
class AutomationClassFactoryBase {
public:
    using Creator = AutomationObjectBase* (*)();
    AutomationClassFactoryBase(AutomationModule& module, std::string classId, Creator create);

    AutomationClassFactory* abi() { return &header_.abi; }
    const std::string& classId() const { return classId_; }

    // What DllGetClassObject does for this one class.
    AutomationStatus getClassObject(const char* classId, const char* interfaceId, void** factory) noexcept;

private:
    struct Header {
        AutomationClassFactory abi;
        AutomationClassFactoryBase* owner;
    };
    static AutomationClassFactoryBase* from(AutomationClassFactory* factory);
    static const AutomationClassFactoryFunctions functions_;

    Header header_;
    AutomationModule& module_;
    std::string classId_;
    Creator create_;
};

// Class identifiers in braces compare without regard to case.
bool sameClassId(std::string_view a, std::string_view b);

} // namespace platform
