/*
 * Creates objects of in-process servers and calls their methods through the function tables the
 * servers expose. createObject looks first among the servers registered by this process, then in
 * the registry; on both ways a loader yields a library's entry point, that yields a class factory,
 * and the factory makes the object. A call by name turns the name into an identifier, converts the
 * arguments to plain structures and passes sinks through which the server sends its result or
 * error text. Failing statuses become RunTimeErrors on this side. Separate mutexes guard the list
 * of servers, each server's factory and the loader's handles.
 */
#include "platform/AutomationClient.h"

#include "platform/AutomationRegistration.h"
#include "platform/LargePages.h"
#include "platform/RegistryFile.h"
#include "platform/RunTimeError.h"

#include <cstdint>
#include <dlfcn.h>
#include <map>
#include <mutex>
#include <vector>

namespace platform {

namespace {

// With an empty detail the standard text stands alone: "Type mismatch", but with the detail "x" it
// reads "Type mismatch: x".
[[noreturn]] void raise(int number, const std::string& standard, const std::string& detail) {
    throw RunTimeError(number, detail.empty() ? standard : standard + ": " + detail);
}

[[noreturn]] void raiseCantCreate(const std::string& detail) {
    raise(kCantCreateObject, standardErrorDescription(kCantCreateObject), detail);
}

// A result this large (a picture's bytes) is copied into memory asked for
// in huge pages: a fresh buffer otherwise takes a page fault, and the
// clearing of a page, for every 4 KiB it receives, which cost more than
// the copy itself.
constexpr size_t kLargeResult = size_t{8} << 20;

// What the server reads of a caller's stop flag, on any of its threads.
int32_t stopIsSet(const void* context) {
    // Relaxed order carries the flag's value and nothing else: a thread that sets it cannot count
    // on the server seeing its earlier writes.
    return static_cast<const std::atomic<bool>*>(context)->load(std::memory_order_relaxed) ? 1 : 0;
}

// Room for a text of `size` bytes.
void makeRoom(std::string& text, size_t size) {
    // Smaller texts are left to grow as append sees fit.
    if (size < kLargeResult)
        return;
    text.reserve(size);
    // Advice comes after the reserve, which may move the buffer, and before any byte is written,
    // because it has to reach the pages while they are still untouched.
    adviseLargePages(text.data(), size);
}

// The receiving end of a sink; it may run several times for one text, each piece being appended. A
// 10 MiB result sent in pieces arrives as a null pointer with 10485760, then 4, 4 and 2 MiB. A
// null pointer with 0 discards what came, and a replacement text may follow.
void collect(void* context, const char* bytes, uint64_t length) {
    auto* text = static_cast<std::string*>(context);
    const auto size = static_cast<size_t>(length);
    if (!bytes) { // what came is void; `size` bytes are to come
        // Swapping with a temporary gives the old memory back at once, where clear() would keep
        // its capacity.
        std::string().swap(*text);
        makeRoom(*text, size);
        return;
    }
    // Serves a text that comes in one go without an announcement. After an announcement the text
    // is still empty at the first piece, and reserving less than the capacity already held changes
    // nothing.
    if (text->empty())
        makeRoom(*text, size);
    text->append(bytes, size);
}

// A result sink that takes the server's buffer over when offered one.
struct AdoptingSink {
    std::string text;
    // result() goes by this pointer and not by the bytes, so an adopted result of length 0 still
    // counts as adopted.
    std::shared_ptr<const void> adopted;
    std::string_view adoptedBytes;

