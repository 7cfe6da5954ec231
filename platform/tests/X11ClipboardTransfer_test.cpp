// The X11 clipboard transfer against another X client that owns the
// clipboard, on a virtual display of the test's own.
#include "platform/X11ClipboardTransfer.h"

#include "testsupport/VirtualDisplay.h"
#include "testsupport/X11ClipboardOwner.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <random>
#include <thread>

using platform::X11ClipboardTransfer;
using platform::Ending;

namespace {

using Answer = testsupport::X11ClipboardOwner::Answer;
using Owner = testsupport::X11ClipboardOwner;

// One virtual display serves the whole suite, while the tests put their own clipboard owners on
// it. If it cannot be started, display_ stays empty and each test is skipped with the text in
// why_.
class X11ClipboardTransferTest : public testing::Test {
public:
    static void SetUpTestSuite() { display_ = testsupport::VirtualDisplay::start(64, 64, why_); }
    static void TearDownTestSuite() { display_.reset(); }

    void SetUp() override {
        // Skipping here keeps the test body from running, so the body may use the display without
        // checking it.
        if (!X11ClipboardTransfer::Available())
            GTEST_SKIP() << "built without xcb";
        if (!display_)
            GTEST_SKIP() << why_;
    }

protected:
    // Dereferences display_ unchecked, relying on the skip in SetUp.
    static const std::string& display() { return display_->name(); }

    static std::string photoBytes(size_t size) {
        std::string bytes(size, '\0');
        // The fixed seed yields the same bytes for a given size on every run, so a failure can be
        // repeated.
        std::mt19937 random(7);
        std::generate(bytes.begin(), bytes.end(), [&] { return static_cast<char>(random()); });
        return bytes;
    }

private:
    static inline std::unique_ptr<testsupport::VirtualDisplay> display_;
    static inline std::string why_;
};

// For transfers that must end by themselves, through success, failure or time-out.
const auto NeverStopped = [] { return false; };

TEST_F(X11ClipboardTransferTest, TakesAnOfferWholeInOnePieceOrInMany) {
    for (const size_t size : {size_t{1000}, size_t{3} * 1024 * 1024 + 17}) {
        const std::string photo = photoBytes(size);
        Owner owner(display(), "image/png", photo, Answer::Whole);
        ASSERT_TRUE(owner.owns());
        const platform::Outcome<std::string> taken =
            X11ClipboardTransfer::Take(display(), "image/png", NeverStopped);
        ASSERT_EQ(taken.State(), Ending::Done) << taken.Reason();
        // Compared inside EXPECT_TRUE so that a mismatch prints the sizes and not megabytes of
        // binary data.
        EXPECT_TRUE(*taken == photo) << size << ": " << taken->size() << " bytes taken";
        // Rounds up, so a remainder counts as a piece: Piece + 1 bytes make 2. An offer of at most
        // Piece bytes goes out whole and counts as 0.
        const size_t pieces = size > Owner::Piece ? (size + Owner::Piece - 1) / Owner::Piece : 0;
        EXPECT_EQ(owner.piecesSent(), static_cast<int>(pieces));
    }
}

TEST_F(X11ClipboardTransferTest, RefusalsTimeOutsAndOversizedOffersFailWithTheirReason) {
    const std::string photo = photoBytes(1024 * 1024);
    {
        Owner owner(display(), "image/png", photo, Answer::Whole);
        const auto taken = X11ClipboardTransfer::Take(display(), "image/bmp", NeverStopped);
        EXPECT_EQ(taken.State(), Ending::Failed);
        EXPECT_EQ(taken.Reason(), "The clipboard holds nothing as image/bmp.");

        // The limit is one byte below the offer, 1048575 against 1048576, the smallest excess that
        // must be refused.
        const auto tooLarge = X11ClipboardTransfer::Take(display(), "image/png", NeverStopped,
                                                         X11ClipboardTransfer::DefaultAnswerWait, photo.size() - 1);
        EXPECT_EQ(tooLarge.State(), Ending::Failed);
        EXPECT_EQ(tooLarge.Reason(), "The clipboard's image/png is too large.");
    }
    // An owner that never answers, and one that stops half-way.
    for (const Answer answer : {Answer::Never, Answer::FirstPieceOnly}) {
        Owner owner(display(), "image/png", photo, answer);
        // The wait has to cover a pause between pieces as well as a missing first answer; both end
        // with the same reason.
        const auto taken =
            X11ClipboardTransfer::Take(display(), "image/png", NeverStopped, std::chrono::milliseconds(300));
        EXPECT_EQ(taken.State(), Ending::Failed);
        EXPECT_EQ(taken.Reason(), "The program that holds the clipboard did not answer within 300 ms.");
        EXPECT_FALSE(taken) << "no bytes";
    }

    const auto noDisplay = X11ClipboardTransfer::Take(":99999", "image/png", NeverStopped);
    EXPECT_EQ(noDisplay.State(), Ending::Failed);
    EXPECT_EQ(noDisplay.Reason(), "There is no connection to the display :99999.");
}

TEST_F(X11ClipboardTransferTest, ItsStopEndsATransferWaitingForTheOwner) {
    const std::string photo = photoBytes(1024 * 1024);
    for (const Answer answer : {Answer::Never, Answer::FirstPieceOnly}) {
        Owner owner(display(), "image/png", photo, answer);
        // Atomic because the stopper thread writes it while the transfer reads it on this one.
        std::atomic<bool> stop = false;
        std::thread stopper([&] {
            // The delay lets the transfer get as far as waiting for the owner before the stop
            // arrives.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            stop = true;
        });
        // Waiting far longer than the test runs: only the stop ends it.
        const auto taken = X11ClipboardTransfer::Take(
            display(), "image/png", [&] { return stop.load(); }, std::chrono::hours(1));
        // Joined before the checks and before stop leaves scope: the thread refers to stop, and
        // destroying a thread still joinable would end the program.
        stopper.join();
        // A stop is told apart from a time-out, which ends as Failed.
        EXPECT_EQ(taken.State(), Ending::Cancelled);
        EXPECT_FALSE(taken) << "no bytes";
    }
}

} // namespace
