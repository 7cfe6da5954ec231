#pragma once

#include "core/model/Variant.h"

// The date and time that document headers record, as the store keeps dates:
// days since 30 December 1899, the fraction the time of day.
namespace core {

Date CurrentDate();

} // namespace core
