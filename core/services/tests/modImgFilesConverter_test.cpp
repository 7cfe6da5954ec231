#include "core/services/modImgFiles.h"

#include "core/services/clsCMD.h"
#include "core/services/modGlobal.h"
#include "platform/ProgramFolder.h"
#include "testsupport/BuiltImageServer.h"
#include "testsupport/ImageBytes.h"
#include "testsupport/RecordingImageServer.h"
#include "testsupport/TempDir.h"

#include <QImage>
#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using core::isErrorResult;

namespace {

std::string imageBytes(const char* format, int width, int height) {
    return testsupport::imageBytes(format, width, height, QColor(30, 160, 90));
}

QSize decodedSize(const std::string& bytes) {
    return QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size())).size();
}

std::vector<std::string> temporaryFiles() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(modGlobal::TemporaryFolder()))
        names.push_back(entry.path().filename().string());
    return names;
}

// Answers imh01 with the bytes of the file it is asked to read.
std::shared_ptr<testsupport::RecordingImageServer> readingServer() {
    auto server = std::make_shared<testsupport::RecordingImageServer>();
    server->respond = [](const testsupport::RecordingImageServer::Call& call) {
        return testsupport::readFile(call.text(0));
    };
    return server;
}

// A program folder of the test's own with a stand-in converter script.
struct Converter : testing::Test {
    testsupport::TempDir programFolder;
    testsupport::TempDir sources;
    std::vector<std::string> temporaryBefore = temporaryFiles();
    std::string log = programFolder.file("arguments.log");
    std::string bitmap = imageBytes("BMP", 7, 5);

    void SetUp() override { platform::setProgramFolder(programFolder.path()); }
    void TearDown() override {
        platform::setProgramFolder({});
        EXPECT_EQ(temporaryFiles(), temporaryBefore); // nothing left behind
    }

    // The script receives the source and the target with their type
    // prefixes as its two arguments.
    void converter(const std::string& body) {
        const std::string path = programFolder.file("convert.exe");
        testsupport::writeFile(path, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + log + "'\nsource=\"${1#DCM:}\"\n" +
                                         "target=\"${2#BMP:}\"\n" + body + "\n");
        fs::permissions(path, fs::perms::owner_all);
    }

    std::string dicom(const std::string& name = "scan.dcm") {
        const std::string path = sources.file(name);
        testsupport::writeFile(path, "DICOM content");
        return path;
    }

    std::string load(const std::string& path) {
        std::string format;
        return modImgFetch::LoadImageFile(path, format, core::ImageServer(reading));
    }

    std::shared_ptr<testsupport::RecordingImageServer> reading = readingServer();
};

} // namespace

TEST_F(Converter, ADicomFileIsConvertedOnceToABitmapThatTheServerReads) {
    testsupport::writeFile(programFolder.file("fixture.bmp"), bitmap);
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
    const auto lineBreak = arguments.find('\n');
    const fs::path linked = arguments.substr(4, lineBreak - 4);
    const fs::path target = arguments.substr(lineBreak + 5, arguments.size() - lineBreak - 6);
    EXPECT_EQ(arguments.substr(0, 4), "DCM:");
    EXPECT_EQ(linked.filename(), "source.dcm");
    EXPECT_EQ(arguments.substr(lineBreak + 1, 4), "BMP:");
    EXPECT_TRUE(target.filename().string().starts_with("Zbs")) << target;
    EXPECT_EQ(target.extension(), ".BMP");
    EXPECT_EQ(target.parent_path(), linked.parent_path());
    EXPECT_EQ(reading->calls.back().text(0), target.string());
    EXPECT_FALSE(fs::exists(target.parent_path()));
}

