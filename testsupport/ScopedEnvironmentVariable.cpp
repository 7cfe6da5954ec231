/*
 * Overrides an environment variable and restores it on destruction. The old value is copied
 * because setenv can invalidate getenv's pointer; the name's characters must outlive the object.
 */
#include "testsupport/ScopedEnvironmentVariable.h"

#include <cstdlib>

namespace testsupport {

ScopedEnvironmentVariable::ScopedEnvironmentVariable(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name))
        old_ = old;
    setenv(name, value.c_str(), 1);
}

ScopedEnvironmentVariable::~ScopedEnvironmentVariable() {
    if (old_)
        setenv(name_, old_->c_str(), 1);
    else
        unsetenv(name_);
}

} // namespace testsupport
