/*
 * Hands out a callable that records the exit code and then stops Qt's event loop; it must not
 * outlive its ProgramEnd.
 */
#include "app/ProgramEnd.h"

#include <QCoreApplication>

Terminator ProgramEnd::terminator() {
    return [this](int exitCode) {
        requested_ = true;
        exitCode_ = exitCode;
        QCoreApplication::exit(exitCode);
    };
}
