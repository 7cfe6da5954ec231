/*
 * Runs a callable and turns a RunTimeError into its number. Other exceptions pass through, and
 * *description stays untouched when nothing is raised.
 */
#include "testsupport/RunTimeErrors.h"

#include "platform/RunTimeError.h"

namespace testsupport {

int errorNumberOf(const std::function<void()>& call, std::string* description) {
    try {
        call();
    } catch (const RunTimeError& error) {
        if (description)
            *description = error.description();
        return error.number();
    }
    return 0;
}

} // namespace testsupport
