#pragma once

#include <QLineEdit>
#include <QTest>
#include <functional>
#include <vector>

namespace testsupport {

// What a user may do to a one-line box that holds the focus, each done as
// the user does it (keys; a paste takes what the clipboard holds).
struct LineEditEdit {
    const char* name;
    std::function<void(QLineEdit&)> make;
};

inline std::vector<LineEditEdit> userEditsOfALineEdit() {
    return {
        {"nothing", [](QLineEdit&) {}},
        {"a letter typed at its end",
         [](QLineEdit& box) {
             box.end(false);
             QTest::keyClicks(&box, "x");
         }},
        {"Backspace at its end",
         [](QLineEdit& box) {
             box.end(false);
             QTest::keyClick(&box, Qt::Key_Backspace);
         }},
        {"all of it selected and deleted",
         [](QLineEdit& box) {
             QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClick(&box, Qt::Key_Delete);
         }},
        {"cut", [](QLineEdit& box) { QTest::keyClick(&box, Qt::Key_X, Qt::ControlModifier); }},
        {"a paste", [](QLineEdit& box) { QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier); }},
    };
}

} // namespace testsupport
