/*
 * Passes every call straight on to the one automation object that the constructor creates.
 */
#include "widgets/GradientServerObject.h"

GradientServerObject::GradientServerObject() : object_(platform::createObject("Lumexa.clsLumexa")) {}

std::string GradientServerObject::call(std::string_view method, std::span<const platform::AutomationValue> arguments) {
    return object_.call(method, arguments);
}
