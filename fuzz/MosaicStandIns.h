#pragma once

// What the mosaic model needs around it in the fuzz targets and their seed
// generators: a main window that is never busy and shows no status, and an
// image server in the same process: the one the build made, or a stand-in
// on Qt.

#include "core/services/ImageServer.h"
#include "core/services/WindowRoles.h"
#include "platform/AutomationClient.h"
#include "platform/ImageServerIdentity.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QTransform>
#include <filesystem>
#include <optional>
#include <string>

namespace fuzzing {

class NoWindow : public modMain::MainWindowBusy, public modMain::MainWindowStatus {
public:
    bool Enabled() const override { return true; }
    void SetEnabled(bool) override {}
    int16_t MousePointer() const override { return 0; }
    void SetMousePointer(int16_t) override {}
    std::string StatusText() const override { return {}; }
    void SetStatusText(const std::string&) override {}
};

// The image server the build made, loaded from the program's own folder: a
// new object for each call, as the program's connection makes one, or one
// object for all (as for the reading of a document).
class BuiltImageServer : public core::ImageServerConnection {
public:
    explicit BuiltImageServer(bool keepOneObject = false) {
        if (keepOneObject)
            kept_ = newObject();
    }
    std::string call(std::string_view method, std::span<const platform::AutomationValue> arguments) override {
        return kept_ ? kept_->call(method, arguments) : newObject().call(method, arguments);
    }

private:
    static platform::AutomationObjectRef newObject() {
        static const std::string library =
            (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "liblumexa.so").string();
        return platform::createObjectFromLibrary(library, lumexa::kClassId);
    }
    std::optional<platform::AutomationObjectRef> kept_;
};

// Reads image text with Qt (pictures of up to 16 MiB of pixels) and answers
// the calls a mosaic makes: "imh07" (any format comes back as BMP), "imh08"
// (fit into, or resize to, width x height) and "imh15" ("rotate", "flip",
// "flop"). Text that is no picture, and any other call, get an ErrorResult,
// as from the server.
class QtImageServer : public core::ImageServerConnection {
public:
    std::string call(std::string_view method, std::span<const platform::AutomationValue> arguments) override {
        const auto text = [&](size_t index) { return std::get<std::string_view>(arguments[index]); };
        const auto whole = [&](size_t index) { return std::get<int32_t>(arguments[index]); };
        const std::string bad = core::errorResult("Bad image or unsupported image format");
        if (method == "imh07") {
            const QImage image = decoded(text(3));
            return image.isNull() ? bad : bitmap(image);
        }
        if (method == "imh08") {
            const QImage image = decoded(text(2));
            if (image.isNull() || whole(0) < 1 || whole(4) < 1 || whole(0) > 4096 || whole(4) > 4096)
                return bad;
            const auto fit = whole(3) >= 10 ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio;
            return bitmap(image.scaled(whole(4), whole(0), fit));
        }
        if (method == "imh15") {
            const QImage image = decoded(text(1));
            const std::string_view operation = text(2);
            if (image.isNull())
                return bad;
            if (operation == "rotate")
                return bitmap(image.transformed(QTransform().rotate(whole(3) % 360)));
            if (operation == "flip")
                return bitmap(image.mirrored(false, true));
            if (operation == "flop")
                return bitmap(image.mirrored(true, false));
        }
        return core::errorResult("unknown call");
    }

private:
    static QImage decoded(std::string_view bytes) {
        QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
        QBuffer buffer(&data);
        QImageReader reader(&buffer);
        reader.setAllocationLimit(16);
        return reader.read();
    }
    static std::string bitmap(const QImage& image) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "BMP");
        return bytes.toStdString();
    }
};

} // namespace fuzzing
