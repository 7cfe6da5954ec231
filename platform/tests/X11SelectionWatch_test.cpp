// The selection watch against other X clients that own the clipboard or
// the primary selection, on a virtual display of the test's own.
#include "platform/X11SelectionWatch.h"

#include "testsupport/VirtualDisplay.h"
#include "testsupport/X11ClipboardOwner.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

using platform::X11Selection;
using platform::X11SelectionWatch;
using State = X11SelectionWatch::State;
using Answer = testsupport::X11ClipboardOwner::Answer;
using Owner = testsupport::X11ClipboardOwner;

namespace {

// One display serves the whole suite, so anything left owning a selection would be met by the next
// test. The tests therefore keep their watches and owners as locals, which are gone when the test
// body ends.
class X11SelectionWatchTest : public testing::Test {
public:
    static void SetUpTestSuite() { display_ = testsupport::VirtualDisplay::start(64, 64, why_); }
    static void TearDownTestSuite() { display_.reset(); }

    // A skip here keeps the test body from running, so display() is never called on a null
    // display_.
    void SetUp() override {
        if (!X11SelectionWatch::Available())
            GTEST_SKIP() << "built without xcb";
        if (!display_)
            GTEST_SKIP() << why_;
    }

protected:
    static const std::string& display() { return display_->name(); }

    // The watch's offer once it is in the state, telling of each change;
    // nothing when it never gets there (a give-up that only ends a broken
    // test).
    static std::optional<X11SelectionWatch::Offer> awaitState(const X11SelectionWatch& watch, X11Selection selection,
                                                              State state) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (std::chrono::steady_clock::now() < giveUp) {
            // One snapshot is both tested and returned, so the types handed back belong to the
            // state that was seen. Asking the watch a second time could already tell of a later
            // change.
            X11SelectionWatch::Offer offer = watch.Last(selection);
            if (offer.state == state)
                return offer;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return std::nullopt;
    }

    static bool contains(const std::vector<std::string>& types, const std::string& type) {
        return std::find(types.begin(), types.end(), type) != types.end();
    }

private:
    static inline std::unique_ptr<testsupport::VirtualDisplay> display_;
    static inline std::string why_;
};

TEST_F(X11SelectionWatchTest, LearnsEachNewOwnersTypesAndTellsOfEachChange) {
    // Atomic, so the count holds whichever thread the watch calls back from, and declared before
    // the watch, so it outlives the callback that refers to it.
    std::atomic<int> changes = 0;
    const X11SelectionWatch watch(display(), [&] { ++changes; });
    ASSERT_TRUE(watch.Watching());
    // Both selections must be seen without an owner first, so that the later changes start from a
    // known state.
    EXPECT_TRUE(awaitState(watch, X11Selection::Clipboard, State::NoOwner));
    EXPECT_TRUE(awaitState(watch, X11Selection::Primary, State::NoOwner));
    {
        // The enclosing block sets this owner's lifetime: its end destroys both owners, which is
        // what the NoOwner checks after it wait for.
        const Owner copied(display(), "image/png", "png bytes");
        ASSERT_TRUE(copied.owns());
        const auto offer = awaitState(watch, X11Selection::Clipboard, State::Answered);
        ASSERT_TRUE(offer);
        EXPECT_TRUE(contains(offer->types, "image/png"));
        EXPECT_TRUE(offer->Offers("image/"));
        EXPECT_FALSE(offer->Offers("text/"));
        // The other selection is another owner's.
        EXPECT_EQ(watch.Last(X11Selection::Primary).state, State::NoOwner);

        // The answer is spelled out only to reach the selection argument behind it. The
        // clipboard's owner is still alive here, so the two selections are held at the same time.
        const Owner selected(display(), "UTF8_STRING", "words", Answer::Whole, X11Selection::Primary);
        const auto text = awaitState(watch, X11Selection::Primary, State::Answered);
        ASSERT_TRUE(text);
        EXPECT_TRUE(contains(text->types, "UTF8_STRING"));
        // Asked once for each owner, for its types alone.
        EXPECT_EQ(copied.askedInto(), std::vector<std::string>{"TESSELO_OFFER_CLIPBOARD"});
        // The whole list is compared, so a second request to the same owner would fail the test as
        // surely as a wrong name.
        EXPECT_EQ(selected.askedInto(), std::vector<std::string>{"TESSELO_OFFER_PRIMARY"});
    }
    // The owners went.
    EXPECT_TRUE(awaitState(watch, X11Selection::Clipboard, State::NoOwner));
    EXPECT_TRUE(awaitState(watch, X11Selection::Primary, State::NoOwner));
    // Two selections each gained an owner and lost it again, which makes 2 x 2 = 4 changes. It is
    // a lower bound, so calls for states in between do no harm.
    EXPECT_GE(changes.load(), 4);
}

TEST_F(X11SelectionWatchTest, AnOwnerThatNeverAnswersIsAskedUntilTheWaitEndsThenSilent) {
    // An hour outlasts the one-minute limits of this test, so this watch cannot run out of waiting
    // while the test looks at it. The 100 ms of the other one are soon over.
    const X11SelectionWatch patient(display(), {}, std::chrono::hours(1));
    const X11SelectionWatch brief(display(), {}, std::chrono::milliseconds(100));
    const Owner silent(display(), "image/png", "png bytes", Answer::Silent);
    ASSERT_TRUE(silent.owns());
    // Its answer still awaited: nothing is known of its types.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    // Two requests are expected, one from each watch. Without this wait the patient watch might
    // not have noticed the owner yet, and its state would not be Asking.
    while (silent.askedInto().size() < 2 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const X11SelectionWatch::Offer asking = patient.Last(X11Selection::Clipboard);
    EXPECT_EQ(asking.state, State::Asking);
    EXPECT_TRUE(asking.types.empty());
    EXPECT_FALSE(asking.Offers("image/"));

    const auto given = awaitState(brief, X11Selection::Clipboard, State::Silent);
    ASSERT_TRUE(given);
    EXPECT_FALSE(given->Offers("image/"));
    // A new owner is asked again.
    const Owner answering(display(), "image/png", "png bytes");
    // The silent owner is still in scope and loses the clipboard to the new one. The brief watch
    // has to leave Silent, and the patient one has to take the new answer without waiting out its
    // hour.
    EXPECT_TRUE(awaitState(brief, X11Selection::Clipboard, State::Answered));
    EXPECT_TRUE(awaitState(patient, X11Selection::Clipboard, State::Answered));
}

TEST_F(X11SelectionWatchTest, WithoutADisplayNothingIsWatched) {
    // Construction must get through without a server to connect to; the failure shows in
    // Watching() and in the state of each selection.
    const X11SelectionWatch watch(":99999", {});
    EXPECT_FALSE(watch.Watching());
    EXPECT_EQ(watch.Last(X11Selection::Clipboard).state, State::Unwatched);
}

} // namespace
