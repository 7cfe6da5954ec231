/*
 * Checks how a picture file that the image server cannot read itself, such as a DICOM file, is
 * turned by convert.exe in the program folder into a temporary BMP, which the server then reads.
 * The Converter tests put a shell script in the converter's place to see its arguments and to make
 * it fail or hang, and compare the temporary files before and after each test. The RealConverter
 * tests run the converter found in the program folder and are skipped without one. The last test
 * needs no converter: it sends files through a built image server instead of a recorded one.
 */
#include "core/services/modImgFiles.h"

#include "core/services/modGlobal.h"
#include "core/services/tests/TemporaryFiles.h"
#include "platform/ProgramFolder.h"
#include "testsupport/BuiltImageServer.h"
#include "testsupport/ImageBytes.h"
#include "testsupport/Outcomes.h"
#include "testsupport/RecordingImageServer.h"
#include "testsupport/TempDir.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using testsupport::textOf;

namespace {

std::string imageBytes(const char* format, int width, int height) {
    return testsupport::imageBytes(format, width, height, QColor(30, 160, 90));
}

// Bytes that do not decode give a null image of size 0 x 0, so a bad file shows up as a failed
// size comparison.
QSize decodedSize(const std::string& bytes) {
    return QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size())).size();
}

// Answers imh01 with the bytes of the file it is asked to read.
std::shared_ptr<testsupport::RecordingImageServer> readingServer() {
    auto server = std::make_shared<testsupport::RecordingImageServer>();
    // Argument 0 of imh01 is the path. The file has to be read during the call, as the temporary
    // bitmap is gone once the load returns.
    server->respond = [](const testsupport::RecordingImageServer::Call& call) {
        return testsupport::readFile(call.text(0));
    };
    return server;
}

// A program folder of the test's own with a stand-in converter script.
struct Converter : testing::Test {
    testsupport::TempDir programFolder;
    testsupport::TempDir sources;
    // Initialised after the two folders above, which therefore exist both when this list is taken
    // and when TearDown takes the second one.
    std::vector<std::string> temporaryBefore = temporaryFiles();
    std::string log = programFolder.file("arguments.log");
    std::string bitmap = imageBytes("BMP", 7, 5);

    void SetUp() override { platform::setProgramFolder(programFolder.path()); }
    void TearDown() override {
        // The setting outlives the fixture and RealConverter reads platform::programFolder() too,
        // so this test's folder must not stay in it.
        platform::setProgramFolder({});
        EXPECT_EQ(temporaryFiles(), temporaryBefore); // nothing left behind
    }

    // The script receives the source and the target with their type
    // prefixes as its two arguments.
    void converter(const std::string& body) {
        const std::string path = programFolder.file("convert.exe");
        // The log gets one argument a line and is overwritten by each run. Then the prefixes are
        // cut off, ${1#DCM:} making /x/source.dcm of DCM:/x/source.dcm, so that a body can use
        // $source and $target as plain paths.
        testsupport::writeFile(path, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + log + "'\nsource=\"${1#DCM:}\"\n" +
                                         "target=\"${2#BMP:}\"\n" + body + "\n");
        // Without the execute permission the script could not be started; the failure test takes
        // it away again for just that.
        fs::permissions(path, fs::perms::owner_all);
    }

    std::string dicom(const std::string& name = "scan.dcm") {
        const std::string path = sources.file(name);
        testsupport::writeFile(path, "DICOM content");
        return path;
    }

    // Gives the loaded bytes, or for a failure a text beginning with "failed: ", so that both can
    // be compared as strings.
    std::string load(const std::string& path) {
        std::string format;
        return textOf(modImgFetch::LoadImageFile(path, format, core::ImageServer(reading)));
    }

    // Shared with each core::ImageServer that load makes, so the calls of a whole test add up
    // here.
    std::shared_ptr<testsupport::RecordingImageServer> reading = readingServer();
};

} // namespace

