/*
 * Keeps three checked settings and turns a request to show or hide the form into one blocking call
 * to transition::Play. The setters check a value before they assign it, so RunTransition can build
 * the animation flags from the fields without raising. ReadProperties goes through the same
 * setters, so loaded values meet the same checks.
 */
#include "widgets/Zbtransition.h"

#include "platform/RunTimeError.h"
#include "widgets/ZbtransitionFrames.h"
#include "widgets/ZbtransitionPlayer.h"

#include <QPointer>
#include <limits>

Zbtransition::Zbtransition(QWidget* parent, std::shared_ptr<transition::AnimationClock> clock)
    : ZbformFXControl(QStringLiteral("TR"), parent), clock_(clock ? std::move(clock) : transition::realTimeClock()) {}

void Zbtransition::setTransition(int32_t value) {
    transition::TransitionFlag(value); // raises 380 outside the table
    transition_ = value;
}

void Zbtransition::setDirection(int32_t value) {
    transition::DirectionFlag(value);
    direction_ = value;
}

void Zbtransition::setTime(int32_t value) {
    if (value < 0)
        throw RunTimeError(ErrorNumber::InvalidPropertyValue);
    time_ = value;
}

void Zbtransition::HideForm() { RunTransition(false); }

void Zbtransition::ShowForm() { RunTransition(true); }

void Zbtransition::RunTransition(bool show) {
    // The form (and this control with it) may be closed while the
    // animation runs.
    QPointer<QWidget> form = Form();
    if (!form)
        return;
    const std::shared_ptr<transition::AnimationClock> clock = clock_; // outlives this control if need be
    transition::Play(form, transition::AnimationFlags(show, transition_, direction_), time_, *clock);
    // Play handles events while it waits, so the form is tested again: if it was destroyed
    // meanwhile, this control may be gone too and no member may be touched.
    if (!show || !form)
        return;
    // The search is recursive, so controls nested in containers are repainted too; update only
    // queues the repaint.
    for (QWidget* control : form->findChildren<QWidget*>())
        control->update();
}

void Zbtransition::ReadProperties(const platform::gui::PropertyBag& bag) {
    using platform::gui::propertyWholeNumber;
    using platform::gui::readProperty;
    constexpr int32_t most = std::numeric_limits<int32_t>::max();
    readProperty(bag, "Transition", 0, [&](const QVariant& v) { setTransition(propertyWholeNumber(v, 0, 2)); });
    // The limits 0 to 8 are the ones DirectionFlag accepts.
    readProperty(bag, "Direction", 0, [&](const QVariant& v) { setDirection(propertyWholeNumber(v, 0, 8)); });
    readProperty(bag, "Time", 200, [&](const QVariant& v) { setTime(propertyWholeNumber(v, 0, most)); });
}

void Zbtransition::WriteProperties(platform::gui::PropertyBag& bag) const {
    bag.WriteProperty(QStringLiteral("Transition"), transition_);
    bag.WriteProperty(QStringLiteral("Direction"), direction_);
    bag.WriteProperty(QStringLiteral("Time"), time_);
}
