/*
 * Places three picture boxes with images of different formats in one scroll panel and checks that
 * layout and scrolling leave their sizes alone.
 */
#include "imaging/picturebox/tests/PictureBoxFixture.h"
#include "layout/ZbscrollPanel.h"
#include "platform/widgets/TwipsGeometry.h"
#include "testsupport/ImageBytes.h"

#include <QScrollBar>
#include <vector>

// The Portfolio page's picture boxes side by side in its scroll panel.
using pictureboxtest::PictureBoxTest;

TEST_F(PictureBoxTest, PicturesInAScrollPanelKeepTheirOwnSizeAndScroll) {
    auto* panel = new ZbscrollPanel(host.get());
    panel->ReadProperties({});
    panel->setGeometry(200, 0, 200, 200);
    panel->show();
    const char* formats[] = {"PNG", "BMP", "JPG"};
    std::vector<ZbpictureBox*> boxes;
    for (int i = 0; i < 3; ++i) {
        auto* item = new ZbpictureBox(panel, core::ImageServer(server));
        item->setObjectName(QStringLiteral("pic%1").arg(i));
        item->setShowCaption(true);
        item->setCaption("Item " + std::to_string(i));
        item->setImage(testsupport::imageBytes(formats[i], 40, 20, Qt::red));
        // At 15 twips a pixel, 2250 twips are 150 pixels: the boxes start at 0, 150 and 300, and
        // the last ends far beyond the panel's 200.
        platform::gui::moveTwips(*item, 2250.0 * i, 0);
        item->show();
        boxes.push_back(item);
    }
    panel->Reset();
    const QSize laidOut = boxes[0]->size();
    for (ZbpictureBox* item : boxes)
        EXPECT_EQ(item->size(), laidOut);
    auto* bar = panel->findChild<QScrollBar*>("Zb_HScroll1");
    // isHidden asks about the bar's own state, whether or not its parents are on screen.
    ASSERT_FALSE(bar->isHidden()) << "three 140-pixel pictures side by side overflow 200 pixels";
    bar->setValue(bar->maximum());
    // Unscrolled, the third box starts at 300, so a right edge below 200 shows that the bar moved
    // it.
    EXPECT_LT(boxes[2]->x() + boxes[2]->width(), 200);
    EXPECT_EQ(boxes[2]->size(), laidOut) << "scrolling only moves them";

    boxes[1]->setBlobType(31);
    EXPECT_EQ(testsupport::decodedImage(boxes[1]->Image().bytes()).pixel(0, 0), qRgb(255, 0, 0));
}
