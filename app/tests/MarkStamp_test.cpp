// The mark stamped on a picture as a step of a job (Copy, Export, Print):
// each of its steps reads the job's stop, so that Escape ends the step it
// comes in and nothing after it runs.
#include "app/MarkStamp.h"

#include "core/services/tests/StoppableSteps.h"
#include "platform/RunTimeError.h"
#include "testsupport/BuiltImageServer.h"
#include "testsupport/ImageBytes.h"
#include "testsupport/StoppableImageServer.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Hands every call on, recording its method, and sets the job's stop as
// a call to `stopAfter` answers: the stop comes between that call and the
// work's next step.
class StopsAfterCall final : public core::ImageServerConnection {
public:
    struct Record {
        std::mutex lock;
        std::vector<std::string> methods;
    };

    StopsAfterCall(std::shared_ptr<core::ImageServerConnection> next, std::string stopAfter, std::atomic<bool>& stop,
                   std::shared_ptr<Record> record)
        : next_(std::move(next)), stopAfter_(std::move(stopAfter)), stop_(stop), record_(std::move(record)) {}

    std::string call(std::string_view method, std::span<const platform::AutomationValue> arguments) override {
        called(method);
        std::string result = next_->call(method, arguments);
        answered(method);
        return result;
    }
    core::ImageBytes callForBytes(std::string_view method,
                                  std::span<const platform::AutomationValue> arguments) override {
        called(method);
        core::ImageBytes result = next_->callForBytes(method, arguments);
        answered(method);
        return result;
    }
    std::shared_ptr<core::ImageServerConnection> watching(const std::atomic<bool>& stop) const override {
        std::shared_ptr<core::ImageServerConnection> watched = next_->watching(stop);
        return std::make_shared<StopsAfterCall>(watched ? watched : next_, stopAfter_, stop_, record_);
    }

private:
    void called(std::string_view method) {
        const std::lock_guard hold(record_->lock);
        record_->methods.emplace_back(method);
    }
    void answered(std::string_view method) {
        if (method == stopAfter_)
            stop_ = true;
    }

    std::shared_ptr<core::ImageServerConnection> next_;
    std::string stopAfter_;
    std::atomic<bool>& stop_;
    std::shared_ptr<Record> record_;
};

class MarkStampTest : public testing::Test {
public:
    static void SetUpTestSuite() { testsupport::registerBuiltImageServer(); }
};

} // namespace

// Stopped before the picture's file is made, while the server stamps the
// mark (the call held until the stop comes), or once the server handed the
// stamped bitmap out (read back a band of rows at a time): the stamp ends
// there, and no later step calls the server.
TEST_F(MarkStampTest, EachStepOfTheStampReadsTheJobsStop) {
    const platform::gui::Picture picture(testsupport::solidImage(300, 200, QColor(20, 90, 160)));
    const MarkPictures marks = MarkPictures::ProgramMarks();
    const struct {
        const char* when;
        bool stopFirst;
        const char* heldIn;    // the call that waits for the stop
        const char* stopAfter; // the call whose answer sets the stop
        std::vector<std::string> called;
    } cases[] = {
        {"before the picture's file is made", true, "", "", {}},
        {"while the server stamps", false, "imh04", "", {"imh10", "imh04"}},
        {"once the stamped bitmap is handed out", false, "", "imh07", {"imh10", "imh04", "imh07"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        std::atomic<bool> stop = c.stopFirst;
        auto held = std::make_shared<testsupport::StoppableImageServer>(std::make_shared<core::LumexaConnection>());
        held->stopIn(c.heldIn);
        auto record = std::make_shared<StopsAfterCall::Record>();
        const core::ImageServer server(std::make_shared<StopsAfterCall>(held, c.stopAfter, stop, record));
        bool ended = false;
        std::thread worker([&] {
            StoppableSteps steps(stop);
            try {
                MarkStamp(steps, picture, marks, server);
            } catch (const modMain::JobCancelled&) {
                ended = true;
            } catch (const RunTimeError&) {
                ended = stop; // a server call stopped part-way, which a job's runner takes as its cancel
            }
        });
        if (*c.heldIn) {
            // Until the call waits for its stop (or a generous time has
            // passed, so that a broken test ends).
            for (int i = 0; i < 12000 && !held->waitingNow(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            stop = true;
        }
        worker.join();
        EXPECT_TRUE(ended);
        EXPECT_EQ(record->methods, c.called);
    }
}