    // Returning 1 tells the server that its keeper now belongs to this sink. The release function
    // becomes the deleter, so it runs when the last AutomationBytes sharing the buffer is gone.
    static int32_t adopt(void* context, const char* bytes, uint64_t length, void* keeper,
                         AutomationBufferRelease release) {
        auto* sink = static_cast<AdoptingSink*>(context);
        sink->adopted = std::shared_ptr<const void>(keeper, release);
        sink->adoptedBytes = std::string_view(bytes, static_cast<size_t>(length));
        return 1;
    }
    // Still needed beside adopt: the server may have no buffer to give, or may send another text
    // in place of a stopped result.
    static void receive(void* context, const char* bytes, uint64_t length) {
        collect(&static_cast<AdoptingSink*>(context)->text, bytes, length);
    }
    // The structure carries the address of this sink, which therefore must not move or end before
    // the call returns.
    AutomationTextSink abi() { return {this, receive, adopt}; }
    // Callable on an rvalue only, since it moves the contents out and leaves the sink spent.
    AutomationBytes result() && {
        return adopted ? AutomationBytes(std::move(adopted), adoptedBytes) : AutomationBytes(std::move(text));
    }
};

// Each raise throws, so no case falls into the next. It must not be called with AUTOMATION_OK,
// which would end in the default branch as an automation error.
[[noreturn]] void raiseForStatus(AutomationStatus status, const std::string& detail) {
    switch (status) {
    case AUTOMATION_E_UNKNOWN_NAME:
    case AUTOMATION_E_MEMBER_NOT_FOUND: raise(kNoSuchMethod, "Object doesn't support this property or method", detail);
    case AUTOMATION_E_BAD_PARAMETER_COUNT:
        raise(kWrongArgumentCount, "Wrong number of arguments or invalid property assignment", detail);
    case AUTOMATION_E_TYPE_MISMATCH: raise(kTypeMismatch, "Type mismatch", detail);
    case AUTOMATION_E_OVERFLOW: raise(kOverflow, "Overflow", detail);
    case AUTOMATION_E_OUT_OF_MEMORY: raise(kOutOfMemory, "Out of memory", detail);
    default: raise(kAutomationError, "Automation error", detail);
    }
}

// Keeps one handle for each path text. The lock is held during dlopen too, so a second thread
// asking for the same path waits and then finds the handle.
class SharedLibraryLoader : public AutomationLibraryLoader {
public:
    AutomationGetClassObjectFunction load(const std::string& path, std::string& error) override {
        // dlopen would look up a bare name along its search path and a relative one from the
        // working directory. The empty test comes first because front() needs a character.
        if (path.empty() || path.front() != '/') {
            error = "the server path \"" + path + "\" is not absolute";
            return nullptr;
        }
        std::lock_guard lock(mutex_);
        // Adds a null entry for a new path, which the load fills through the reference; a failed
        // load takes the entry out again.
        void*& handle = handles_[path];
        if (!handle) {
            // RTLD_NOW makes an unresolved symbol fail here instead of in the middle of a later
            // call. RTLD_LOCAL keeps the servers' symbols apart, as they all export the same entry
            // point name.
            handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!handle) {
                // dlerror clears its message when read, so it is called once and the pointer kept
                // for the test.
                const char* reason = dlerror();
                error = reason ? reason : "cannot load " + path;
                handles_.erase(path);
                return nullptr;
            }
        }
        auto function =
            reinterpret_cast<AutomationGetClassObjectFunction>(dlsym(handle, AUTOMATION_GET_CLASS_OBJECT_EXPORT));
        // The library stays loaded and listed in this case; a further request skips dlopen and
        // fails here again.
        if (!function)
            error = path + " exports no " AUTOMATION_GET_CLASS_OBJECT_EXPORT;
        return function;
    }

private:
    std::mutex mutex_;
    std::map<std::string, void*> handles_; // never closed
};

} // namespace

AutomationObjectRef::AutomationObjectRef(const AutomationObjectRef& other) : object_(other.object_) {
    if (object_)
        object_->functions->addRef(object_);
}

// The source is emptied, so its destructor gives nothing back and the count stays as it was.
AutomationObjectRef::AutomationObjectRef(AutomationObjectRef&& other) noexcept : object_(other.object_) {
    other.object_ = nullptr;
}

// The parameter is already a copy or a moved reference. After the swap it holds the old object and
// releases it on leaving, which also makes self-assignment work.
AutomationObjectRef& AutomationObjectRef::operator=(AutomationObjectRef other) noexcept {
    std::swap(object_, other.object_);
    return *this;
}

AutomationObjectRef::~AutomationObjectRef() {
    if (object_)
        object_->functions->release(object_);
}

// The name travels as pointer and length and needs no closing zero.
int32_t AutomationObjectRef::idOfName(std::string_view name) const {
    if (!object_)
        throw RunTimeError(ErrorNumber::ObjectVariableNotSet);
    int32_t dispId = 0;
    AutomationStatus status = object_->functions->idOfName(object_, name.data(), name.size(), &dispId);
    if (status != AUTOMATION_OK)
        raiseForStatus(status, std::string(name));
    return dispId;
}

