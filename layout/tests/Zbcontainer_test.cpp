/*
 * Checks how the container fits itself to the frame around it, how it sizes the controls inside
 * it, and when either is held back. The fixture builds a host, a bordered frame and a container
 * that starts away from the frame's inner area, so that a snap into it shows. The first-time
 * set-up is left to the event loop, so tests call setUp() where they need it done and leave it out
 * where they check what happens before it. Geometry is compared in pixels at a fixed 15 twips a
 * pixel.
 */
#include "layout/Zbcontainer.h"

#include "platform/RunTimeError.h"
#include "platform/gui/Screen.h"
#include "testsupport/RunTimeErrors.h"

#include <QCoreApplication>
#include <QFrame>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace {

// A shown host with a bordered frame holding the container.
class ContainerTest : public testing::Test {
protected:
    void SetUp() override {
        // The scale is global, so it is set before a widget is made and put back to 0 in TearDown.
        // The host and its children go only after that, with the fixture.
        platform::gui::setTwipsPerPixel(15);
        host = std::make_unique<QWidget>();
        host->resize(600, 400);
        frame = new QFrame(host.get());
        frame->setFrameStyle(QFrame::Box | QFrame::Plain);
        frame->setLineWidth(3);
        frame->setGeometry(10, 10, 300, 200);
        container = new Zbcontainer(frame);
        container->setGeometry(20, 20, 100, 80);
        host->show();
    }
    void TearDown() override { platform::gui::setTwipsPerPixel(0); }

    QWidget* button(const char* name, QWidget* parent) {
        auto* widget = new QPushButton(parent);
        widget->setObjectName(QString::fromLatin1(name));
        widget->setGeometry(5, 5, 10, 10);
        return widget;
    }
    // Unlike gtest's SetUp, this runs only when a test calls it: it lets the pending events run,
    // and the container's own set-up with them.
    void setUp() { QCoreApplication::processEvents(); }

    std::unique_ptr<QWidget> host;
    QFrame* frame = nullptr;
    Zbcontainer* container = nullptr;
};

TEST_F(ContainerTest, ANewContainerSizesItsContentsAndIsNotElastic) {
    Zbcontainer fresh;
    EXPECT_EQ(fresh.size(), QSize(383, 317)); // 5745 by 4755 twips
    EXPECT_TRUE(fresh.ResizeContents());
    EXPECT_FALSE(fresh.Elastic());
    EXPECT_EQ(fresh.Appearance(), 1);
    EXPECT_EQ(fresh.BorderStyle(), 1);
}

TEST_F(ContainerTest, AnElasticContainerFollowsTheInnerAreaOfItsFrameAtOnce) {
    std::vector<QRect> seenAtResize;
    QObject::connect(container, &ZblayoutFrame::Resize, [&] { seenAtResize.push_back(container->geometry()); });
    setUp();
    container->setElastic(true);
    // A frame of 300 by 200 with a 3 pixel line leaves (3, 3, 294, 194).
    EXPECT_EQ(container->geometry(), frame->contentsRect());
    // Resize is raised before the move, then again by the size change.
    ASSERT_GE(seenAtResize.size(), 2u);
    EXPECT_EQ(seenAtResize.front(), QRect(20, 20, 100, 80));

    frame->resize(400, 250);
    EXPECT_EQ(container->geometry(), QRect(3, 3, 394, 244));
    // A host that resizes it sees it snap back within that size change.
    container->resize(50, 50);
    EXPECT_EQ(container->geometry(), QRect(3, 3, 394, 244));
}

TEST_F(ContainerTest, ContainedControlsCoverTheInnerAreaButATimerIsLeftAlone) {
    QWidget* first = button("cmdFirst", container);
    QWidget* second = button("cmdSecond", container);
    auto* timer = new QTimer(container);
    timer->setObjectName("tmrTick");
    setUp();
    EXPECT_EQ(first->geometry(), container->contentsRect());
    EXPECT_EQ(second->geometry(), container->contentsRect());
    EXPECT_EQ(container->contentsRect(), QRect(2, 2, 96, 76)); // sunken panel border

    container->resize(160, 90);
    EXPECT_EQ(first->geometry(), QRect(2, 2, 156, 86));
    container->setBorderStyle(0);
    EXPECT_EQ(first->geometry(), QRect(0, 0, 160, 90));
    // Nothing polls once it is set up.
    for (QTimer* own : container->findChildren<QTimer*>())
        EXPECT_TRUE(own == timer || !own->isActive()) << own->objectName().toStdString();
}

