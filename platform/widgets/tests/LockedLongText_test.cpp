/*
 * Puts a table of texts, one after another, into a single line edit with room for six and checks
 * the answer, the shown text, the read-only state and the tooltip after each. The cases share the
 * box, so the last one also proves that a fitting text lifts the lock left before it.
 */
#include "platform/widgets/LockedLongText.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using platform::gui::showWholeOrLocked;

TEST(LockedLongTextTest, ATextOverTheBoxsRoomLocksItOnItsBeginningUntilOneThatFits) {
    QLineEdit box;
    box.setMaxLength(6);
    const QString pair = QString::fromUtf16(u"\U0001F30A"); // one character of two halves
    // Room counts UTF-16 units: "Quays" and the pair make 7, "Boat" and the pair exactly 6.
    const struct {
        QString text;
        bool whole;
        QString shown;
    } cases[] = {
        {QStringLiteral("Gulls!"), true, QStringLiteral("Gulls!")},
        {QStringLiteral("Harbour"), false, QStringLiteral("Harbou")},
        {QStringLiteral("Quays") + pair, false, QStringLiteral("Quays")}, // not half of it
        {QStringLiteral("Boat") + pair, true, QStringLiteral("Boat") + pair},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(showWholeOrLocked(box, c.text, QStringLiteral("Usual")), c.whole) << c.text.toStdString();
        EXPECT_EQ(box.text(), c.shown) << c.text.toStdString();
        EXPECT_EQ(box.isReadOnly(), !c.whole) << c.text.toStdString();
        if (c.whole)
            EXPECT_EQ(box.toolTip(), "Usual");
        else
            EXPECT_TRUE(box.toolTip().contains(QString::number(c.text.size()) + " characters")) << c.text.toStdString();
    }
}
