/*
 * Supplies the bodies behind the command tests' fakes and the helpers that turn pictures, messages
 * and server calls into values a test can compare. The page's picture job notes the thread and
 * busy state it ran under, and the server connection writes down each call before it refuses it or
 * passes it on. Both leave their findings in public fields that the test reads afterwards.
 */
#include "FileCommandFakes.h"

#include "testsupport/GiveUp.h"
#include "testsupport/ImageBytes.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QThread>
#include <sstream>

modMain::PictureWork ComposedPage::WorkpictureWork() const {
    return [this](modMain::JobSteps& steps) {
        offTheWindowsThread = QThread::currentThread() != QCoreApplication::instance()->thread();
        windowBusy = !window_.Enabled();
        composing = true;
        // Until the job is cancelled, which Check then throws (or until the
        // give-up, so that a broken test ends).
        if (waitForCancel)
            testsupport::waitUntil([&steps] {
                // Cancelling leaves the wait by the exception; false keeps it going. If the
                // give-up ends it instead, the picture is returned as usual.
                steps.Check();
                return false;
            });
        return picture;
    };
}

std::string ForwardingServer::call(std::string_view method, std::span<const platform::AutomationValue> arguments) {
    std::ostringstream described;
    described << method;
    for (const auto& argument : arguments) {
        if (const auto* whole = std::get_if<int32_t>(&argument))
            described << ' ' << *whole;
        else if (const auto* text = std::get_if<std::string_view>(&argument); text && text->size() < 16)
            described << ' ' << *text;
    }
    calls.push_back(described.str());
    if (refuse && refuse(calls.back()))
        return core::errorResult("refused by the test");
    return to_->call(method, arguments);
}

std::vector<std::string> ForwardingServer::takeResizes() {
    std::vector<std::string> resizes;
    for (const std::string& made : calls) {
        std::istringstream words(made);
        // The picture's bytes are not recorded, so the numbers follow the method directly: "imh08
        // 20 900 1 30" becomes "30x20 mode 1".
        std::string method;
        int height = 0, length = 0, mode = 0, width = 0;
        if (words >> method >> height >> length >> mode >> width && method == "imh08")
            resizes.push_back(std::to_string(width) + "x" + std::to_string(height) + " mode " + std::to_string(mode));
    }
    calls.clear();
    return resizes;
}

std::vector<int> messageCodes(const ModalDialogDriver& driver) {
    std::vector<int> codes;
    for (const auto& seen : driver.seen) {
        const size_t at = seen.message.find("Error (");
        codes.push_back(at == std::string::npos ? -1 : std::stoi(seen.message.substr(at + 7)));
    }
    return codes;
}

platform::gui::Picture solidPicture(int width, int height, const QColor& colour) {
    return platform::gui::Picture(testsupport::solidImage(width, height, colour));
}

QImage copiedPicture() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data ? QImage::fromData(data->data(QStringLiteral("image/png")), "PNG") : QImage();
}

QRect nonWhitePart(const QImage& image) {
    QRect found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != QColor(Qt::white))
                found |= QRect(x, y, 1, 1);
    return found;
}
