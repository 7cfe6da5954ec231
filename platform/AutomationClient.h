#pragma once

#include "platform/AutomationAbi.h"
#include "platform/AutomationValue.h"
#include "platform/Registry.h"

#include <atomic>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>

// The caller's side of automation: create an object of an in-process server
// by its programmatic identifier and call its methods by name.
//
// Failures are RunTimeErrors with the run time's numbers: 429 the object
// cannot be created (the description says why), 438 no such method, 450 wrong number of arguments,
// 13 an argument of the wrong type, 6 an argument out of range, 7 out of
// memory, 440 the method itself failed.
namespace platform {

enum AutomationErrorNumber : int {
    kCantCreateObject = 429,
    kNoSuchMethod = 438,
    kWrongArgumentCount = 450,
    kTypeMismatch = 13,
    kOverflow = 6,
    kOutOfMemory = 7,
    kAutomationError = 440,
};

// A method's result as the server handed it over: its own buffer, taken
// over without a copy (a picture of tens of megabytes is not copied into
// fresh memory, which costs a page fault for every 4 KiB), or a text the
// server sent. Copies share the bytes; the server's buffer goes back to it
// with the last copy, on any thread.
class AutomationBytes {
public:
    AutomationBytes() = default;
    explicit AutomationBytes(std::string text);
    AutomationBytes(std::shared_ptr<const void> keeper, std::string_view bytes)
        : keeper_(std::move(keeper)), bytes_(bytes) {}
    std::string_view bytes() const { return bytes_; }

private:
    std::shared_ptr<const void> keeper_;
    std::string_view bytes_;
};

// One reference to a server object; copies add references.
class AutomationObjectRef {
public:
    AutomationObjectRef() = default;
    explicit AutomationObjectRef(AutomationObject* adopted) : object_(adopted) {} // takes over one reference
    AutomationObjectRef(const AutomationObjectRef& other);
    AutomationObjectRef(AutomationObjectRef&& other) noexcept;
    AutomationObjectRef& operator=(AutomationObjectRef other) noexcept;
    ~AutomationObjectRef();

    explicit operator bool() const { return object_ != nullptr; }
    AutomationObject* get() const { return object_; }

    int32_t idOfName(std::string_view name) const;
    std::string invoke(int32_t dispId, std::span<const AutomationValue> arguments) const;
    std::string call(std::string_view name, std::span<const AutomationValue> arguments) const;
    std::string call(std::string_view name, std::initializer_list<AutomationValue> arguments) const {
        return call(name, std::span<const AutomationValue>(arguments.begin(), arguments.size()));
    }
    // The same calls, the result taken over as the server left it.
    AutomationBytes invokeForBytes(int32_t dispId, std::span<const AutomationValue> arguments) const;
    AutomationBytes callForBytes(std::string_view name, std::span<const AutomationValue> arguments) const;
    AutomationBytes callForBytes(std::string_view name, std::initializer_list<AutomationValue> arguments) const {
        return callForBytes(name, std::span<const AutomationValue>(arguments.begin(), arguments.size()));
    }
    // From now on the object's calls watch `stop` (nullptr: nothing): once
    // it is set, a running call stops as soon as it can, ending as the
    // server's class tells. `stop` must stay valid until another flag is
    // handed or the object's last reference goes; set it on any thread.
    void watchCancelFlag(const std::atomic<bool>* stop) const;

private:
    void invokeInto(int32_t dispId, std::span<const AutomationValue> arguments,
                    const AutomationTextSink& resultSink) const;

    AutomationObject* object_ = nullptr;
};

// Finds a library's DllGetClassObject. A library, once loaded, stays loaded
// until the process ends (objects and factories point into it).
class AutomationLibraryLoader {
public:
    virtual ~AutomationLibraryLoader() = default;
    // nullptr with the reason in error when the library cannot serve.
    virtual AutomationGetClassObjectFunction load(const std::string& path, std::string& error) = 0;
};

AutomationLibraryLoader& sharedLibraryLoader(); // dlopen, absolute paths only

AutomationObjectRef createObjectFromLibrary(const std::string& libraryPath, const std::string& classId,
                                            AutomationLibraryLoader& loader = sharedLibraryLoader());

class ProcessServer;

// A server this process brings along (the program's own image server, the
// library beside it): while the registration lives, createObject finds its
// programmatic identifier here, matched without regard to case, before it
// asks the registry, so the registry is neither read nor needed, whatever
// it holds or allows. The library is loaded and its class factory taken
// with the first object, and kept, on whichever thread comes first: every
// further object costs only the factory's call. A load that fails is tried
// again with the next object. Of two registrations of one identifier the
// later serves while it lives. Objects made outlive the registration (a
// library, once loaded, stays).
class ProcessServerRegistration {
public:
    // `name` is how failures name the server ("Lumexa image server").
    ProcessServerRegistration(std::string_view progId, std::string classId, std::string library, std::string name,
                              AutomationLibraryLoader& loader = sharedLibraryLoader());
    ProcessServerRegistration(ProcessServerRegistration&& other) noexcept;
    ProcessServerRegistration& operator=(ProcessServerRegistration&&) = delete;
    ~ProcessServerRegistration();

private:
    std::string progId_; // lower-cased
    std::shared_ptr<ProcessServer> server_;
};

// The server this process registered for progId, else progId -> class
// identifier -> InProcServer32 in the classes root -> load -> class factory,
// each time; then a new object.
AutomationObjectRef createObject(std::string_view progId, const Registry& registry = Registry(),
                                 AutomationLibraryLoader& loader = sharedLibraryLoader());

} // namespace platform