TEST_F(ContainerTest, SettingResizeContentsSizesAtOnceBeforeTheSetUp) {
    container->setResizeContents(false);
    QWidget* inside = button("cmdInside", container);
    container->setResizeContents(true);
    EXPECT_EQ(inside->geometry(), container->contentsRect());
}

TEST_F(ContainerTest, ControlsMadeByAddControlAloneAreNotSized) {
    setUp();
    auto* added = static_cast<QWidget*>(container->AddControl("VB.CommandButton", "cmdAdded"));
    added->setGeometry(5, 5, 10, 10);
    // The size change alone does not reach the added control, because so far the host has placed
    // nothing inside.
    container->resize(150, 100);
    EXPECT_EQ(added->geometry(), QRect(5, 5, 10, 10));
    // Once the host placed one, every control inside is sized.
    button("cmdPlaced", container);
    container->resize(160, 100);
    EXPECT_EQ(added->geometry(), container->contentsRect());
}

TEST_F(ContainerTest, DisabledOrMinimisedItArrangesNothingUntilThatEnds) {
    QWidget* inside = button("cmdInside", container);
    setUp();
    container->setElastic(true);
    container->setEnabled(false);
    frame->resize(200, 150);
    // While it is disabled, neither the frame's new size nor its own pulls it back to the inner
    // area, so 60 by 60 stays.
    container->resize(60, 60);
    EXPECT_EQ(container->size(), QSize(60, 60));
    container->setEnabled(true);
    EXPECT_EQ(container->geometry(), frame->contentsRect());
    EXPECT_EQ(inside->geometry(), container->contentsRect());

    host->setWindowState(Qt::WindowMinimized);
    frame->resize(260, 180);
    EXPECT_NE(container->geometry(), frame->contentsRect());
    host->setWindowState(Qt::WindowNoState);
    EXPECT_EQ(container->geometry(), frame->contentsRect());
}

TEST_F(ContainerTest, AnErrorInTheResizeHandlerDoesNotStopLaterArrangements) {
    bool fail = true;
    QObject::connect(container, &ZblayoutFrame::Resize, [&] {
        // The exchange clears the flag as it is read, so only the first Resize throws and later
        // ones pass.
        if (std::exchange(fail, false))
            throw RunTimeError(ErrorNumber::Overflow);
    });
    setUp();
    // The handler's Overflow is error 6 and reaches the caller of setElastic. A busy state left
    // behind by the throw would make the next frame resize arrange nothing.
    EXPECT_EQ(testsupport::errorNumberOf([&] { container->setElastic(true); }), 6);
    frame->resize(250, 150);
    EXPECT_EQ(container->geometry(), frame->contentsRect());
}

TEST_F(ContainerTest, PropertiesPersistWithTheirOwnDefaults) {
    container->setElastic(true);
    container->setResizeContents(false);
    platform::gui::PropertyBag bag;
    container->WriteProperties(bag);
    EXPECT_EQ(bag.names(), (std::vector<QString>{"ResizeContents", "Elastic", "Appearance", "BorderStyle", "BackColor",
                                                 "KeyPreview"}));
    Zbcontainer copy;
    copy.ReadProperties(bag);
    EXPECT_TRUE(copy.Elastic());
    EXPECT_FALSE(copy.ResizeContents());

    Zbcontainer saved;
    saved.ReadProperties({});
    // What an empty bag gives is not what a new container has: ResizeContents is false here but
    // true after construction, and Appearance is 0 instead of 1.
    EXPECT_FALSE(saved.ResizeContents());
    EXPECT_FALSE(saved.Elastic());
    EXPECT_EQ(saved.Appearance(), 0);
    EXPECT_TRUE(saved.KeyPreview());
}

} // namespace
