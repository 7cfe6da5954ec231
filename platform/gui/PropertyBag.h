#pragma once

#include "platform/RunTimeError.h"

#include <QString>
#include <QVariant>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace platform::gui {

// The persisted properties of a control: named values that a host hands to
// the control's ReadProperties and gets back from its WriteProperties. There
// is no form designer: a host's "design values" are a bag it builds in code
// (or the control's own start values), and nothing is marked as changed.
// Names compare without regard to case.
class PropertyBag {
public:
    PropertyBag() = default;
    PropertyBag(std::initializer_list<std::pair<QString, QVariant>> values);

    // The value saved under name, or fallback when the bag has none.
    QVariant ReadProperty(const QString& name, const QVariant& fallback = {}) const;
    // Saves value under name, replacing an earlier one; always stored, even
    // when it equals a default.
    void WriteProperty(const QString& name, const QVariant& value);

    bool contains(const QString& name) const;
    // Names in the order they were first written.
    std::vector<QString> names() const;

private:
    std::vector<std::pair<QString, QVariant>> values_;
};

// Reads one property: hands the saved value (or fallback) to apply. A
// property whose value apply refuses (it raises a RunTimeError) is skipped,
// so a control's ReadProperties reads its properties one after the other, in
// its fixed order, each failure ignored.
template <typename Apply>
void readProperty(const PropertyBag& bag, const char* name, const QVariant& fallback, Apply&& apply) {
    try {
        apply(bag.ReadProperty(QString::fromLatin1(name), fallback));
    } catch (const RunTimeError&) {
    }
}

// The whole number in a saved value, or an InvalidPropertyValue RunTimeError
// when it holds none that fits between low and high.
int32_t propertyWholeNumber(const QVariant& value, int32_t low, int32_t high);

} // namespace platform::gui
