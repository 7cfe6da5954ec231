// What a modal window's showing and hiding sends the controls of the windows
// it blocks, through the program's application.
#include "platform/widgets/GuardedApplication.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <map>

namespace {

// Counts the blocking events each watched control receives.
class BlockingCounter : public QObject {
public:
    void watch(QWidget& control) { control.installEventFilter(this); }
    int of(QObject* control) const {
        const auto found = counts_.find(control);
        return found == counts_.end() ? 0 : found->second;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked)
            ++counts_[watched];
        return false;
    }

private:
    std::map<QObject*, int> counts_;
};

} // namespace

// A page holds thousands of hidden controls (a portfolio's items out of
// view); each modal dialog's showing and hiding walked all of them and
// everything inside them. The shown ones are still told.
TEST(ModalBlocking, PassesByHiddenControlsAndTellsTheShownOnes) {
    ASSERT_NE(platform::widgets::GuardedApplication::instance(), nullptr);
    QWidget window;
    auto* shown = new QWidget(&window);
    auto* insideShown = new QWidget(shown);
    auto* hidden = new QWidget(&window);
    auto* insideHidden = new QWidget(hidden);
    hidden->hide();
    window.show();
    BlockingCounter counter;
    for (QWidget* control : {shown, insideShown, hidden, insideHidden})
        counter.watch(*control);

    QDialog dialog(&window);
    dialog.setModal(true);
    dialog.show();
    QCoreApplication::processEvents();
    dialog.hide();
    QCoreApplication::processEvents();

    EXPECT_EQ(counter.of(shown), 2);
    EXPECT_EQ(counter.of(insideShown), 2);
    EXPECT_EQ(counter.of(hidden), 0);
    EXPECT_EQ(counter.of(insideHidden), 0);
}
