// The X11 clipboard transfer against another X client that owns the
// clipboard, on a virtual display of the test's own.
#include "platform/X11ClipboardTransfer.h"

#include "testsupport/VirtualDisplay.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <poll.h>
#include <random>
#include <thread>

using platform::X11ClipboardTransfer;
using Outcome = X11ClipboardTransfer::Outcome;

namespace {

// How the owner answers a request.
enum class Answer {
    // The whole offer, in pieces when it is larger than one.
    Whole,
    // Nothing at all.
    Never,
    // The first piece of a transfer in pieces, then nothing more.
    FirstPieceOnly,
};

xcb_atom_t atom(xcb_connection_t* display, const std::string& name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(display, xcb_intern_atom(display, 0, static_cast<uint16_t>(name.size()), name.c_str()),
                              nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return found;
}

// Another program that copied bytes as one type: it owns the clipboard on
// its own connection and answers requests on a thread of its own.
class ClipboardOwner {
public:
    static constexpr size_t Piece = 64 * 1024;

    ClipboardOwner(const std::string& display, const std::string& type, std::string offered, Answer answer)
        : offered_(std::move(offered)), answer_(answer) {
        x_ = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(x_))
            return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x_)).data;
        own_ = xcb_generate_id(x_);
        xcb_create_window(x_, XCB_COPY_FROM_PARENT, own_, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        clipboard_ = atom(x_, "CLIPBOARD");
        type_ = atom(x_, type);
        incr_ = atom(x_, "INCR");
        xcb_set_selection_owner(x_, own_, clipboard_, XCB_CURRENT_TIME);
        xcb_get_selection_owner_reply_t* owner =
            xcb_get_selection_owner_reply(x_, xcb_get_selection_owner(x_, clipboard_), nullptr);
        owns_ = owner && owner->owner == own_;
        std::free(owner);
        thread_ = std::thread([this] { serve(); });
    }
    ~ClipboardOwner() {
        quit_ = true;
        if (thread_.joinable())
            thread_.join();
        xcb_disconnect(x_);
    }

    bool owns() const { return owns_; }
    // Pieces sent of transfers in pieces (the empty last one aside).
    int piecesSent() const { return pieces_; }

private:
    void serve() {
        const pollfd readable{xcb_get_file_descriptor(x_), POLLIN, 0};
        while (!quit_ && !xcb_connection_has_error(x_)) {
            pollfd ready = readable;
            poll(&ready, 1, 10);
            while (xcb_generic_event_t* event = xcb_poll_for_event(x_)) {
                const uint8_t kind = event->response_type & 0x7F;
                if (kind == XCB_SELECTION_REQUEST)
                    requested(*reinterpret_cast<xcb_selection_request_event_t*>(event));
                else if (kind == XCB_PROPERTY_NOTIFY)
                    taken(*reinterpret_cast<xcb_property_notify_event_t*>(event));
                std::free(event);
            }
            xcb_flush(x_);
        }
    }

    void requested(const xcb_selection_request_event_t& request) {
        if (answer_ == Answer::Never)
            return;
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = request.property;
        if (request.target != type_) {
            notify.property = XCB_ATOM_NONE;
        } else if (offered_.size() <= Piece) {
            xcb_change_property(x_, XCB_PROP_MODE_REPLACE, request.requestor, request.property, type_, 8,
                                static_cast<uint32_t>(offered_.size()), offered_.data());
        } else {
            const uint32_t watch = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(x_, request.requestor, XCB_CW_EVENT_MASK, &watch);
            const auto size = static_cast<uint32_t>(offered_.size());
            xcb_change_property(x_, XCB_PROP_MODE_REPLACE, request.requestor, request.property, incr_, 32, 1, &size);
            requestor_ = request.requestor;
            property_ = request.property;
            sent_ = 0;
        }
        xcb_send_event(x_, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
    }

    // The requestor took the last piece: the next, or the empty one that
    // ends the transfer.
    void taken(const xcb_property_notify_event_t& notify) {
        if (notify.window != requestor_ || notify.atom != property_ || notify.state != XCB_PROPERTY_DELETE)
            return;
        if (answer_ == Answer::FirstPieceOnly && pieces_ == 1)
            return;
        const size_t length = std::min(Piece, offered_.size() - sent_);
        xcb_change_property(x_, XCB_PROP_MODE_REPLACE, requestor_, property_, type_, 8,
                            static_cast<uint32_t>(length), offered_.data() + sent_);
        sent_ += length;
        if (length > 0)
            ++pieces_;
        else
            requestor_ = 0;
    }

    std::string offered_;
    Answer answer_;
    xcb_connection_t* x_ = nullptr;
    xcb_window_t own_ = 0;
    xcb_atom_t clipboard_ = 0, type_ = 0, incr_ = 0;
    bool owns_ = false;
    std::thread thread_;
    std::atomic<bool> quit_ = false;
    // The transfer in pieces under way (the serving thread's).
    xcb_window_t requestor_ = 0;
    xcb_atom_t property_ = 0;
    size_t sent_ = 0;
    std::atomic<int> pieces_ = 0;
};

class X11ClipboardTransferTest : public testing::Test {
public:
    static void SetUpTestSuite() { display_ = testsupport::VirtualDisplay::start(64, 64, why_); }
    static void TearDownTestSuite() { display_.reset(); }

