/*
 * Turns saved values into a font or a number, raising an error instead of falling back to a
 * default.
 */
#include "widgets/ZbtabProperties.h"

#include "platform/RunTimeError.h"

#include <cmath>

namespace widgets {

QFont propertyFont(const QVariant& value) {
    if (value.typeId() != QMetaType::QFont)
        throw RunTimeError(ErrorNumber::InvalidPropertyValue);
    return value.value<QFont>();
}

double propertyNumber(const QVariant& value) {
    bool ok = false;
    const double number = value.toDouble(&ok);
    // Infinity and NaN can convert with ok set to true, so finiteness is tested separately.
    if (!ok || !std::isfinite(number))
        throw RunTimeError(ErrorNumber::InvalidPropertyValue);
    return number;
}

} // namespace widgets
