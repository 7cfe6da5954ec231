/*
 * Checks the services pages use around the window: choosing a watermark, reading the clipboard,
 * asking the screen's colour depth, opening the wallpaper dialog and painting a client area. The
 * clipboard tests put data on the application's own clipboard, except for one that serves a file
 * from a separate owner on a virtual X11 display. The clipboard, the screen metrics and the twips
 * per pixel are shared by the whole process, so the tests that set them put them back at their
 * end.
 */
#include "core/ui/WindowServices.h"

#include "core/ui/tests/FakeMainWindow.h"
#include "platform/RunTimeError.h"
#include "platform/gui/Screen.h"
#include "testsupport/RunTimeErrors.h"
#include "testsupport/VirtualDisplay.h"
#include "testsupport/X11ClipboardOwner.h"
#include "platform/X11ClipboardTransfer.h"
#include "core/services/Job.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

using platform::gui::Picture;

// The sizes sit on both sides of each limit: 199 is still small and 200 is not, 499 is not yet
// large and 500 is. 100x200 and 500x1 show that either side can be the one that decides.
TEST(WindowServices, WatermarkKeyByTheLongerSide) {
    const struct {
        int16_t width, height;
        const char* key;
    } cases[] = {
        {199, 100, "SmallMark"}, {100, 200, "Mark"}, {499, 499, "Mark"}, {500, 1, "LargeMark"}, {0, 0, "SmallMark"}};
    for (const auto& c : cases)
        EXPECT_EQ(modMain::WatermarkKey(c.width, c.height), c.key) << c.width << "x" << c.height;
}

TEST(WindowServices, OnlyWidgetsArePositionable) {
    QTimer timer;
    QWidget widget;
    EXPECT_FALSE(modMain::IsPositionable(&timer));
    // A null object is answered with false and must not be dereferenced.
    EXPECT_FALSE(modMain::IsPositionable(nullptr));
    EXPECT_TRUE(modMain::IsPositionable(&widget));
}

TEST(WindowServices, ClipboardHasPictureOnlyForImages) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText("just text");
    EXPECT_FALSE(modMain::ClipboardHasPicture());
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    clipboard->setImage(image);
    EXPECT_TRUE(modMain::ClipboardHasPicture());
    clipboard->clear();
}

TEST(WindowServices, TheClipboardsPictureIsTakenAsItsFileWithoutDecodingIt) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const auto offer = [&](std::initializer_list<std::pair<const char*, const char*>> files, const QImage& held) {
        // The clipboard takes ownership of the data it is given, so each offer makes a new object
        // and does not delete it.
        auto* data = new QMimeData;
        for (const auto& [type, bytes] : files)
            data->setData(QString::fromLatin1(type), QByteArray(bytes));
        if (!held.isNull())
            data->setImageData(held);
        clipboard->setMimeData(data);
    };
    // Files that are no pictures show that nothing decodes them here.
    offer({{"image/bmp", "bmp bytes"}, {"image/png", "png bytes"}}, {});
    EXPECT_TRUE(modMain::ClipboardHasPicture());
    // The PNG is taken although the bitmap was offered first, so the order of the offer does not
    // decide.
    EXPECT_EQ(modMain::TakeClipboardPicture()->fileBytes, "png bytes");
    offer({{"text/plain", "words"}, {"image/x-portable-anymap", "pnm bytes"}}, {});
    // The text is passed over and the one image type is taken, with its bytes unchanged.
    EXPECT_EQ(modMain::TakeClipboardPicture()->fileBytes, "pnm bytes");
    // Data of the program's own that makes its picture when asked (decoding
    // a file, as another program's data does): its file is taken.
    QImage shown(4, 3, QImage::Format_RGB32);
    offer({{"image/png", "png bytes"}}, shown);
    EXPECT_EQ(modMain::TakeClipboardPicture()->fileBytes, "png bytes");

    // Copied within the program as a picture alone.
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    // No file type is offered here, only the image itself, so the bytes stay empty and the picture
    // is filled instead.
    offer({}, image);
    const std::optional<modMain::ClipboardPicture> held = modMain::TakeClipboardPicture();
    ASSERT_TRUE(held);
    EXPECT_TRUE(held->fileBytes.isEmpty());
    EXPECT_EQ(held->picture.image().size(), QSize(4, 3));

    clipboard->setText("just text");
    EXPECT_FALSE(modMain::TakeClipboardPicture());
    clipboard->clear();
}

