/*
 * The boundary between a program and an in-process automation server
 * library: exported C functions, plain structs and tables of function
 * pointers, so the two sides never depend on matching C++ ABIs. No C++
 * exception may cross it; every failure is a status code, and texts travel
 * as bytes with a length.
 */
#ifndef TESSELO_PLATFORM_AUTOMATIONABI_H
#define TESSELO_PLATFORM_AUTOMATIONABI_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Status of every call; 0 is success, negative values are failures. */
typedef int32_t AutomationStatus;

#define AUTOMATION_OK ((AutomationStatus)0)
/* DllCanUnloadNow: objects are still alive, the library must stay. */
#define AUTOMATION_FALSE ((AutomationStatus)1)
#define AUTOMATION_E_UNEXPECTED ((AutomationStatus)0x8000FFFF)
#define AUTOMATION_E_NO_INTERFACE ((AutomationStatus)0x80004002)
#define AUTOMATION_E_POINTER ((AutomationStatus)0x80004003)
#define AUTOMATION_E_OUT_OF_MEMORY ((AutomationStatus)0x8007000E)
#define AUTOMATION_E_INVALID_ARGUMENT ((AutomationStatus)0x80070057)
#define AUTOMATION_E_MEMBER_NOT_FOUND ((AutomationStatus)0x80020003)
#define AUTOMATION_E_TYPE_MISMATCH ((AutomationStatus)0x80020005)
#define AUTOMATION_E_UNKNOWN_NAME ((AutomationStatus)0x80020006)
#define AUTOMATION_E_EXCEPTION ((AutomationStatus)0x80020009)
#define AUTOMATION_E_OVERFLOW ((AutomationStatus)0x8002000A)
#define AUTOMATION_E_BAD_PARAMETER_COUNT ((AutomationStatus)0x8002000E)
#define AUTOMATION_E_CLASS_NOT_AVAILABLE ((AutomationStatus)0x80040111)
#define AUTOMATION_E_REGISTRATION_FAILED ((AutomationStatus)0x80040201)

/* The interface identifier a caller asks DllGetClassObject for. It names
 * this header's layout: a library built against another layout refuses it. */
#define AUTOMATION_CLASS_FACTORY_INTERFACE "Tesselo.Automation.ClassFactory.4"

typedef enum AutomationArgumentType {
    AUTOMATION_ARGUMENT_TEXT = 1,
    AUTOMATION_ARGUMENT_INT32 = 2,
    AUTOMATION_ARGUMENT_DOUBLE = 3
} AutomationArgumentType;

/* Gives a buffer of the other side back once its taker is done with it;
 * once for each buffer, on any thread. */
typedef void (*AutomationBufferRelease)(void* keeper);

/* One argument of a call; only the members of its type are read. Text is
 * bytes with a length (zero bytes inside are data) and need not end in 0.
 *
 * A text with textRelease (NULL: none) is handed over: the server may call
 * textRelease(textKeeper) once it has read the text for good (a picture
 * decoded), so that the caller's copy does not stay in memory through the
 * rest of the call. It does so at most once, on the thread that invoked,
 * before invoke returns; the bytes are gone once it has. A text the server
 * did not release is the caller's to let go after the call, as any other. */
typedef struct AutomationArgument {
    int32_t type; /* AutomationArgumentType */
    int32_t int32Value;
    double doubleValue;
    const char* textBytes;
    uint64_t textLength;
    void* textKeeper;
    AutomationBufferRelease textRelease;
} AutomationArgument;

/* Receives a text from the other side, in one call or in pieces, each call
 * adding to what came before; the bytes are valid only during the call of
 * receive, which must copy them. A call with bytes NULL drops what came
 * before; its length, when not 0, is how many bytes are to follow.
 *
 * adopt (NULL: the sink copies every text) offers the whole text as the
 * other side's own buffer instead, so that a large text (a picture) need
 * not be copied. A sink that takes it returns non-zero and calls
 * release(keeper) once it is done with the bytes, which stay valid until
 * then; an adopted text is the whole text, and nothing comes through
 * receive. A sink that returns 0 has not taken it: the text then comes
 * through receive. */
typedef struct AutomationTextSink {
    void* context;
    void (*receive)(void* context, const char* bytes, uint64_t length);
    int32_t (*adopt)(void* context, const char* bytes, uint64_t length, void* keeper, AutomationBufferRelease release);
} AutomationTextSink;

/* A flag the caller owns and sets to stop the calls of an object: the
 * object reads it through isSet (non-zero once set), from any of its
 * threads and while a call runs, so isSet must be safe on any thread (an
 * atomic load) and cheap. */
typedef struct AutomationCancelFlag {
    const void* context;
    int32_t (*isSet)(const void* context);
} AutomationCancelFlag;

typedef struct AutomationObject AutomationObject;

typedef struct AutomationObjectFunctions {
    uint32_t (*addRef)(AutomationObject* self);
    uint32_t (*release)(AutomationObject* self);
    /* The dispatch identifier of a method, its name matched without regard
     * to case; AUTOMATION_E_UNKNOWN_NAME when there is none. */
    AutomationStatus (*idOfName)(AutomationObject* self, const char* name, uint64_t nameLength, int32_t* dispId);
    /* Calls a method with its arguments in declared order. The result text
     * goes to *result; on failure a description goes to *error and, for a
     * type or range failure, the argument's position (from 0) to
     * *badArgument. */
    AutomationStatus (*invoke)(AutomationObject* self, int32_t dispId, const AutomationArgument* arguments,
                               uint32_t argumentCount, const AutomationTextSink* result,
                               const AutomationTextSink* error, uint32_t* badArgument);
    /* From now on the object's calls watch the flag (NULL: none): once it
     * is set, a running call stops as soon as it can and a new one at once,
     * each ending as the object's class tells; a call ending so leaves no
     * result behind. The object copies the struct and reads the flag until
     * it is handed another one or released; the object stays usable, and
     * its calls run again once the flag is cleared. Not while a call of the
     * object runs. */
    AutomationStatus (*watchCancelFlag)(AutomationObject* self, const AutomationCancelFlag* flag);
} AutomationObjectFunctions;

struct AutomationObject {
    const AutomationObjectFunctions* functions;
};

typedef struct AutomationClassFactory AutomationClassFactory;

typedef struct AutomationClassFactoryFunctions {
    uint32_t (*addRef)(AutomationClassFactory* self);
    uint32_t (*release)(AutomationClassFactory* self);
    /* A new object holding one reference for the caller. */
    AutomationStatus (*createInstance)(AutomationClassFactory* self, AutomationObject** object);
    /* Non-zero takes a lock on the library, zero gives one back. */
    AutomationStatus (*lockServer)(AutomationClassFactory* self, int32_t lock);
} AutomationClassFactoryFunctions;

struct AutomationClassFactory {
    const AutomationClassFactoryFunctions* functions;
};

/* The exports of an in-process server library. */
typedef AutomationStatus (*AutomationGetClassObjectFunction)(const char* classId, const char* interfaceId,
                                                             void** factory);
typedef AutomationStatus (*AutomationCanUnloadNowFunction)(void);
typedef AutomationStatus (*AutomationRegisterServerFunction)(void);

#define AUTOMATION_GET_CLASS_OBJECT_EXPORT "DllGetClassObject"
#define AUTOMATION_CAN_UNLOAD_NOW_EXPORT "DllCanUnloadNow"
#define AUTOMATION_REGISTER_SERVER_EXPORT "DllRegisterServer"

#ifdef __cplusplus
}
#endif

#endif