// The common path of invoke and invokeForBytes, which differ only in the sink. The converted
// arguments and the error text live in this frame until the server returns.
void AutomationObjectRef::invokeInto(int32_t dispId, std::span<const AutomationValue> arguments,
                                     const AutomationTextSink& resultSink) const {
    if (!object_)
        throw RunTimeError(ErrorNumber::ObjectVariableNotSet);
    std::vector<AutomationArgument> plain;
    plain.reserve(arguments.size());
    for (const auto& argument : arguments)
        plain.push_back(toAutomationArgument(argument));
    std::string error;
    // Without an adopt function the error always arrives as copied text.
    AutomationTextSink errorSink{&error, collect, nullptr};
    uint32_t badArgument = 0;
    AutomationStatus status = object_->functions->invoke(
        object_, dispId, plain.data(), static_cast<uint32_t>(plain.size()), &resultSink, &errorSink, &badArgument);
    // Bytes the result sink received before a failure are dropped with the caller's local sink as
    // the exception passes.
    if (status != AUTOMATION_OK)
        raiseForStatus(status, error);
}

std::string AutomationObjectRef::invoke(int32_t dispId, std::span<const AutomationValue> arguments) const {
    std::string result;
    // The temporary sink lasts until the end of this statement, hence for the whole call.
    invokeInto(dispId, arguments, {&result, collect, nullptr});
    return result;
}

AutomationBytes AutomationObjectRef::invokeForBytes(int32_t dispId, std::span<const AutomationValue> arguments) const {
    AdoptingSink result;
    invokeInto(dispId, arguments, result.abi());
    return std::move(result).result();
}

void AutomationObjectRef::watchCancelFlag(const std::atomic<bool>* stop) const {
    if (!object_)
        throw RunTimeError(ErrorNumber::ObjectVariableNotSet);
    // This local may end on return because AutomationObjectBase copies the structure; the atomic
    // behind `stop` is not copied.
    const AutomationCancelFlag flag{stop, &stopIsSet};
    AutomationStatus status = object_->functions->watchCancelFlag(object_, stop ? &flag : nullptr);
    if (status != AUTOMATION_OK)
        raiseForStatus(status, "the object cannot watch a cancel flag");
}

std::string AutomationObjectRef::call(std::string_view name, std::span<const AutomationValue> arguments) const {
    return invoke(idOfName(name), arguments);
}

AutomationBytes AutomationObjectRef::callForBytes(std::string_view name,
                                                  std::span<const AutomationValue> arguments) const {
    return invokeForBytes(idOfName(name), arguments);
}

AutomationBytes::AutomationBytes(std::string text) {
    // The text moves to its final place before the view is taken: a short string may keep its
    // characters inside the string object, so a view of the parameter would dangle.
    auto kept = std::make_shared<const std::string>(std::move(text));
    bytes_ = *kept;
    keeper_ = std::move(kept);
}

AutomationLibraryLoader& sharedLibraryLoader() {
    static SharedLibraryLoader loader;
    return loader;
}

namespace {

// unique_ptr calls this for non-null pointers only.
struct FactoryRelease {
    void operator()(AutomationClassFactory* factory) const { factory->functions->release(factory); }
};

// One reference to a class factory.
using FactoryRef = std::unique_ptr<AutomationClassFactory, FactoryRelease>;

// The class factory of classId in the library; none, with the reason in
// `error`, when there is none.
FactoryRef classFactoryOf(const std::string& libraryPath, const std::string& classId,
                          AutomationLibraryLoader& loader, std::string& error) {
    AutomationGetClassObjectFunction getClassObject = loader.load(libraryPath, error);
    if (!getClassObject)
        return nullptr;
    void* factory = nullptr;
    AutomationStatus status = getClassObject(classId.c_str(), AUTOMATION_CLASS_FACTORY_INTERFACE, &factory);
    // Success without a factory counts as failure, so callers need to test only the returned
    // reference.
    if (status != AUTOMATION_OK || !factory) {
        error = libraryPath + " has no class factory for " + classId;
        return nullptr;
    }
    return FactoryRef(static_cast<AutomationClassFactory*>(factory));
}

// Takes over the reference createInstance hands out; the AutomationObjectRef constructor adds
// none.
AutomationObjectRef newObjectOf(AutomationClassFactory* factory, const std::string& classId) {
    AutomationObject* object = nullptr;
    AutomationStatus status = factory->functions->createInstance(factory, &object);
    if (status != AUTOMATION_OK || !object)
        raiseCantCreate("the class factory of " + classId + " made no object");
    return AutomationObjectRef(object);
}

// The servers this process registered, by their lower-cased identifier,
// the latest last.
struct ProcessServers {
    // Guards the map and the lists in it, not the servers, which have their own mutex.
    std::mutex mutex;
    std::map<std::string, std::vector<std::shared_ptr<ProcessServer>>> byProgId;
};

ProcessServers& processServers() {
    static ProcessServers servers;
    return servers;
}

// Returns a shared pointer, so the server survives even if its registration ends while an object
// is being made, and the list's lock is free again before any library loads.
std::shared_ptr<ProcessServer> processServerFor(std::string_view progId) {
    ProcessServers& servers = processServers();
    std::lock_guard lock(servers.mutex);
    auto found = servers.byProgId.find(registryfile::lowerAscii(progId));
    // back() needs a non-empty list, which is why a registration's destructor removes a list that
    // has run empty.
    return found == servers.byProgId.end() ? nullptr : found->second.back();
}

} // namespace

