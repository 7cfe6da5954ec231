#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace modMain {

// Whether an event of this type is the user's input (a click, a key, the
// wheel, a drop, a close): what a window that waits on work keeps out.
bool IsUserInput(QEvent::Type type);

// Keeps the user's input out while it lives, as disabling would, without
// walking the controls one by one (thousands of them cost a stretch of
// their own, and disabling walks them again to enable them). Its scope is
// a widget and everything inside it, or with none every window. A close
// made by code (a dialog ending itself) is not the user's and passes.
class InputShield : public QObject {
public:
    explicit InputShield(QWidget* scope = nullptr);
    ~InputShield() override;
    InputShield(const InputShield&) = delete;
    InputShield& operator=(const InputShield&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool inScope(QObject* watched) const;

    QPointer<QWidget> scope_;
    bool scoped_;
};

} // namespace modMain
