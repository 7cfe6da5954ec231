/*
 * Keeps a member's index as a dynamic property on the control itself, so it can be read back
 * without knowing the array, and throws the errors the ControlArray template raises.
 */
#include "platform/widgets/ControlArray.h"

#include "platform/RunTimeError.h"

#include <QVariant>

namespace platform::gui {

namespace {
constexpr const char* IndexProperty = "ControlArrayIndex";
}

std::optional<int> controlArrayIndex(const QObject& control) {
    const QVariant index = control.property(IndexProperty);
    // An unset property reads as an invalid QVariant, which tells "no index" from index 0.
    if (!index.isValid())
        return std::nullopt;
    return index.toInt();
}

namespace detail {

void makeMember(QWidget& widget, const QString& name, int index) {
    widget.setObjectName(name);
    widget.setProperty(IndexProperty, index);
}

void raiseNoSuchMember(int index) {
    throw RunTimeError(340, "Control array element '" + std::to_string(index) + "' doesn't exist");
}

void raiseAlreadyLoaded() { throw RunTimeError(360, "Object already loaded"); }

void raiseUnloadOfPlacedMember() { throw RunTimeError(362, "Can't unload controls created at design time"); }

} // namespace detail

} // namespace platform::gui
