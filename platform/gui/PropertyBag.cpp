/*
 * Keeps named values in a vector in first-written order and finds them by a linear, case-blind
 * search. The constructor and later writes go through the same function, so a name is held once
 * whatever its case, and a repeated name in the initializer list ends with its last value.
 */
#include "platform/gui/PropertyBag.h"

#include "platform/RunTimeError.h"

#include <algorithm>
#include <cmath>

namespace platform::gui {

PropertyBag::PropertyBag(std::initializer_list<std::pair<QString, QVariant>> values) {
    for (const auto& [name, value] : values)
        WriteProperty(name, value);
}

QVariant PropertyBag::ReadProperty(const QString& name, const QVariant& fallback) const {
    const auto found = std::find_if(values_.begin(), values_.end(), [&](const auto& entry) {
        return entry.first.compare(name, Qt::CaseInsensitive) == 0;
    });
    return found == values_.end() ? fallback : found->second;
}

void PropertyBag::WriteProperty(const QString& name, const QVariant& value) {
    for (auto& entry : values_) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0) {
            // The entry keeps its place and its first spelling; only the value changes.
            entry.second = value;
            return;
        }
    }
    values_.emplace_back(name, value);
}

bool PropertyBag::contains(const QString& name) const {
    return std::any_of(values_.begin(), values_.end(),
                       [&](const auto& entry) { return entry.first.compare(name, Qt::CaseInsensitive) == 0; });
}

std::vector<QString> PropertyBag::names() const {
    std::vector<QString> result;
    for (const auto& entry : values_)
        result.push_back(entry.first);
    return result;
}

int32_t propertyWholeNumber(const QVariant& value, int32_t low, int32_t high) {
    bool ok = false;
    const double number = value.toDouble(&ok);
    const double whole = std::nearbyint(number);
    // Written as a negated in-range test so that NaN, which fails both comparisons, is refused
    // too. It must precede the cast, which is undefined for a double outside int32_t.
    if (!ok || !(whole >= low && whole <= high))
        throw RunTimeError(ErrorNumber::InvalidPropertyValue);
    return static_cast<int32_t>(whole);
}

} // namespace platform::gui