// One registered server: where it is, and, once loaded, its class factory.
class ProcessServer {
public:
    ProcessServer(std::string classId, std::string library, std::string name, AutomationLibraryLoader& loader)
        : classId_(std::move(classId)), library_(std::move(library)), name_(std::move(name)), loader_(loader) {}
    ProcessServer(const ProcessServer&) = delete;
    ProcessServer& operator=(const ProcessServer&) = delete;

    // Only fetching the factory is under the lock; several threads may be in createInstance at
    // once.
    AutomationObjectRef newObject() { return newObjectOf(factory(), classId_); }

private:
    // The raw pointer stays valid as long as this server, since factory_ is not replaced once set.
    // After a failure it is still null, so the next call loads again.
    AutomationClassFactory* factory() {
        std::lock_guard lock(mutex_);
        if (!factory_) {
            std::string error;
            factory_ = classFactoryOf(library_, classId_, loader_, error);
            if (!factory_)
                raiseCantCreate(name_ + " cannot be loaded: " + error);
        }
        return factory_.get();
    }

    const std::string classId_;
    const std::string library_;
    const std::string name_;
    // Held by reference: the loader must outlive the server.
    AutomationLibraryLoader& loader_;
    std::mutex mutex_;
    FactoryRef factory_; // kept once taken
};

// Nothing is loaded here, so a wrong path or class identifier shows only when the first object is
// created.
ProcessServerRegistration::ProcessServerRegistration(std::string_view progId, std::string classId,
                                                     std::string library, std::string name,
                                                     AutomationLibraryLoader& loader)
    : progId_(registryfile::lowerAscii(progId)),
      server_(std::make_shared<ProcessServer>(std::move(classId), std::move(library), std::move(name), loader)) {
    ProcessServers& servers = processServers();
    std::lock_guard lock(servers.mutex);
    servers.byProgId[progId_].push_back(server_);
}

// The list keeps its entry, which points to the same server. The source is left with a null
// server_, and its destructor then removes nothing.
ProcessServerRegistration::ProcessServerRegistration(ProcessServerRegistration&& other) noexcept
    : progId_(std::move(other.progId_)), server_(std::move(other.server_)) {}

ProcessServerRegistration::~ProcessServerRegistration() {
    if (!server_)
        return;
    ProcessServers& servers = processServers();
    std::lock_guard lock(servers.mutex);
    auto& registered = servers.byProgId[progId_];
    // Compares pointers, so just this registration goes, wherever it stands in the list. server_
    // still holds the server, which can therefore end only after the lock is released.
    std::erase(registered, server_);
    if (registered.empty())
        servers.byProgId.erase(progId_);
}

// Takes the factory afresh and releases it on return, unlike ProcessServer, which keeps its own.
AutomationObjectRef createObjectFromLibrary(const std::string& libraryPath, const std::string& classId,
                                            AutomationLibraryLoader& loader) {
    std::string error;
    const FactoryRef factory = classFactoryOf(libraryPath, classId, loader, error);
    if (!factory)
        raiseCantCreate(error);
    return newObjectOf(factory.get(), classId);
}

AutomationObjectRef createObject(std::string_view progId, const Registry& registry, AutomationLibraryLoader& loader) {
    // A server found here decides the outcome: if it cannot load, the error goes to the caller and
    // the registry is not tried. It uses the loader given at registration, not the `loader`
    // argument.
    if (const std::shared_ptr<ProcessServer> own = processServerFor(progId))
        return own->newObject();
    std::string error;
    auto location = findInProcServer(registry, progId, &error);
    if (!location)
        raiseCantCreate(error);
    return createObjectFromLibrary(location->library, location->classId, loader);
}

} // namespace platform