TEST_F(Converter, ADicomFileIsConvertedOnceToABitmapThatTheServerReads) {
    testsupport::writeFile(programFolder.file("fixture.bmp"), bitmap);
    // source.seen keeps what could be read through the path the script was given. The file runs
    // gets a line for each start, so a second conversion would make it "run\nrun\n".
    converter("cat \"$source\" > '" + programFolder.file("source.seen") + "'\ncp '" +
              programFolder.file("fixture.bmp") + "' \"$target\"\necho run >> '" + programFolder.file("runs") + "'");
    // A name that ImageMagick would otherwise read as a type prefix and a
    // frame selection.
    const std::string source = dicom("png:scan[1x1].DCM");

    EXPECT_EQ(load(source), bitmap);
    EXPECT_EQ(reading->methods(), std::vector<std::string>{"imh01"});
    EXPECT_EQ(reading->calls.back().text(1), "BMP");
    EXPECT_EQ(testsupport::readFile(programFolder.file("runs")), "run\n");
    EXPECT_EQ(testsupport::readFile(programFolder.file("source.seen")), "DICOM content");

    // DCM:<private folder>/source.dcm and BMP:<private folder>/Zbs<hex>.BMP
    const std::string arguments = testsupport::readFile(log);
    // The log reads "DCM:<path>\nBMP:<path>\n". The target starts 5 after the first line break
    // (the break and "BMP:"), and the 6 in its length also leaves off the last break: for
    // "DCM:/a\nBMP:/b\n" the break is at 6, the size is 14, and 14 - 6 - 6 = 2 characters give
    // "/b".
    const auto lineBreak = arguments.find('\n');
    const fs::path linked = arguments.substr(4, lineBreak - 4);
    const fs::path target = arguments.substr(lineBreak + 5, arguments.size() - lineBreak - 6);
    EXPECT_EQ(arguments.substr(0, 4), "DCM:");
    // The converter sees this neutral name in place of the file's own, so neither "png:" nor
    // "[1x1]" reaches it.
    EXPECT_EQ(linked.filename(), "source.dcm");
    EXPECT_EQ(arguments.substr(lineBreak + 1, 4), "BMP:");
    EXPECT_TRUE(target.filename().string().starts_with("Zbs")) << target;
    EXPECT_EQ(target.extension(), ".BMP");
    EXPECT_EQ(target.parent_path(), linked.parent_path());
    EXPECT_EQ(reading->calls.back().text(0), target.string());
    // The private folder goes with the bitmap in it, although load has returned the bitmap's
    // bytes.
    EXPECT_FALSE(fs::exists(target.parent_path()));
}

