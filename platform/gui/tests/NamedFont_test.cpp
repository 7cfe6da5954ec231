/*
 * Checks that a family missing from the system is replaced by the interface family while the asked
 * size and weight stay.
 */
#include "platform/gui/NamedFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <gtest/gtest.h>

using namespace platform::gui;

TEST(NamedFont, AFormsFontThatIsNotInstalledIsTheInterfaceFamily) {
    useInterfaceFamily();
    ASSERT_TRUE(QFontDatabase::hasFamily(QString::fromLatin1(InterfaceFamily)))
        << InterfaceFamily << " is not installed: run scripts/install-deps.sh";
    for (const char* family : {"Tahoma", "MS Sans Serif"}) {
        if (QFontDatabase::hasFamily(QString::fromLatin1(family)))
            continue; // the real one serves
        const QFont font = namedFont(family, 8.25, true);
        // QFontInfo tells the family Qt really uses, whereas the QFont would answer with the name
        // it was asked for.
        EXPECT_EQ(QFontInfo(font).family().toStdString(), InterfaceFamily) << family;
        EXPECT_EQ(font.pointSizeF(), 8.25);
        EXPECT_TRUE(font.bold());
    }
}
