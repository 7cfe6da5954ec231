#pragma once

#include <functional>
#include <string>

namespace testsupport {

// The number of the RunTimeError that the call raises, 0 when it raises
// none; the error's description goes into *description when given.
int errorNumberOf(const std::function<void()>& call, std::string* description = nullptr);

} // namespace testsupport
