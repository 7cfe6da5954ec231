// A file a caller names is opened once: what the server checks of it (its
// format, its size, an SVG's measure, a PNG's text) is what it decodes,
// whatever replaces the file meanwhile. Pictures behind symbolic links are
// read as they are written.
#include "imageserver/tests/LumexaFixture.h"

#include "testsupport/TempDir.h"

#include <gtest/gtest.h>
#include <map>
#include <sys/inotify.h>
#include <unistd.h>

using namespace lumexatest;

namespace {

// Counts, by name, the opens of the files in a folder while it lives.
class OpenCounter {
public:
    explicit OpenCounter(const std::filesystem::path& folder)
        : descriptor_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        EXPECT_GE(inotify_add_watch(descriptor_, folder.c_str(), IN_OPEN), 0);
    }
    ~OpenCounter() { close(descriptor_); }
    OpenCounter(const OpenCounter&) = delete;
    OpenCounter& operator=(const OpenCounter&) = delete;

    // The opens since the last look.
    std::map<std::string, int> opens() {
        std::map<std::string, int> counted;
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t got; (got = read(descriptor_, buffer, sizeof buffer)) > 0;)
            for (char* at = buffer; at < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->len > 0)
                    ++counted[event->name];
                at += sizeof(inotify_event) + event->len;
            }
        return counted;
    }

private:
    int descriptor_;
};

const std::string kSvg = "<?xml version=\"1.0\"?><svg width=\"12\" height=\"8\" xmlns=\"http://www.w3.org/2000/svg\">"
                         "<rect width=\"12\" height=\"8\" fill=\"red\"/></svg>";

} // namespace

TEST(LumexaFilesReadOnce, EveryMethodOpensTheFilesItIsNamedOnce) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir.file("picture.png"), png(40, 30));
    testsupport::writeFile(dir.file("drawing.svg"), kSvg);
    testsupport::writeFile(dir.file("hidden.png"), png(4, 4, "blue"));
    OpenCounter counter(dir.path());
    // (The system merges like events not yet read: the opens of each call
    // are read after it.)
    const auto opensOf = [&](const std::string& result, const std::string& name) {
        EXPECT_FALSE(isErrorResult(result)) << result.substr(0, 200);
        return counter.opens()[name];
    };
    for (const std::string name : {"picture.png", "drawing.svg"}) {
        SCOPED_TRACE(name);
        const std::string path = dir.file(name);
        EXPECT_EQ(opensOf(call("imh01", {sv(path), std::string_view("BMP")}), name), 1);
        EXPECT_EQ(opensOf(call("imh11", {sv(path)}), name), 1);
        EXPECT_EQ(opensOf(call("imh12", {0, sv(path)}), name), 1);
        EXPECT_EQ(opensOf(call("imh12", {2, sv(path)}), name), 1);
        EXPECT_EQ(opensOf(call("imh14", {sv(path), sv(dir.file("report.txt"))}), name), 1);
    }
    const std::string marked =
        call("imh06", {sv(dir.file("hidden.png")), sv(dir.file("marked.png")), 100, sv(dir.file("picture.png"))});
    EXPECT_EQ(marked, "");
    const std::map<std::string, int> opens = counter.opens();
    EXPECT_EQ(opens.at("hidden.png"), 1);
    EXPECT_EQ(opens.at("picture.png"), 1);
    EXPECT_EQ(opensOf(call("imh05", {4, sv(dir.file("recovered.png")), 100, std::string_view(""), 4,
                                     sv(dir.file("marked.png"))}),
                      "marked.png"),
              1);
}

TEST(LumexaFilesReadOnce, PicturesBehindSymbolicLinksAreReadAsTheyAreWritten) {
    testsupport::TempDir dir;
    const std::string image = png(6, 4, "lime");
    testsupport::writeFile(dir.file("picture.png"), image);
    testsupport::writeFile(dir.file("drawing.svg"), kSvg);
    std::filesystem::create_symlink("picture.png", dir.file("linked.png"));
    std::filesystem::create_symlink(dir.file("linked.png"), dir.file("twice-linked.png"));
    std::filesystem::create_symlink("drawing.svg", dir.file("linked.svg"));
    for (const std::string name : {"linked.png", "twice-linked.png"}) {
        SCOPED_TRACE(name);
        const std::string path = dir.file(name);
        const std::string read = call("imh01", {sv(path), std::string_view("PNG")});
        ASSERT_FALSE(isErrorResult(read)) << read;
        EXPECT_EQ(pixelAt(read, 1, 1), kGreen);
        EXPECT_EQ(call("imh11", {sv(path)}), call("imh11", {sv(dir.file("picture.png"))}));
        EXPECT_EQ(infoValue(call("imh12", {0, sv(path)}), "width"), "6");
        EXPECT_EQ(infoValue(call("imh12", {1, sv(path)}), "width"), "6");
    }
    EXPECT_EQ(pixelAt(call("imh01", {sv(dir.file("linked.svg")), std::string_view("PNG")}), 2, 2), kRed);

    // A drawing's file draws a picture behind a link.
    const std::string naming = dir.file("naming.svg");
    testsupport::writeFile(naming, "<?xml version=\"1.0\"?><svg width=\"20\" height=\"20\" "
                                   "xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">"
                                   "<image width=\"10\" height=\"10\" xlink:href=\"" +
                                       dir.file("linked.png") + "\"/></svg>");
    const std::string drawn = call("imh01", {sv(naming), std::string_view("PNG")});
    ASSERT_FALSE(isErrorResult(drawn)) << drawn;
    EXPECT_EQ(pixelAt(drawn, 2, 2), kGreen);

    // Writing through the link writes the picture it names; the link stays.
    const std::string red = png(3, 3, "red");
    EXPECT_EQ(call("imh02", {length(red), sv(dir.file("linked.png")), sv(red), 100}), "");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("linked.png")));
    EXPECT_EQ(pixelAt(testsupport::readFile(dir.file("picture.png")), 1, 1), kRed);
}
