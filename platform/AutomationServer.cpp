/*
 * Implements the server's side of automation behind plain function tables. A table entry gets a
 * handle, recovers the C++ object that owns it and forwards the call; a class factory makes such
 * objects, and each object locks its module while it lives. AutomationDispatcher finds a method,
 * converts its arguments, runs it and turns exceptions into statuses, since none may leave through
 * the tables. The result then goes to the caller's sink, either as a shared buffer or as copied
 * pieces between which a stop is noticed. A per-thread chain of running calls lets a method give
 * back an argument's text early.
 */
#include "platform/AutomationServer.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>
#include <utility>

namespace platform {

namespace {

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    // The casts matter: tolower is undefined for negative values, which a plain char above 127 may
    // have.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A caller may leave out a sink or its receive function; the text is then dropped.
void send(const AutomationTextSink* sink, std::string_view text) {
    if (sink && sink->receive)
        sink->receive(sink->context, text.data(), text.size());
}

// Messages count arguments from one, while badArgument counts from zero: index 0 reads "1".
std::string ordinal(uint32_t index) { return std::to_string(index + 1); }

// A piece of a result handed over at a time: a few milliseconds of copying.
constexpr size_t kHandOverPiece = size_t{4} << 20;

// A buffer a sink took over: a reference to what keeps the bytes.
using AdoptedKeeper = std::shared_ptr<const void>;

// Deletes the heap copy of the shared pointer, which drops one reference; the bytes go only when
// no other reference is left.
void releaseAdopted(void* keeper) { delete static_cast<AdoptedKeeper*>(keeper); }

} // namespace

// True means the sink has been served, by adoption or by the text for a stopped call. False leaves
// the sending to handOver.
bool AutomationResult::handedOverInPlace(const AutomationTextSink* sink) const {
    if (!keeper_ || !sink || !sink->adopt)
        return false;
    if (stopped_ && stopped_()) {
        send(sink, instead_);
        return true;
    }
    // The interface carries a bare pointer, so the reference is put on the heap. Until the sink
    // accepts, the unique_ptr owns it and frees it if the offer is declined.
    auto keeper = std::make_unique<AdoptedKeeper>(keeper_);
    if (!sink->adopt(sink->context, bytes_.data(), bytes_.size(), keeper.get(), &releaseAdopted))
        return false;
    keeper.release(); // the sink's now, until it calls releaseAdopted
    return true;
}

void AutomationResult::handOver(const AutomationTextSink* sink) const {
    if (handedOverInPlace(sink))
        return;
    std::string_view rest = bytes();
    // Without a stop check, or up to 4 MiB, there is nothing to gain from pieces, and the result
    // goes in one call.
    if (!sink || !sink->receive || !stopped_ || rest.size() <= kHandOverPiece) {
        send(sink, rest);
        return;
    }
    // A null pointer announces the full size so the receiver can make room once. For 10 MiB,
    // pieces of 4, 4 and 2 MiB follow, with the stop checked before each.
    sink->receive(sink->context, nullptr, rest.size());
    while (!rest.empty()) {
        if (stopped_()) {
            // Voids the pieces already sent; otherwise the replacement text would be appended to
            // half a result.
            sink->receive(sink->context, nullptr, 0);
            send(sink, instead_);
            return;
        }
        const size_t piece = std::min(rest.size(), kHandOverPiece);
        sink->receive(sink->context, rest.data(), piece);
        rest.remove_prefix(piece);
    }
}

namespace {

// The innermost call running on this thread; outer_ links to the one around it.
thread_local AutomationHandedOverTexts* runningCallsTexts = nullptr;

// Ranges exclude their end, so bytes 100 to 109 and 110 to 119 touch but do not overlap. An empty
// text overlaps nothing.
bool overlap(std::string_view a, std::string_view b) {
    return !a.empty() && !b.empty() && a.data() < b.data() + b.size() && b.data() < a.data() + a.size();
}

} // namespace

// Must be a scoped local of the thread that runs the call, so that nested calls unwind in reverse
// order.
AutomationHandedOverTexts::AutomationHandedOverTexts(const AutomationArgument* arguments, uint32_t argumentCount)
    : outer_(runningCallsTexts) {
    for (uint32_t i = 0; arguments && i < argumentCount; ++i) {
        const AutomationArgument& argument = arguments[i];
        // Texts without a release function are recorded too, because letGo has to see whether they
        // share bytes with another.
        if (argument.type == AUTOMATION_ARGUMENT_TEXT && argument.textBytes)
            texts_.push_back({std::string_view(argument.textBytes, argument.textLength), argument.textKeeper,
                              argument.textRelease});
    }
    // Comes last: should push_back throw, the thread's pointer still names the outer call.
    runningCallsTexts = this;
}

AutomationHandedOverTexts::~AutomationHandedOverTexts() { runningCallsTexts = outer_; }

// Gives an argument's buffer back before the call ends. It looks only at the innermost call and
// wants the exact range of one argument; after true the bytes must not be touched.
bool AutomationHandedOverTexts::letGo(std::string_view bytes) {
    AutomationHandedOverTexts* call = runningCallsTexts;
    if (!call || bytes.empty())
        return false;
    Text* found = nullptr;
    for (Text& text : call->texts_) {
        // A second argument with the same range fails the !found test and reaches the overlap
        // check. So one buffer passed twice is refused, as the other argument still needs it.
        if (text.bytes.data() == bytes.data() && text.bytes.size() == bytes.size() && !found)
            found = &text;
        else if (overlap(text.bytes, bytes))
            return false;
    }
    if (!found || !found->release)
        return false;
    // The function is cleared before it runs, so a second letGo for the same text returns false
    // instead of releasing twice.
    std::exchange(found->release, nullptr)(found->keeper);
    return true;
}

bool sameClassId(std::string_view a, std::string_view b) { return equalIgnoringCase(a, b); }

AutomationDispatcher::AutomationDispatcher(std::vector<AutomationMember> members) : members_(std::move(members)) {}

// The first member whose name matches wins; dispId is left untouched when none does.
AutomationStatus AutomationDispatcher::idOfName(std::string_view name, int32_t& dispId) const noexcept {
    for (const auto& member : members_) {
        if (equalIgnoringCase(member.name, name)) {
            dispId = member.dispId;
            return AUTOMATION_OK;
        }
    }
    return AUTOMATION_E_UNKNOWN_NAME;
}

AutomationStatus AutomationDispatcher::invoke(int32_t dispId, const AutomationArgument* arguments,
                                              uint32_t argumentCount, const AutomationTextSink* result,
                                              const AutomationTextSink* error, uint32_t* badArgument) const noexcept {
    try {
        const AutomationMember* member = nullptr;
        // Identifiers have to be unique among the members: the search does not stop at a match, so
        // a later duplicate would win.
        for (const auto& candidate : members_)
            if (candidate.dispId == dispId)
                member = &candidate;
        if (!member) {
            send(error, "No method with dispatch identifier " + std::to_string(dispId));
            return AUTOMATION_E_MEMBER_NOT_FOUND;
        }
        if (argumentCount != member->parameters.size() || (argumentCount && !arguments)) {
            send(error, member->name + " takes " + std::to_string(member->parameters.size()) + " arguments, not " +
                            std::to_string(argumentCount));
            return AUTOMATION_E_BAD_PARAMETER_COUNT;
        }
        // Both vectors get their full size before the loop, so no element moves while a value may
        // refer to its storage, and both last until the method has returned.
        std::vector<std::string> storage(argumentCount);
        std::vector<AutomationValue> values(argumentCount);
        for (uint32_t i = 0; i < argumentCount; ++i) {
            AutomationStatus status =
                coerceAutomationArgument(arguments[i], member->parameters[i], storage[i], values[i]);
            if (status != AUTOMATION_OK) {
                if (badArgument)
                    *badArgument = i;
                send(error, member->name + ": argument " + ordinal(i) + " must be a " +
                                automationTypeName(member->parameters[i]) +
                                (status == AUTOMATION_E_OVERFLOW ? " and is out of range" : ""));
                return status;
            }
        }
        // Handing over happens inside the try, so a failure while sending becomes a status as
        // well. The result object lives until handOver returns.
        member->call(values).handOver(result);
        return AUTOMATION_OK;
    } catch (const std::bad_alloc&) {
        // Caught ahead of std::exception, its base class, to keep its own status. The text is a
        // literal passed as a view and takes no allocation here.
        send(error, "Out of memory");
        return AUTOMATION_E_OUT_OF_MEMORY;
    } catch (const std::exception& exception) {
        send(error, exception.what());
        return AUTOMATION_E_EXCEPTION;
    } catch (...) {
        send(error, "Unknown failure");
        return AUTOMATION_E_EXCEPTION;
    }
}

// ---- objects

const AutomationObjectFunctions AutomationObjectBase::functions_ = {
    [](AutomationObject* object) -> uint32_t { return ++from(object)->references_; },
    [](AutomationObject* object) -> uint32_t {
        AutomationObjectBase* self = from(object);
        // The count is kept in a local because the object may be gone by the time it is returned.
        uint32_t left = --self->references_;
        if (left == 0)
            delete self;
        return left;
    },
    [](AutomationObject* object, const char* name, uint64_t nameLength, int32_t* dispId) -> AutomationStatus {
        // A null name is accepted with length 0 and becomes an empty view.
        if (!dispId || (nameLength && !name))
            return AUTOMATION_E_POINTER;
        return from(object)->idOfName(std::string_view(nameLength ? name : "", nameLength), *dispId);
    },
    [](AutomationObject* object, int32_t dispId, const AutomationArgument* arguments, uint32_t argumentCount,
       const AutomationTextSink* result, const AutomationTextSink* error, uint32_t* badArgument) -> AutomationStatus {
        return from(object)->invoke(dispId, arguments, argumentCount, result, error, badArgument);
    },
    [](AutomationObject* object, const AutomationCancelFlag* flag) -> AutomationStatus {
        // Refusing a flag without a function lets an empty isSet stand for "no flag". The
        // structure is copied, but its context must stay valid.
        if (flag && !flag->isSet)
            return AUTOMATION_E_POINTER;
        from(object)->cancelFlag_ = flag ? *flag : AutomationCancelFlag{};
        return AUTOMATION_OK;
    },
};

AutomationObjectBase::AutomationObjectBase(AutomationModule& module) : header_{{&functions_}, this}, module_(module) {
    // Paired with the unlock in the base destructor, which also runs when a derived constructor
    // throws, so the module's count stays even.
    module_.lock();
}

AutomationObjectBase::~AutomationObjectBase() { module_.unlock(); }

AutomationObjectBase* AutomationObjectBase::from(AutomationObject* object) {
    // Works because the public handle is the first member of Header and so shares its address; it
    // has to stay first.
    return reinterpret_cast<Header*>(object)->owner;
}

// ---- class factory

const AutomationClassFactoryFunctions AutomationClassFactoryBase::functions_ = {
    // The factory is static: references do not decide its life.
    [](AutomationClassFactory*) -> uint32_t { return 2; },
    [](AutomationClassFactory*) -> uint32_t { return 1; },
    [](AutomationClassFactory* factory, AutomationObject** object) -> AutomationStatus {
        if (!object)
            return AUTOMATION_E_POINTER;
        *object = nullptr;
        // No exception may cross the table: whatever the creator throws is reported as out of
        // memory, with *object still null.
        try {
            AutomationObjectBase* created = from(factory)->create_();
            if (!created)
                return AUTOMATION_E_OUT_OF_MEMORY;
            *object = created->abi();
            return AUTOMATION_OK;
        } catch (...) {
            return AUTOMATION_E_OUT_OF_MEMORY;
        }
    },
    [](AutomationClassFactory* factory, int32_t lock) -> AutomationStatus {
        // The caller has to balance each lock with one unlock, as both act on the count the
        // objects use.
        if (lock)
            from(factory)->module_.lock();
        else
            from(factory)->module_.unlock();
        return AUTOMATION_OK;
    },
};

AutomationClassFactoryBase::AutomationClassFactoryBase(AutomationModule& module, std::string classId, Creator create)
    : header_{{&functions_}, this}, module_(module), classId_(std::move(classId)), create_(create) {}

AutomationClassFactoryBase* AutomationClassFactoryBase::from(AutomationClassFactory* factory) {
    return reinterpret_cast<Header*>(factory)->owner;
}

// Class identifiers match without regard to case, the interface identifier only exactly. *factory
// is cleared before these checks, so a refusal leaves null.
AutomationStatus AutomationClassFactoryBase::getClassObject(const char* classId, const char* interfaceId,
                                                            void** factory) noexcept {
    if (!factory)
        return AUTOMATION_E_POINTER;
    *factory = nullptr;
    if (!classId || !sameClassId(classId, classId_))
        return AUTOMATION_E_CLASS_NOT_AVAILABLE;
    if (!interfaceId || std::strcmp(interfaceId, AUTOMATION_CLASS_FACTORY_INTERFACE) != 0)
        return AUTOMATION_E_NO_INTERFACE;
    *factory = abi();
    return AUTOMATION_OK;
}

} // namespace platform