// Paste's transfer of another program's file under X11, as its job runs
// it: the bytes whole (a few MB come in pieces), a stop that ends the job,
// and a type the owner does not offer a failure with its reason.
TEST(WindowServices, AnotherProgramsFileComesOverX11AsPastesJobAsksForIt) {
    if (!platform::X11ClipboardTransfer::Available())
        GTEST_SKIP() << "built without xcb";
    std::string why;
    const auto display = testsupport::VirtualDisplay::start(64, 64, why);
    if (!display)
        GTEST_SKIP() << why;
    const modMain::ClipboardTransfer transfer = modMain::X11ClipboardTransferFrom(display->name());
    std::string photo(3 * 1024 * 1024, '\0');
    // The bytes repeat every 256, and the second term shifts them by one for each block of 4096:
    // byte 0 is 0 and byte 4096 is 1. A neighbouring block lost or swapped in the transfer
    // therefore shows in the comparison.
    for (size_t at = 0; at < photo.size(); ++at)
        photo[at] = static_cast<char>(at * 7 + at / 4096);

    testsupport::X11ClipboardOwner owner(display->name(), "image/png", photo);
    // Without ownership of the clipboard the transfer would have no one to ask.
    ASSERT_TRUE(owner.owns());
    const auto taken = modMain::RunInline({[&](modMain::JobSteps& steps) {
        // The transfer asks this callback whether to stop, which is how stopping the job reaches
        // it.
        EXPECT_TRUE(transfer("image/png", [&steps] { return steps.Stopping(); }) == photo);
    }});
    EXPECT_EQ(taken.State(), platform::Ending::Done);
    // More than one piece shows that the file was put together from parts and did not arrive in a
    // single answer.
    EXPECT_GT(owner.piecesSent(), 1);

    std::string reason;
    EXPECT_EQ(testsupport::errorNumberOf([&] { transfer("image/bmp", [] { return false; }); }, &reason),
              static_cast<int>(ErrorNumber::InvalidPicture));
    EXPECT_EQ(reason, "The clipboard holds nothing as image/bmp.");

    // This owner does not answer, so the transfer can end only through the stop callback, which
    // says yes at once. That must come out as a cancelled job and not as a picture error.
    testsupport::X11ClipboardOwner silent(display->name(), "image/png", photo,
                                          testsupport::X11ClipboardOwner::Answer::Never);
    EXPECT_THROW(transfer("image/png", [] { return true; }), modMain::JobCancelled);
}

TEST(WindowServices, ColorDepthOfTheScreenThroughItsSeam) {
    EXPECT_GE(modMain::GetColorDepth(), 16);
    platform::gui::setScreenMetrics(platform::gui::ScreenMetrics{1024, 768, 8});
    EXPECT_EQ(modMain::GetColorDepth(), 8);
    // Takes the set metrics away, so that later tests do not see 8 bits.
    platform::gui::setScreenMetrics(std::nullopt);
}

TEST(WindowServices, SetWallpaperShowsTheDialogOnlyForAPicture) {
    FakeMainWindow window;
    // Without a picture no dialog may be asked for.
    modMain::SetWallpaper(window, nullptr, true);
    EXPECT_TRUE(window.wallpaperRequests.empty());
    QImage image(2, 2, QImage::Format_RGB32);
    const Picture picture(image);
    modMain::SetWallpaper(window, &picture, true);
    ASSERT_EQ(window.wallpaperRequests.size(), 1u);
    EXPECT_TRUE(window.wallpaperRequests[0].smooth);
    EXPECT_EQ(window.wallpaperRequests[0].picture.widthPixels(), 2);
    EXPECT_EQ(window.calls, std::vector<std::string>{"ShowWallpaperDialog 2x2 true"});
}

TEST(WindowServices, SetWallpaperNeedsOnlyTheDialogsItIsGiven) {
    // Implements the dialogs' interface alone, so the test compiles only as long as SetWallpaper
    // asks for no more of the window than that.
    struct Dialogs : modMain::MainWindowDialogs {
        void ShowWallpaperDialog(const Picture& picture, bool smooth) override {
            shown.push_back(std::to_string(picture.widthPixels()) + (smooth ? " smooth" : " plain"));
        }
        std::vector<std::string> shown;
    } dialogs;
    const Picture picture(QImage(3, 1, QImage::Format_RGB32));
    modMain::SetWallpaper(dialogs, &picture, false);
    modMain::SetWallpaper(dialogs, nullptr, true);
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{"3 plain"});
}

TEST(WindowServices, PrintClientFillsWithBackColorThenCopiesThePicture) {
    platform::gui::setTwipsPerPixel(15);
    QImage target(10, 8, QImage::Format_RGB32);
    target.fill(Qt::black);
    {
        // The painter has a scope of its own so that it has finished with the image before the
        // pixels are read and a second painter starts on it.
        QPainter painter(&target);
        modMain::PrintClientWndProc(painter, target.rect(), 0x00FF00, nullptr); // no picture
    }
    EXPECT_EQ(target.pixel(9, 7), qRgb(0, 255, 0));

    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    const Picture picture(image);
    {
        QPainter painter(&target);
        // A colour with the high bit set is looked up in the palette, not read as red, green and
        // blue. The cast is needed because the literal is too large for a signed 32-bit number.
        modMain::PrintClientWndProc(painter, target.rect(), static_cast<int32_t>(0x8000000F), &picture);
    }
    // The picture is 4 by 3 and drawn from the top left corner, so (3, 2) is its last pixel, while
    // (4, 2) and (3, 3) are the first beyond its right and lower edges. Those must have the new
    // back colour and not the green from before.
    EXPECT_EQ(target.pixel(3, 2), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(4, 2), QGuiApplication::palette().color(QPalette::Button).rgb());
    EXPECT_EQ(target.pixel(3, 3), QGuiApplication::palette().color(QPalette::Button).rgb());
    platform::gui::setTwipsPerPixel(0);
}
