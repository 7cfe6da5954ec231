#include "core/services/ImageServer.h"

#include "platform/RunTimeError.h"

#include <QBuffer>
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

using platform::AutomationValue;

extern char** environ;

namespace {

// Records calls and answers from a script.
class FakeServer : public core::ImageServerConnection {
public:
    std::string method;
    std::vector<AutomationValue> arguments;
    std::vector<std::string> texts; // owns the viewed text arguments
    std::string answer = "answer";
    bool failWithAutomationError = false;

    std::string call(std::string_view name, std::span<const AutomationValue> args) override {
        method = name;
        texts.clear();
        texts.reserve(args.size());
        arguments.clear();
        for (const auto& argument : args) {
            if (auto text = std::get_if<std::string_view>(&argument)) {
                texts.emplace_back(*text);
                arguments.emplace_back(std::string_view(texts.back()));
            } else {
                arguments.push_back(argument);
            }
        }
        if (failWithAutomationError)
            throw RunTimeError(438, "Object doesn't support this property or method: " + std::string(name));
        return answer;
    }
};

AutomationValue t(const char* text) { return std::string_view(text); }

std::string pngBytes(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 60));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

} // namespace

TEST(ImageServerClient, ErrorResultsAreRecognisedByTheirFirstNineCharacters) {
    EXPECT_TRUE(core::isErrorResult("|_error_|Bad image"));
    EXPECT_TRUE(core::isErrorResult("|_error_|"));
    EXPECT_FALSE(core::isErrorResult("|_error_"));
    EXPECT_FALSE(core::isErrorResult(" |_error_|x"));
    EXPECT_FALSE(core::isErrorResult(""));
    EXPECT_EQ(core::errorDetail("|_error_|Bad image"), "Bad image");
    EXPECT_EQ(core::errorDetail("type=PNG"), "");
    EXPECT_EQ(core::errorResult("Missing"), "|_error_|Missing");
}

TEST(ImageServerClient, MethodsPassTheirArgumentsInTheServersOrderWithTheImagesLengths) {
    auto fake = std::make_shared<FakeServer>();
    core::ImageServer server(fake);
    struct Case {
        std::function<std::string()> call;
        const char* method;
        std::vector<AutomationValue> expected;
    };
    const std::string image("ab\0cd", 5);
    const std::string_view data(image);
    const Case cases[] = {
        {[&] { return server.imh01("p", "BMP"); }, "imh01", {t("p"), t("BMP")}},
        {[&] { return server.imh02("p", data, 90); }, "imh02", {5, t("p"), data, 90}},
        {[&] { return server.imh07(100, "BMP", data); }, "imh07", {100, 5, t("BMP"), data}},
        {[&] { return server.imh08(30, data, 1, 40); }, "imh08", {30, 5, data, 1, 40}},
        {[&] { return server.imh10(data); }, "imh10", {5, data}},
        {[&] { return server.imh13(data, "TIFF", 2, 6, 8, 7); }, "imh13", {data, t("TIFF"), 2, 6, 5, 8, 7}},
        {[&] { return server.imh17("p", data, 90, 7); }, "imh17", {5, t("p"), data, 90, 7}},
        {[&] { return server.imh18(90, "TIFF", data, 7); }, "imh18", {90, 5, t("TIFF"), data, 7}},
        {[&] { return server.imh04(data, "m", "", "", 1, 2, 3, 4); },
         "imh04",
         {data, t("m"), t(""), t(""), 5, 1, 0, 0, 1, 2, 3, 4}},
        {[&] { return server.imh19(data, "raise", "", 4.9, 4.9, 1); },
         "imh19",
         {5, data, t("raise"), t(""), 4.9, 4.9, 1.0}},
        {[&] { return server.imh12(2, "p"); }, "imh12", {2, t("p")}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.call(), "answer");
        EXPECT_EQ(fake->method, c.method);
        EXPECT_EQ(fake->arguments, c.expected) << c.method;
    }
}

TEST(ImageServerClient, AutomationFailuresBecomeErrorResults) {
    auto fake = std::make_shared<FakeServer>();
    fake->failWithAutomationError = true;
    core::ImageServer server(fake);
    std::string result = server.imh07(100, "BMP", "x");
    EXPECT_TRUE(core::isErrorResult(result));
    EXPECT_EQ(core::errorDetail(result), "Object doesn't support this property or method: imh07");

    // No server registered in this process's registry.
    core::ImageServer unregistered;
    std::string missing = unregistered.imh10("x");
    EXPECT_TRUE(core::isErrorResult(missing)) << missing;
    EXPECT_NE(missing.find("can't create object"), std::string::npos) << missing;
}

// The server as built: registered by the build's own registration tool into
// this process's registry, created by its identifier, called by name.
TEST(ImageServerClient, TheBuiltServerIsFoundByItsIdentifier) {
    const char* bin = std::getenv("TESSELO_BUILD_BIN");
    if (!bin || !std::filesystem::exists(std::filesystem::path(bin) / "liblumexa.so"))
        GTEST_SKIP() << "no built image server";
    std::string tool = (std::filesystem::path(bin) / "lumexa-register").string();
    std::string library = (std::filesystem::path(bin) / "liblumexa.so").string();
    char* argv[] = {tool.data(), library.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, tool.c_str(), nullptr, nullptr, argv, environ), 0);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    core::ImageServer server;
    const std::string png = pngBytes(5, 3);
    std::string info = server.imh10(png);
    EXPECT_EQ(info.rfind("type=PNG|width=5|height=3|", 0), 0u) << info;
    std::string bmp = server.imh07(100, "BMP", png);
    ASSERT_FALSE(core::isErrorResult(bmp)) << bmp;
    QImage decoded = QImage::fromData(QByteArray(bmp.data(), static_cast<qsizetype>(bmp.size())), "BMP");
    ASSERT_FALSE(decoded.isNull());
    EXPECT_EQ(decoded.size(), QSize(5, 3));
    EXPECT_EQ(decoded.pixelColor(2, 1), QColor(200, 30, 60));
    EXPECT_EQ(server.imh10("not an image at all"), ""); // undecodable bytes describe as nothing
}