TEST_F(Converter, FailuresFailWithTheirReasonAndLeaveNothingBehind) {
    const struct {
        const char* name;
        const char* script; // nullptr: no converter at all
        const char* expected;
    } cases[] = {
        {"no converter", nullptr, "failed:  ConvertImage - Missing image processor."},
        {"empty target", ": > \"$target\"", "failed: ConvertImage - Image conversion failed."},
        {"no target", "exit 1", "failed: ConvertImage - (53) File not found: "},
    };
    for (const auto& c : cases) {
        // Keeps a case from running the script of the one before. Removing a file that is not
        // there is no error, so the first pass may do it too.
        fs::remove(programFolder.file("convert.exe"));
        if (c.script)
            converter(c.script);
        const std::string result = load(dicom());
        EXPECT_TRUE(result.starts_with(c.expected)) << c.name << ": " << result;
        // A failed conversion must end the load before the server is asked. The calls are not
        // cleared between the cases, so this covers the earlier ones as well.
        EXPECT_TRUE(reading->calls.empty()) << c.name;
        EXPECT_EQ(temporaryFiles(), temporaryBefore) << c.name;
    }

    // A converter that exists but may not be executed is not reported as missing; it fails when it
    // is started. The permissions are changed after converter(), which sets them all.
    converter("exit 0");
    fs::permissions(programFolder.file("convert.exe"), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(load(dicom()), "failed: ConvertImage - (-1) Unable to start process");
    // Both calls end with (5) while the converter still cannot be started, so they are refused
    // before the start that gives (-1) above. The second asks for a target type that brings a path
    // of its own.
    EXPECT_TRUE(textOf(modImgUtils::ConvertImage(sources.file("picture.unknown"), "BMP"))
                    .starts_with("failed: ConvertImage - (5) "));
    EXPECT_TRUE(
        textOf(modImgUtils::ConvertImage(dicom(), "BMP:/tmp/elsewhere")).starts_with("failed: ConvertImage - (5) "));
}

TEST_F(Converter, AConverterStillRunningAtTheTimeOutIsEndedAndItsPartialFileRemoved) {
    // exec puts sleep in the shell's place, so ending the started process ends the sleep too and
    // no child is left running. TearDown's comparison checks that the partial file is gone.
    converter("printf partial > \"$target\"\nexec sleep 30");
    EXPECT_EQ(textOf(modImgUtils::ConvertImage(dicom(), "BMP", 300)),
              "failed: ConvertImage - (-1) Process timed out and was terminated");
}

// A DICOM file of the few elements a reader needs for an 8-bit grey picture:
// the 128-byte preamble and "DICM", the file meta group (explicit little
// endian) naming the transfer syntax, the picture's form, and its pixels.
// The pixels are one JPEG frame, the form ImageMagick 6.9.11 reads (it
// reads no uncompressed DICOM pixels).
std::string dicomFile(const QImage& grey) {
    // Little endian: 0x0028 becomes the bytes 28 00. The shift binds tighter than &, so the second
    // char is the high byte.
    const auto u16 = [](uint32_t v) { return std::string{char(v & 0xFF), char(v >> 8 & 0xFF)}; };
    // The low half goes first: 258, or 0x102, becomes 02 01 00 00.
    const auto u32 = [&](uint32_t v) { return u16(v & 0xFFFF) + u16(v >> 16); };
    // A short-form element, its value padded to an even length.
    const auto element = [&](uint16_t group, uint16_t number, const char* vr, std::string value) {
        // A UI value is filled up with a zero byte and text with a space: MONOCHROME2 has 11
        // characters and is stored as 12. The length written below is the padded one.
        if (value.size() % 2)
            value += std::string(vr) == "UI" ? '\0' : ' ';
        return u16(group) + u16(number) + vr + u16(static_cast<uint32_t>(value.size())) + value;
    };
    // An item has no type letters and a 32-bit length, which leaves room for a whole JPEG frame.
    // An empty one is 8 bytes long, with the length 0.
    const auto item = [&](std::string value) {
        if (value.size() % 2)
            value += '\0';
        return u16(0xFFFE) + u16(0xE000) + u32(static_cast<uint32_t>(value.size())) + value;
    };
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    QImageWriter writer(&buffer, "JPG");
    // Keeps the loss of the JPEG small enough for the 3 grey levels that the pixel comparison
    // allows.
    writer.setQuality(100);
    EXPECT_TRUE(writer.write(grey.convertToFormat(QImage::Format_Grayscale8)));

    const std::string jpegBaseline = element(0x0002, 0x0010, "UI", "1.2.840.10008.1.2.4.50");
    // The group's first element holds the number of bytes that follow it in the group, so the
    // transfer syntax is built before it: 8 bytes of element header and 22 of value make 30.
    const std::string meta =
        element(0x0002, 0x0000, "UL", u32(static_cast<uint32_t>(jpegBaseline.size()))) + jpegBaseline;
    // Elements stand in ascending order of their numbers, so the height comes before the width.
    const std::string form = element(0x0028, 0x0002, "US", u16(1)) + element(0x0028, 0x0004, "CS", "MONOCHROME2") +
                             element(0x0028, 0x0010, "US", u16(static_cast<uint32_t>(grey.height()))) +
                             element(0x0028, 0x0011, "US", u16(static_cast<uint32_t>(grey.width()))) +
                             element(0x0028, 0x0100, "US", u16(8)) + element(0x0028, 0x0101, "US", u16(8)) +
                             element(0x0028, 0x0102, "US", u16(7)) + element(0x0028, 0x0103, "US", u16(0));
    // Encapsulated: an empty offset table, the frame, the end of the items.
    const std::string pixels = u16(0x7FE0) + u16(0x0010) + "OB" + u16(0) + u32(0xFFFFFFFF) + item("") +
                               item(jpeg.toStdString()) + u16(0xFFFE) + u16(0xE0DD) + u32(0);
    return std::string(128, '\0') + "DICM" + meta + form + pixels;
}

// ImageMagick's own converter, linked into the build's program folder.
struct RealConverter : testing::Test {
    testsupport::TempDir dir;
    fs::path converter = platform::programFolder() / "convert.exe";
    // The space would split the name if the path did not reach the converter as one argument.
    std::string png = dir.file("small picture.png");

    void SetUp() override {
        // A skip in SetUp keeps the test's body from running too, so the tests can rely on the
        // converter being there.
        if (!fs::exists(converter))
            GTEST_SKIP() << "no image converter in " << platform::programFolder();
        testsupport::writeFile(png, imageBytes("PNG", 6, 4));
    }
};

TEST_F(RealConverter, ConvertsAPictureIntoAPrivateFolder) {
    const platform::Outcome<std::string> made = modImgUtils::ConvertImage(png, "BMP");
    ASSERT_TRUE(made) << testsupport::endOf(made);
    const std::string& converted = *made;
    EXPECT_EQ(decodedSize(testsupport::readFile(converted)), QSize(6, 4));
    // Called directly, ConvertImage leaves its file to the caller. This call removes the private
    // folder along with it, as LoadImageFile does by itself.
    modImgUtils::DeleteConvertedImage(converted);
    EXPECT_FALSE(fs::exists(fs::path(converted).parent_path()));
}

TEST_F(RealConverter, LoadsADicomFileAsABitmapOfItsPixels) {
    QImage grey(6, 4, QImage::Format_Grayscale8);
    // The grey rises by 40 a column and 10 a row, up to 5 * 40 + 3 * 10 = 230, so it fits a byte.
    // All 24 values lie at least 10 apart, more than the tolerance of 3, so mirrored or shifted
    // pixels would be noticed.
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            grey.setPixel(x, y, qRgb(x * 40 + y * 10, x * 40 + y * 10, x * 40 + y * 10));
    const std::string dcm = dir.file("scan.dcm");
    testsupport::writeFile(dcm, dicomFile(grey));

    std::string format;
    const std::string image = textOf(modImgFetch::LoadImageFile(dcm, format, core::ImageServer(readingServer())));
    EXPECT_TRUE(image.starts_with("BM"));
    const QImage loaded = testsupport::decodedImage(image);
    // Must stop the test on failure, as the loop reads the loaded picture at the coordinates of
    // the grey one.
    ASSERT_EQ(loaded.size(), grey.size());
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            EXPECT_LE(std::abs(qGray(loaded.pixel(x, y)) - qGray(grey.pixel(x, y))), 3) << x << "," << y;
}

TEST(RealImageServer, LoadsAndSavesFilesByTheirExtension) {
    testsupport::TempDir dir;
    auto connection = testsupport::builtImageServer(dir.path() / "registry");
    ASSERT_TRUE(connection);
    core::ImageServer server(connection);

    const std::string tif = dir.file("scan.TIF");
    ASSERT_EQ(testsupport::endOf(modImgFetch::SaveImageFile(imageBytes("PNG", 5, 3), tif, 100, 5, server)),
              "done"); // LZW
    // A TIFF file begins with its byte order, II or MM, and either will do. The data given was a
    // PNG, so the path's extension has decided the type written.
    EXPECT_TRUE(testsupport::readFile(tif).starts_with("II*") || testsupport::readFile(tif).starts_with("MM"));
    std::string format;
    const std::string bmp = textOf(modImgFetch::LoadImageFile(tif, format, server));
    EXPECT_EQ(format, "BMP");
    EXPECT_TRUE(bmp.starts_with("BM")) << bmp.substr(0, 40);
    EXPECT_EQ(decodedSize(bmp), QSize(5, 3));

    const platform::gui::Picture picture = modImgUtils::LoadPictureFile(tif, server);
    EXPECT_EQ(picture.widthPixels(), 5);
    EXPECT_TRUE(modImgUtils::SavePictureFile(picture, dir.file("copy.png"), 100, 0, server));
    EXPECT_EQ(decodedSize(testsupport::readFile(dir.file("copy.png"))), QSize(5, 3));

    // Converts the bytes in memory, without a file. GIF8 is the common start of GIF87a and GIF89a.
    const std::string gif = textOf(modImgUtils::ConvertImageData(bmp, 100, "GIF", 0, server));
    EXPECT_TRUE(gif.starts_with("GIF8")) << gif.substr(0, 40);
}
