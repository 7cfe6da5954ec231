/*
 * Turns an exception that escaped guarded work into a number and a description and passes them to
 * a replaceable presenter. The guard's run catches the exception and calls show, which presents
 * it, or logs it while another is being presented.
 */
#include "platform/widgets/ErrorGuard.h"

#include "platform/RunTimeError.h"
#include "platform/widgets/MessageDialog.h"

#include <QScopedValueRollback>
#include <QtGlobal>
#include <new>
#include <utility>

namespace platform::widgets {

EscapedError describeEscapedError(const std::exception_ptr& error) {
    try {
        // Rethrowing is how the type behind the pointer is reached. The first matching handler
        // wins, so std::exception has to come after the types derived from it.
        std::rethrow_exception(error);
    } catch (const RunTimeError& runTimeError) {
        return {runTimeError.number(), runTimeError.description()};
    } catch (const std::bad_alloc&) {
        const int outOfMemory = static_cast<int>(ErrorNumber::OutOfMemory);
        return {outOfMemory, standardErrorDescription(outOfMemory)};
    } catch (const std::exception& other) {
        return {InternalErrorNumber, other.what()};
    } catch (...) {
        return {InternalErrorNumber, "Internal error"};
    }
}

std::string escapedErrorText(const EscapedError& error) {
    return "Run-time error '" + std::to_string(error.number) + "':\r\r" + error.description;
}

void showEscapedError(const EscapedError& error) {
    platform::gui::runMessageDialog(escapedErrorText(error), "Error", true, false);
}

ErrorGuard::ErrorGuard(Presenter present) : present_(std::move(present)) {}

ErrorGuard::Presenter ErrorGuard::setPresenter(Presenter present) {
    return std::exchange(present_, std::move(present));
}

void ErrorGuard::show(const std::exception_ptr& escaped) {
    const EscapedError error = describeEscapedError(escaped);
    if (showing_) {
        qCritical("Run-time error %d while an earlier error is shown: %s", error.number, error.description.c_str());
        return;
    }
    // Put back on every way out, also when the presenter throws; otherwise each later error would
    // only be logged.
    const QScopedValueRollback showing(showing_, true);
    present_(error);
}

} // namespace platform::widgets
