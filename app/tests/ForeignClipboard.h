#pragma once

// Another program's clipboard for the offscreen tests: data whose bytes
// are only counted when the window's thread asks for them, and a
// transfer in the platform's place that records where it ran.

#include "core/services/Job.h"
#include "core/ui/WindowServices.h"
#include "platform/RunTimeError.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QThread>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace foreignclipboard {

// Data on the clipboard that counts every read of its bytes on the
// window's thread (the one Qt's X11 clipboard would wait on).
class CountedData : public QMimeData {
public:
    mutable int readsOnWindowThread = 0;

protected:
    QVariant retrieveData(const QString& type, QMetaType preferred) const override {
        if (QThread::currentThread() == QApplication::instance()->thread())
            ++readsOnWindowThread;
        return QMimeData::retrieveData(type, preferred);
    }
};

// Offers the picture files (type, bytes) as another program's copy; the
// clipboard owns the data.
inline CountedData& offer(std::initializer_list<std::pair<const char*, std::string>> files) {
    auto* data = new CountedData;
    for (const auto& [type, bytes] : files)
        data->setData(QString::fromLatin1(type), QByteArray::fromStdString(bytes));
    QGuiApplication::clipboard()->setMimeData(data);
    return *data;
}

// The transfer of another program's data while it is in place: it gives
// `bytes`, or, with `waitForStop`, waits until its job is stopped, or fails
// with `failure` when that is set.
class Transfer {
public:
    Transfer() {
        modMain::SetClipboardTransfer([this](const std::string& type, const std::function<bool()>& stopped) {
            {
                const std::lock_guard lock(mutex_);
                types_.push_back(type);
                onWindowThread_ += std::this_thread::get_id() == windowThread_;
            }
            if (waitForStop) {
                waiting = true;
                while (!stopped())
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                throw modMain::JobCancelled{};
            }
            if (!failure.empty())
                throw RunTimeError(ErrorNumber::InvalidPicture, failure);
            return bytes;
        });
    }
    ~Transfer() { modMain::SetClipboardTransfer({}); }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    std::string bytes;
    std::string failure;
    bool waitForStop = false;
    // Set once a transfer waits for its stop.
    std::atomic<bool> waiting = false;

    // The types asked for since the last call.
    std::vector<std::string> takeTypes() {
        const std::lock_guard lock(mutex_);
        return std::exchange(types_, {});
    }
    int onWindowThread() const {
        const std::lock_guard lock(mutex_);
        return onWindowThread_;
    }

private:
    const std::thread::id windowThread_ = std::this_thread::get_id();
    mutable std::mutex mutex_;
    std::vector<std::string> types_;
    int onWindowThread_ = 0;
};

} // namespace foreignclipboard
