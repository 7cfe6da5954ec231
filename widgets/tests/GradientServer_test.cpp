// The painter against the image server as built: registered by the build's
// registration tool into this test process's registry and created by its
// identifier. Methods the server does not offer yet skip their tests.
#include "widgets/Zbgradient.h"

#include "core/services/ImageServer.h"
#include "widgets/tests/GradientTestSupport.h"

#include <QPainter>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <initializer_list>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

using gradienttest::bmpFile;
using gradienttest::TestTarget;
using platform::gui::Picture;

namespace {

// Registers the built server once; false when there is none.
bool serverRegistered() {
    static const bool registered = [] {
        const char* bin = std::getenv("TESSELO_BUILD_BIN");
        if (!bin || !std::filesystem::exists(std::filesystem::path(bin) / "liblumexa.so"))
            return false;
        std::string tool = (std::filesystem::path(bin) / "lumexa-register").string();
        std::string library = (std::filesystem::path(bin) / "liblumexa.so").string();
        char* argv[] = {tool.data(), library.data(), nullptr};
        pid_t pid = 0;
        if (posix_spawn(&pid, tool.c_str(), nullptr, nullptr, argv, environ) != 0)
            return false;
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }();
    return registered;
}

// The method names of those the server answers as unknown.
std::string missingMethods(std::initializer_list<const char*> methods) {
    core::ImageServer server;
    const std::string image = bmpFile(QImage(4, 4, QImage::Format_RGB32));
    std::string missing;
    for (std::string_view method : methods) {
        std::string result;
        if (method == "imh08")
            result = server.imh08(2, image, 1, 2);
        else if (method == "imh15")
            result = server.imh15(image, "flop", 0, 0);
        else if (method == "imh16")
            result = server.imh16(2, image, 1, 2, 0, 0, 0, 0, 0, 8, 0);
        else if (method == "imh19")
            result = server.imh19(image, "crop", "2x2+1+1", 0, 0, 0);
        if (core::errorDetail(result).find("doesn't support") != std::string::npos)
            missing += std::string(missing.empty() ? "" : ", ") + std::string(method);
    }
    return missing;
}

#define REQUIRE_SERVER_METHODS(...)                                                                                    \
    do {                                                                                                               \
        if (!serverRegistered())                                                                                       \
            GTEST_SKIP() << "no built image server";                                                                   \
        if (const std::string missing = missingMethods({__VA_ARGS__}); !missing.empty())                               \
            GTEST_SKIP() << "the image server does not offer " << missing << " yet";                                   \
    } while (false)

bool near(QRgb pixel, int32_t color, int tolerance) {
    return std::abs(qRed(pixel) - (color & 0xFF)) <= tolerance &&
           std::abs(qGreen(pixel) - ((color >> 8) & 0xFF)) <= tolerance &&
           std::abs(qBlue(pixel) - ((color >> 16) & 0xFF)) <= tolerance;
}

class GradientServerTest : public testing::Test {
protected:
    TestTarget target;
    Zbgradient painter{&target};
};

TEST_F(GradientServerTest, AVerticalGradientOnAOnePixelStripEndsAtItsColours) {
    REQUIRE_SERVER_METHODS("imh16");
    target.inner = QSize(1, 32);
    painter.setFillMethod(1);
    painter.setFromDirection(5);
    painter.Apply();
    const QImage image = target.picture.image();
    ASSERT_EQ(image.size(), QSize(1, 32));
    EXPECT_TRUE(near(image.pixel(0, 0), painter.EndColor(), 8)) << std::hex << image.pixel(0, 0);
    EXPECT_TRUE(near(image.pixel(0, 31), painter.StartColor(), 8)) << std::hex << image.pixel(0, 31);
    EXPECT_EQ(painter.CurrentPicture().image().size(), QSize(1, 32));
}

TEST_F(GradientServerTest, EffectsAreStretchedBackToTheTargetsSize) {
    REQUIRE_SERVER_METHODS("imh08", "imh15", "imh16", "imh19");
    target.inner = QSize(40, 30);
    painter.setFillMethod(2);
    painter.setRotate(45);
    painter.setEmboss(2);
    painter.setSwirl(90);
    painter.Apply();
    EXPECT_EQ(target.picture.image().size(), QSize(40, 30));
}

TEST_F(GradientServerTest, APictureIsReadIntoTheGridTopRowFirst) {
    REQUIRE_SERVER_METHODS("imh08", "imh15");
    QImage quadrants(100, 50, QImage::Format_RGB32);
    QPainter paint(&quadrants);
    paint.fillRect(0, 0, 50, 25, Qt::red);
    paint.fillRect(50, 0, 50, 25, Qt::green);
    paint.fillRect(0, 25, 50, 25, Qt::blue);
    paint.fillRect(50, 25, 50, 25, Qt::yellow);
    paint.end();
    painter.setPatternWidth(4);
    painter.setPatternHeight(2);
    painter.setPatternPicture(Picture(quadrants));
    EXPECT_TRUE(near(qRgb(255, 0, 0), painter.Color(0, 0), 40));
    EXPECT_TRUE(near(qRgb(0, 255, 0), painter.Color(3, 0), 40));
    EXPECT_TRUE(near(qRgb(0, 0, 255), painter.Color(0, 1), 40));
    EXPECT_TRUE(near(qRgb(255, 255, 0), painter.Color(3, 1), 40));
    EXPECT_EQ(painter.FillMethod(), 2);
    EXPECT_EQ(painter.FillPattern(), 4);
}

} // namespace
