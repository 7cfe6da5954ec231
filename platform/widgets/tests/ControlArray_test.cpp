/*
 * Tests an indexed family of child widgets: members are loaded from the lowest one, unloaded,
 * renumbered and lost with their container. The fixture places one label at index 0, and the tests
 * load more and compare the array's view (count, bounds, indexes) with the widgets' own state.
 * Unloaded members are deleted later, so a test that needs them gone sends the deferred deletions
 * itself.
 */
#include "platform/widgets/ControlArray.h"

#include "platform/RunTimeError.h"

#include "testsupport/RunTimeErrors.h"
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <gtest/gtest.h>
#include <memory>

using platform::gui::ControlArray;
using platform::gui::controlArrayIndex;

namespace {

class ControlArrayTest : public testing::Test {
protected:
    void SetUp() override {
        container = std::make_unique<QWidget>();
        auto* first = new QLabel(container.get());
        first->setGeometry(5, 6, 70, 80);
        first->setText("first");
        pic.Place(0, first);
    }

    // Declared before the array, so the array is destroyed first, while its labels still exist.
    std::unique_ptr<QWidget> container;
    // The factory copies the one setting this kind cares about.
    ControlArray<QLabel> pic{"picItem", [](QWidget* parent, const QLabel& lowest) {
                                 // Only the text is copied here; the geometry, object name and
                                 // index that the tests expect must come from the array.
                                 auto* label = new QLabel(parent);
                                 label->setText(lowest.text());
                                 return label;
                             }};
};

TEST_F(ControlArrayTest, LoadCopiesTheLowestMemberHidden) {
    QLabel& loaded = pic.Load(3);
    EXPECT_EQ(loaded.parentWidget(), container.get());
    EXPECT_EQ(loaded.geometry(), QRect(5, 6, 70, 80));
    EXPECT_TRUE(loaded.isHidden());
    EXPECT_EQ(loaded.text(), "first");
    EXPECT_EQ(loaded.objectName(), "picItem");
    EXPECT_EQ(controlArrayIndex(loaded), 3);
    EXPECT_EQ(controlArrayIndex(*container), std::nullopt);
    // Indexes may have gaps: with 0 and 3 loaded the count is 2 while the upper bound is 3.
    EXPECT_EQ(pic.Count(), 2);
    EXPECT_EQ(pic.LBound(), 0);
    EXPECT_EQ(pic.UBound(), 3);
}

TEST_F(ControlArrayTest, RefusesWhatThePlatformRefuses) {
    pic.Load(1);
    // 360 answers an index already loaded, 340 one that is not loaded, and 362 the unloading of
    // index 0, which was given by Place and not by Load.
    EXPECT_EQ(testsupport::errorNumberOf([&] { pic.Load(1); }), 360);
    EXPECT_EQ(testsupport::errorNumberOf([&] { pic(2); }), 340);
    EXPECT_EQ(testsupport::errorNumberOf([&] { pic.Unload(2); }), 340);
    EXPECT_EQ(testsupport::errorNumberOf([&] { pic.Unload(0); }), 362);
}

TEST_F(ControlArrayTest, UnloadLeavesTheContainerAtOnce) {
    QLabel& loaded = pic.Load(1);
    pic.Unload(1);
    EXPECT_FALSE(pic.IsLoaded(1));
    // Only the address is compared, so the label itself is not touched after its unloading.
    EXPECT_FALSE(container->children().contains(&loaded));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(pic.Indexes(), std::vector<int>{0});

    // A container inside a window: the member waits for its deletion in the
    // window, hidden and nameless, so that it does not leave the window.
    QWidget window;
    container->setParent(&window);
    // The pointer turns null when the label is deleted, which tells a label waiting for deletion
    // from one that is gone.
    const QPointer<QLabel> inWindow = &pic.Load(2);
    pic.Unload(2);
    ASSERT_TRUE(inWindow);
    EXPECT_FALSE(container->children().contains(inWindow.data()));
    EXPECT_EQ(inWindow->window(), &window);
    EXPECT_TRUE(inWindow->isHidden());
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("picItem")), &pic(0));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(inWindow);
    // The fixture owns the container. Left as a child of the local window, it would be deleted
    // with the window and then a second time by the fixture.
    container->setParent(nullptr);
}

TEST_F(ControlArrayTest, UnloadClosingGapNumbersTheMembersAboveOneLower) {
    QLabel& one = pic.Load(1);
    QLabel& two = pic.Load(2);
    QLabel& three = pic.Load(3);
    // Of 0, 1, 2, 3 the member 2 goes, and the label that was 3 becomes 2; the same widget stays,
    // only its number changes.
    pic.UnloadClosingGap(2);
    EXPECT_EQ(pic.Indexes(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(&pic(1), &one);
    EXPECT_EQ(&pic(2), &three);
    EXPECT_EQ(controlArrayIndex(three), 2);
    EXPECT_EQ(three.objectName(), "picItem");
    EXPECT_FALSE(container->children().contains(&two));
    EXPECT_EQ(testsupport::errorNumberOf([&] { pic.UnloadClosingGap(0); }), 362);
    EXPECT_EQ(testsupport::errorNumberOf([&] { pic.UnloadClosingGap(5); }), 340);
    // The two refused calls must leave the numbering as it was.
    EXPECT_EQ(pic.Indexes(), (std::vector<int>{0, 1, 2}));
}

TEST_F(ControlArrayTest, MembersDeletedWithTheirContainerDropOut) {
    pic.Load(1);
    // The labels die as children of the container, and the array must notice without being told;
    // with no members left, even asking for the lower bound is an error.
    container.reset();
    EXPECT_EQ(pic.Count(), 0);
    EXPECT_EQ(testsupport::errorNumberOf([&] { pic.LBound(); }), 340);
}

} // namespace