    void SetUp() override {
        if (!X11ClipboardTransfer::Available())
            GTEST_SKIP() << "built without xcb";
        if (!display_)
            GTEST_SKIP() << why_;
    }

protected:
    static const std::string& display() { return display_->name(); }

    static std::string photoBytes(size_t size) {
        std::string bytes(size, '\0');
        std::mt19937 random(7);
        std::generate(bytes.begin(), bytes.end(), [&] { return static_cast<char>(random()); });
        return bytes;
    }

private:
    static inline std::unique_ptr<testsupport::VirtualDisplay> display_;
    static inline std::string why_;
};

const auto NeverStopped = [] { return false; };

TEST_F(X11ClipboardTransferTest, TakesAnOfferWholeInOnePieceOrInMany) {
    for (const size_t size : {size_t{1000}, size_t{3} * 1024 * 1024 + 17}) {
        const std::string photo = photoBytes(size);
        ClipboardOwner owner(display(), "image/png", photo, Answer::Whole);
        ASSERT_TRUE(owner.owns());
        const X11ClipboardTransfer::Result taken = X11ClipboardTransfer::Take(display(), "image/png", NeverStopped);
        EXPECT_EQ(taken.outcome, Outcome::Done) << taken.failure;
        EXPECT_TRUE(taken.bytes == photo) << size << ": " << taken.bytes.size() << " bytes taken";
        EXPECT_EQ(owner.piecesSent(), size > ClipboardOwner::Piece ? int((size + ClipboardOwner::Piece - 1) / ClipboardOwner::Piece) : 0);
    }
}

TEST_F(X11ClipboardTransferTest, RefusalsTimeOutsAndOversizedOffersFailWithTheirReason) {
    const std::string photo = photoBytes(1024 * 1024);
    {
        ClipboardOwner owner(display(), "image/png", photo, Answer::Whole);
        const auto taken = X11ClipboardTransfer::Take(display(), "image/bmp", NeverStopped);
        EXPECT_EQ(taken.outcome, Outcome::Failed);
        EXPECT_EQ(taken.failure, "The clipboard holds nothing as image/bmp.");

        const auto tooLarge = X11ClipboardTransfer::Take(display(), "image/png", NeverStopped,
                                                         X11ClipboardTransfer::DefaultAnswerWait, photo.size() - 1);
        EXPECT_EQ(tooLarge.outcome, Outcome::Failed);
        EXPECT_EQ(tooLarge.failure, "The clipboard's image/png is too large.");
    }
    // An owner that never answers, and one that stops half-way.
    for (const Answer answer : {Answer::Never, Answer::FirstPieceOnly}) {
        ClipboardOwner owner(display(), "image/png", photo, answer);
        const auto taken =
            X11ClipboardTransfer::Take(display(), "image/png", NeverStopped, std::chrono::milliseconds(300));
        EXPECT_EQ(taken.outcome, Outcome::Failed);
        EXPECT_EQ(taken.failure, "The program that holds the clipboard did not answer within 300 ms.");
        EXPECT_TRUE(taken.bytes.empty());
    }

    const auto noDisplay = X11ClipboardTransfer::Take(":99999", "image/png", NeverStopped);
    EXPECT_EQ(noDisplay.outcome, Outcome::Failed);
    EXPECT_EQ(noDisplay.failure, "There is no connection to the display :99999.");
}

TEST_F(X11ClipboardTransferTest, ItsStopEndsATransferWaitingForTheOwner) {
    const std::string photo = photoBytes(1024 * 1024);
    for (const Answer answer : {Answer::Never, Answer::FirstPieceOnly}) {
        ClipboardOwner owner(display(), "image/png", photo, answer);
        std::atomic<bool> stop = false;
        std::thread stopper([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            stop = true;
        });
        // Waiting far longer than the test runs: only the stop ends it.
        const auto taken = X11ClipboardTransfer::Take(
            display(), "image/png", [&] { return stop.load(); }, std::chrono::hours(1));
        stopper.join();
        EXPECT_EQ(taken.outcome, Outcome::Stopped);
        EXPECT_TRUE(taken.bytes.empty());
    }
}

} // namespace
