#pragma once

#include "core/services/ImageServer.h"
#include "platform/AutomationClient.h"

// The gradient painter's own image server: one object, created once by
// "Lumexa.clsLumexa" and called for as long as the painter lives, instead of
// a new object per call.
class GradientServerObject : public core::ImageServerConnection {
public:
    // Raises RunTimeError 429 when the object cannot be created.
    GradientServerObject();

    std::string call(std::string_view method, std::span<const platform::AutomationValue> arguments) override;

private:
    platform::AutomationObjectRef object_;
};
