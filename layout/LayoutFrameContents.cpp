// The content members of the layout frame: listing, adding, adopting and
// removing the controls a layout control holds.
#include "core/model/ControlError.h"
#include "layout/ControlFactory.h"
#include "layout/LayoutFrame.h"
#include "platform/RunTimeError.h"

#include <QWidget>
#include <algorithm>

namespace {

bool sameName(const QObject* control, const QString& name) {
    return control->objectName().compare(name, Qt::CaseInsensitive) == 0;
}

void refuseReservedName(const QString& name) {
    if (layout::HasReservedPrefix(name, false))
        modMain::RaiseControlError(14);
}

} // namespace

QList<QObject*> ZblayoutFrame::Contents() const {
    QList<QObject*> contained;
    for (QObject* child : children()) {
        if (layout::HasReservedPrefix(child->objectName(), true) || ownChildren_.contains(child))
            continue;
        // Unnamed objects that are no widgets are helpers (a layout, an
        // animation), not controls.
        if (child->objectName().isEmpty() && !child->isWidgetType())
            continue;
        contained.append(child);
    }
    for (const QPointer<QObject>& own : ownChildren_) {
        if (own && own->parent() == this && !layout::HasReservedPrefix(own->objectName(), true))
            contained.append(own.data());
    }
    return contained;
}

QList<QObject*> ZblayoutFrame::UserControls() const {
    QList<QObject*> listed;
    for (QObject* control : Contents()) {
        const QString name = control->objectName();
        if (name.isEmpty())
            continue;
        const bool nameTaken =
            std::any_of(listed.begin(), listed.end(), [&](const QObject* other) { return sameName(other, name); });
        if (!nameTaken)
            listed.append(control);
    }
    return listed;
}

std::string ZblayoutFrame::UserControlNames() const {
    std::string names;
    for (const QObject* control : UserControls()) {
        if (!names.empty())
            names += ' ';
        names += control->objectName().toStdString();
    }
    return names;
}

QObject* ZblayoutFrame::AddControl(const std::string& progId, const std::string& name) {
    const QString controlName = QString::fromStdString(name);
    refuseReservedName(controlName);
    EnsureInitialised();
    for (const QObject* child : children()) {
        if (sameName(child, controlName))
            throw RunTimeError(727, "There is already a control with the name '" + name + "'");
    }
    QObject* control = layout::CreateControl(progId, this);
    control->setObjectName(controlName);
    ownChildren_.append(control);
    ContentAdded();
    return control;
}

void ZblayoutFrame::AdoptControl(QObject* control) {
    if (!control)
        throw RunTimeError(ErrorNumber::ObjectVariableNotSet);
    refuseReservedName(control->objectName());
    EnsureInitialised();
    if (auto* widget = qobject_cast<QWidget*>(control)) {
        // A widget that changes parent is hidden by Qt; the control keeps the
        // visibility the host gave it.
        const bool wasHidden = widget->isHidden();
        widget->setParent(this);
        widget->setVisible(!wasHidden);
    } else {
        control->setParent(this);
    }
    ContentAdopted();
}

void ZblayoutFrame::RemoveControl(const std::string& name) {
    const QString controlName = QString::fromStdString(name);
    for (QObject* control : Contents()) {
        if (!ownChildren_.contains(control) && sameName(control, controlName))
            modMain::RaiseControlError(15);
    }
    for (auto own = ownChildren_.begin(); own != ownChildren_.end(); ++own) {
        QObject* control = own->data();
        if (!control || control->parent() != this || !sameName(control, controlName))
            continue;
        ownChildren_.erase(own);
        // Out of the control at once; deleted once control returns to the
        // event loop, so a handler of the removed control may still return.
        if (auto* widget = qobject_cast<QWidget*>(control))
            widget->hide();
        control->setParent(nullptr);
        control->deleteLater();
        return;
    }
    throw RunTimeError(730, "Control '" + name + "' not found");
}