TEST_F(Converter, FailuresAreErrorTextsAndLeaveNothingBehind) {
    const struct {
        const char* name;
        const char* script; // nullptr: no converter at all
        const char* expected;
    } cases[] = {
        {"no converter", nullptr, "|_error_| ConvertImage - Missing image processor."},
        {"empty target", ": > \"$target\"", "|_error_|ConvertImage - Image conversion failed."},
        {"no target", "exit 1", "|_error_|ConvertImage - (53) File not found: "},
    };
    for (const auto& c : cases) {
        fs::remove(programFolder.file("convert.exe"));
        if (c.script)
            converter(c.script);
        const std::string result = load(dicom());
        EXPECT_TRUE(result.starts_with(c.expected)) << c.name << ": " << result;
        EXPECT_TRUE(reading->calls.empty()) << c.name;
        EXPECT_EQ(temporaryFiles(), temporaryBefore) << c.name;
    }

    converter("exit 0");
    fs::permissions(programFolder.file("convert.exe"), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(load(dicom()), "|_error_|ConvertImage - (-1) Unable to start process");
    EXPECT_TRUE(
        modImgUtils::ConvertImage(sources.file("picture.unknown"), "BMP").starts_with("|_error_|ConvertImage - (5) "));
    EXPECT_TRUE(modImgUtils::ConvertImage(dicom(), "BMP:/tmp/elsewhere").starts_with("|_error_|ConvertImage - (5) "));
}

TEST_F(Converter, AConverterStillRunningAtTheTimeOutIsEndedAndItsPartialFileRemoved) {
    converter("printf partial > \"$target\"\nexec sleep 30");
    const std::string result = modImgUtils::ConvertImage(dicom(), "BMP", 300);
    EXPECT_EQ(result, "|_error_|ConvertImage - (-1) Process timed out and was terminated");
}

// ImageMagick's own converter, linked into the build's program folder.
struct RealConverter : testing::Test {
    testsupport::TempDir dir;
    fs::path converter = platform::programFolder() / "convert.exe";
    std::string png = dir.file("small picture.png");

    void SetUp() override {
        if (!fs::exists(converter))
            GTEST_SKIP() << "no image converter in " << platform::programFolder();
        testsupport::writeFile(png, imageBytes("PNG", 6, 4));
    }
};

TEST_F(RealConverter, ConvertsAPictureIntoAPrivateFolder) {
    const std::string converted = modImgUtils::ConvertImage(png, "BMP");
    ASSERT_FALSE(isErrorResult(converted)) << converted;
    EXPECT_EQ(decodedSize(testsupport::readFile(converted)), QSize(6, 4));
    modImgUtils::DeleteConvertedImage(converted);
    EXPECT_FALSE(fs::exists(fs::path(converted).parent_path()));
}

TEST_F(RealConverter, LoadsADicomFileWhenTheConverterCanMakeOne) {
    const std::string dcm = dir.file("scan.dcm");
    clsCMD make;
    make.CMDline(converter.string());
    make.Arguments({"PNG:" + png, "DCM:" + dcm});
    make.Run();
    if (!fs::exists(dcm) || fs::file_size(dcm) == 0)
        GTEST_SKIP() << "the converter cannot write DICOM files";
    std::string format;
    const std::string image = modImgFetch::LoadImageFile(dcm, format, core::ImageServer(readingServer()));
    EXPECT_EQ(decodedSize(image), QSize(6, 4));
}

TEST(RealImageServer, LoadsAndSavesFilesByTheirExtension) {
    testsupport::TempDir dir;
    auto connection = testsupport::builtImageServer(dir.path() / "registry");
    ASSERT_TRUE(connection);
    core::ImageServer server(connection);

    const std::string tif = dir.file("scan.TIF");
    ASSERT_EQ(modImgFetch::SaveImageFile(imageBytes("PNG", 5, 3), tif, 100, 5, server), ""); // LZW
    EXPECT_TRUE(testsupport::readFile(tif).starts_with("II*") || testsupport::readFile(tif).starts_with("MM"));
    std::string format;
    const std::string bmp = modImgFetch::LoadImageFile(tif, format, server);
    EXPECT_EQ(format, "BMP");
    EXPECT_TRUE(bmp.starts_with("BM")) << bmp.substr(0, 40);
    EXPECT_EQ(decodedSize(bmp), QSize(5, 3));

    const platform::gui::Picture picture = modImgUtils::LoadPictureFile(tif, server);
    EXPECT_EQ(picture.widthPixels(), 5);
    EXPECT_TRUE(modImgUtils::SavePictureFile(picture, dir.file("copy.png"), 100, 0, server));
    EXPECT_EQ(decodedSize(testsupport::readFile(dir.file("copy.png"))), QSize(5, 3));

    const std::string gif = modImgUtils::ConvertImageData(bmp, 100, "GIF", 0, server);
    EXPECT_TRUE(gif.starts_with("GIF8")) << gif.substr(0, 40);
}
