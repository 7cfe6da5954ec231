/*
 * Checks which way a picture takes by its file's extension: the program reads Windows types such
 * as .bmp and .ico itself where it can and writes their files itself, while other types go through
 * the image server. A recording server stands in for the real one; it answers with the text set
 * for a method in script and keeps each call for the checks. imh01 loads, imh02 saves and imh07
 * converts, while imh17 and imh18 save and convert with a TIFF compression. Calls add up over a
 * test, so they are cleared before a new case counts them.
 */
#include "core/services/modImgFiles.h"

#include "core/services/modImgUtils.h"
#include "core/services/tests/StoppableSteps.h"
#include "platform/ProgramFolder.h"
#include "testsupport/ImageBytes.h"
#include "testsupport/Outcomes.h"
#include "testsupport/RecordingImageServer.h"
#include "testsupport/RunTimeErrors.h"
#include "testsupport/TempDir.h"

#include <QImage>
#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using platform::gui::Picture;
using testsupport::decodedImage;
using testsupport::endOf;
using testsupport::imageBytes;
using testsupport::textOf;

namespace {

const QColor kBlue(10, 120, 200);

struct ImageFiles : testing::Test {
    testsupport::TempDir dir;
    // Held here as well as by the ImageServer below, so answers set later in a test still reach
    // it. It must be declared first, since members are initialised in that order.
    std::shared_ptr<testsupport::RecordingImageServer> fake = std::make_shared<testsupport::RecordingImageServer>();
    core::ImageServer server{fake};

    // Creates the file, whereas dir.file alone only names a path: tests use that for files that
    // are to be missing or still to be written.
    std::string file(const std::string& name, const std::string& bytes) {
        const std::string path = dir.file(name);
        testsupport::writeFile(path, bytes);
        return path;
    }
};

} // namespace

TEST_F(ImageFiles, ServerTypesLoadThroughTheServerWithBMPForReadOnlyAndUnknownTypes) {
    // The answer is no picture and the paths below name no files, so loading by the server neither
    // checks the text nor opens the file beforehand.
    fake->script["imh01"] = "image text";
    // A format given by the caller is kept. An empty one becomes BMP for a type that is read-only
    // or not in the table, and stays empty for .png, which the server can return as it is.
    const struct {
        const char* name;
        const char* formatIn;
        const char* formatOut; // what the caller's variable holds afterwards
    } cases[] = {
        {"scan.TIF", "", "BMP"}, // "TIF" is not in the table, "TIFF" is
        {"scan.tif", "PNG", "PNG"}, {"photo.png", "", ""}, {"drawing.svg", "", "BMP"}, // read-only
        {"noextension", "", "BMP"},
    };
    for (const auto& c : cases) {
        fake->calls.clear();
        std::string format = c.formatIn;
        const std::string path = dir.file(c.name);
        EXPECT_EQ(textOf(modImgFetch::LoadImageFile(path, format, server)), "image text") << c.name;
        EXPECT_EQ(format, c.formatOut) << c.name;
        ASSERT_EQ(fake->calls.size(), 1u) << c.name;
        EXPECT_EQ(fake->calls[0].method, "imh01");
        // The server is asked for the same format that the caller's variable ends up with, even
        // when that is empty.
        EXPECT_EQ(fake->calls[0].texts(), (std::vector<std::string>{path, c.formatOut}));
    }
}

TEST_F(ImageFiles, WindowsTypesLoadThroughThePictureObjectInTheirOwnForm) {
    const std::string bmp = imageBytes("BMP", 4, 3, kBlue);
    const std::string ico = imageBytes("ICO", 4, 3, kBlue);
    // The extension chooses the way and the content decides what is drawn: d.emf holds BMP bytes
    // and loads like the bitmaps.
    for (const auto& [name, bytes] :
         {std::pair{"a.bmp", bmp}, std::pair{"b.DIB", bmp}, std::pair{"c.ico", ico}, std::pair{"d.emf", bmp}}) {
        std::string format = "PNG";
        EXPECT_EQ(textOf(modImgFetch::LoadImageFile(file(name, bytes), format, server)), bytes) << name;
        EXPECT_EQ(format, "PNG"); // neither used nor changed
    }
    EXPECT_TRUE(fake->calls.empty());
    std::string format;
    // A missing file gives the empty text, not a failure, and the server is not tried in its
    // place.
    EXPECT_EQ(textOf(modImgFetch::LoadImageFile(dir.file("missing.bmp"), format, server)), "");
    EXPECT_TRUE(fake->calls.empty());
}

TEST_F(ImageFiles, WindowsTypesThePictureObjectCannotDrawGoToTheServerExceptEMF) {
    fake->script["imh01"] = "bitmap";
    std::string format;
    // These bytes cannot be drawn by the picture object, so the file is passed on by its path,
    // with BMP as the format because none was given.
    const std::string wmf = file("clip.wmf", "\xd7\xcd\xc6\x9a metafile records");
    EXPECT_EQ(textOf(modImgFetch::LoadImageFile(wmf, format, server)), "bitmap");
    ASSERT_EQ(fake->calls.size(), 1u);
    EXPECT_EQ(fake->calls[0].texts(), (std::vector<std::string>{wmf, "BMP"}));

    // The WMF call must go, so that the check for no calls below speaks of the EMF file alone.
    fake->calls.clear();
    const platform::Outcome<std::string> result =
        modImgFetch::LoadImageFile(file("clip.emf", "\x01\0\0\0 EMF records"), format, server);
    EXPECT_TRUE(result.IsFailed()) << endOf(result);
    EXPECT_NE(result.Reason().find("EMF"), std::string::npos) << endOf(result);
    EXPECT_TRUE(fake->calls.empty());
    // LoadPictureFile returns a picture and has no place for a reason, so the same file raises
    // run-time error 481 here.
    EXPECT_EQ(testsupport::errorNumberOf([&] { modImgUtils::LoadPictureFile(dir.file("clip.emf"), server); }), 481);
}

TEST_F(ImageFiles, LoadPictureFileAsksTheServerForABitmap) {
    // A BMP is asked for but PNG data comes back. The picture is made from whatever the bytes
    // hold, so the width is still 5.
    fake->script["imh01"] = imageBytes("PNG", 5, 2, kBlue);
    const Picture picture = modImgUtils::LoadPictureFile(dir.file("photo.jpg"), server);
    EXPECT_EQ(picture.widthPixels(), 5);
    EXPECT_EQ(fake->calls.at(0).text(1), "BMP");

    // A failure reported by the server ends in the same run-time error as a file that cannot be
    // drawn.
    fake->script["imh01"] = core::errorResult("unreadable");
    EXPECT_EQ(testsupport::errorNumberOf([&] { modImgUtils::LoadPictureFile(dir.file("photo.jpg"), server); }), 481);
}

TEST_F(ImageFiles, SavingChoosesTheTIFFCompressionCallOnlyForTIFPathsWithCompression) {
    // The compression call needs both a TIF path, .tif or .TIFF in either case, and a compression
    // above 1. So out.tif with 1 goes to imh02 and the value is not passed on, and out.png with 5
    // drops its 5.
    const struct {
        const char* name;
        int32_t compression;
        std::vector<std::string> expected; // method, then the arguments after the data
    } cases[] = {
        {"out.tif", 2, {"imh17", "80", "2"}}, {"out.TIFF", 5, {"imh17", "80", "5"}}, {"out.tif", 1, {"imh02", "80"}},
        {"out.tiff", 0, {"imh02", "80"}},     {"out.png", 5, {"imh02", "80"}},       {"out.jpg", 2, {"imh02", "80"}},
    };
    for (const auto& c : cases) {
        fake->calls.clear();
        const std::string path = dir.file(c.name);
        EXPECT_EQ(endOf(modImgFetch::SaveImageFile("data", path, 80, c.compression, server)), "done") << c.name;
        ASSERT_EQ(fake->calls.size(), 1u);
        const auto& call = fake->calls[0];
        std::vector<std::string> seen{call.method};
        // Server order: length, path, data, quality[, compression].
        const std::vector<std::string> arguments = call.texts();
        // The length of "data", which the server is given ahead of the path.
        EXPECT_EQ(arguments.at(0), "4");
        EXPECT_EQ(arguments.at(1), path);
        EXPECT_EQ(arguments.at(2), "data");
        // Leaves out the three arguments checked above: of 4, path, data, 80, 2 for the first
        // case, 80 and 2 are put after imh17.
        seen.insert(seen.end(), arguments.begin() + 3, arguments.end());
        EXPECT_EQ(seen, c.expected) << c.name;
    }

    fake->calls.clear();
    // The server's own reason must come through unchanged in the outcome.
    fake->script["imh02"] = core::errorResult("cannot write");
    EXPECT_EQ(endOf(modImgFetch::SaveImageFile("data", dir.file("out.png"), 80, 0, server)), "failed: cannot write");
}

TEST_F(ImageFiles, SavingImageTextToAWindowsTypeWritesABitmapUnderThatName) {
    fake->script["imh07"] = imageBytes("BMP", 6, 2, kBlue);
    const std::string path = dir.file("icon.ico");
    EXPECT_EQ(endOf(modImgFetch::SaveImageFile("png data", path, 50, 9, server)), "done");
    ASSERT_EQ(fake->calls.size(), 1u);
    // The conversion is asked for with quality 100 and no compression, whatever the caller gave
    // (50 and 9 here). The 8 is the length of "png data".
    EXPECT_EQ(fake->calls[0].texts(), (std::vector<std::string>{"100", "8", "BMP", "png data"}));
    EXPECT_TRUE(fake->calls[0].takenOver) << "the bitmap is only read: the server's buffer, not a copy of it";
    // The file holds the server's answer byte for byte, a BMP even though the name ends in .ico.
    EXPECT_EQ(testsupport::readFile(path), fake->script["imh07"]);
}

// Saved as a job's step, the bitmap of a Windows type that the program
// writes itself asks the job's stop as it is checked and written: a stop
// that comes once the server has made it (as Escape during a camera's
// photo) leaves the old file whole.
TEST_F(ImageFiles, SavingAWindowsTypeAsAJobsStepStopsWithTheJobAndLeavesTheOldFile) {
    const std::string bitmap = imageBytes("BMP", 40, 300, kBlue);
    std::atomic<bool> stop = false;
    StoppableSteps steps(stop);
    const std::string path = file("photo.bmp", "the old picture");
    fake->respond = [&](const testsupport::RecordingImageServer::Call&) {
        stop = true; // Escape while the server worked
        return bitmap;
    };
    // The stop arrives as an exception, not as a failed outcome, so a caller cannot take it for a
    // picture that could not be saved.
    EXPECT_THROW(modImgFetch::SaveImageFile(steps, "png data", path, 100, 0, server), modMain::JobCancelled);
    EXPECT_EQ(testsupport::readFile(path), "the old picture");
    // Counts the folder's entries. The old picture is the only one, so no partly written file
    // stays beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);

    // steps looks at stop whenever it is asked, so the same object lets the second save run to its
    // end.
    stop = false;
    // With respond emptied the answer comes from script again, and nothing sets stop during the
    // call.
    fake->respond = {};
    fake->script["imh07"] = bitmap;
    EXPECT_EQ(endOf(modImgFetch::SaveImageFile(steps, "png data", path, 100, 0, server)), "done");
    EXPECT_EQ(testsupport::readFile(path), bitmap);
}

TEST_F(ImageFiles, SavingImageTextReportsLocalFailuresInsteadOfTheEmptyText) {
    fake->script["imh07"] = imageBytes("BMP", 4, 3, kBlue);
    // The server's part succeeds here and the writing fails. The reason has to name the path, as
    // the user needs to know which file was not written.
    platform::Outcome<> result = modImgFetch::SaveImageFile("x", dir.file("no/such/folder/a.bmp"), 100, 0, server);
    EXPECT_TRUE(result.IsFailed()) << endOf(result);
    EXPECT_NE(result.Reason().find("no/such/folder/a.bmp"), std::string::npos);

    fake->script["imh07"] = "not a picture";
    // The answer is checked before the file is made, so a text that is no picture leaves no a.bmp
    // behind.
    result = modImgFetch::SaveImageFile("x", dir.file("a.bmp"), 100, 0, server);
    EXPECT_TRUE(result.IsFailed()) << endOf(result);
    EXPECT_FALSE(fs::exists(dir.file("a.bmp")));

    fake->script["imh07"] = core::errorResult("bad image");
    EXPECT_EQ(endOf(modImgFetch::SaveImageFile("x", dir.file("a.bmp"), 100, 0, server)), "failed: bad image");
}

TEST_F(ImageFiles, SavingAPictureWritesWindowsTypesItselfAndOthersThroughTheServer) {
    // A picture made from file bytes keeps them, and the type of the target decides whether they
    // are used: the .tif save below sends this PNG as it is, while a.bmp is written anew from the
    // pixels.
    const Picture fromPng = Picture::fromFileBytes(imageBytes("PNG", 3, 3, kBlue));
    const std::string iconBytes = imageBytes("ICO", 4, 3, kBlue);
    const Picture icon = Picture::fromFileBytes(iconBytes);

    EXPECT_TRUE(modImgUtils::SavePictureFile(fromPng, dir.file("a.bmp"), 100, 0, server));
    EXPECT_TRUE(testsupport::readFile(dir.file("a.bmp")).starts_with("BM")); // a bitmap, not the PNG it came from
    EXPECT_EQ(decodedImage(testsupport::readFile(dir.file("a.bmp"))).size(), QSize(3, 3));
    EXPECT_TRUE(modImgUtils::SavePictureFile(icon, dir.file("b.ico"), 100, 0, server));
    EXPECT_EQ(testsupport::readFile(dir.file("b.ico")), iconBytes); // an icon stays an icon
    EXPECT_TRUE(fake->calls.empty());

    EXPECT_TRUE(modImgUtils::SavePictureFile(fromPng, dir.file("c.tif"), 70, 4, server));
    ASSERT_EQ(fake->calls.size(), 1u);
    EXPECT_EQ(fake->calls[0].method, "imh17");
    // Argument 2 is the data. The server gets the original PNG and does the conversion to TIFF
    // itself.
    EXPECT_EQ(fake->calls[0].text(2), imageBytes("PNG", 3, 3, kBlue));
    fake->script["imh02"] = core::errorResult("disk full");
    // SavePictureFile only tells whether it worked. An error from the server, a picture with
    // nothing in it and a folder that does not exist all give false, without a run-time error.
    EXPECT_FALSE(modImgUtils::SavePictureFile(fromPng, dir.file("d.png"), 70, 4, server));
    EXPECT_FALSE(modImgUtils::SavePictureFile(Picture(), dir.file("e.png"), 70, 0, server));
    EXPECT_FALSE(modImgUtils::SavePictureFile(fromPng, dir.file("no/such/f.bmp"), 70, 0, server));
}

TEST_F(ImageFiles, ConvertingImageTextPassesCompressionOnlyForTheNameTIFFInEveryForm) {
    // Here the format's name decides, not a path. TIFF counts in either case but TIF does not,
    // unlike the extension when saving: TIF with 3 goes to imh07 and the 3 is dropped. As in
    // saving, a compression of 1 is not passed on.
    const struct {
        const char* format;
        int32_t compression;
        std::vector<std::string> expected;
    } cases[] = {
        {"TIFF", 3, {"imh18", "90", "4", "TIFF", "data", "3"}}, {"tiff", 2, {"imh18", "90", "4", "tiff", "data", "2"}},
        {"TIFF", 1, {"imh07", "90", "4", "TIFF", "data"}},      {"TIF", 3, {"imh07", "90", "4", "TIF", "data"}},
        {"PNG", 3, {"imh07", "90", "4", "PNG", "data"}},
    };
    // Text gives and gets plain text, TakenOver gets the result as core::ImageBytes, and
    // HandedOver passes its input as core::ImageBytes too. The choice of call and its arguments
    // must be the same for all three.
    enum class Form { Text, TakenOver, HandedOver };
    // Answers imh07 and imh18 alike, since script has no entry for either in this test.
    fake->otherwise = "converted";
    for (const Form form : {Form::Text, Form::TakenOver, Form::HandedOver})
        for (const auto& c : cases) {
            fake->calls.clear();
            std::string result;
            if (form == Form::Text)
                result = textOf(modImgUtils::ConvertImageData("data", 90, c.format, c.compression, server));
            else if (form == Form::TakenOver)
                result = textOf(
                    modImgUtils::ConvertImageData<core::ImageBytes>("data", 90, c.format, c.compression, server));
            else
                result = textOf(modImgUtils::ConvertImageData<core::ImageBytes>(
                    core::ImageBytes(std::string("data")), 90, c.format, c.compression, server));
            ASSERT_EQ(fake->calls.size(), 1u);
            std::vector<std::string> seen{fake->calls[0].method};
            const std::vector<std::string> arguments = fake->calls[0].texts();
            // All arguments are compared here, in the order quality, length, format, data and, for
            // imh18 alone, the compression.
            seen.insert(seen.end(), arguments.begin(), arguments.end());
            EXPECT_EQ(seen, c.expected) << c.format;
            EXPECT_EQ(result, "converted") << c.format;
            // takenOver concerns the buffer of the server's answer and handedOver that of the
            // input. Both follow from the form alone, whichever method the case leads to.
            EXPECT_EQ(fake->calls[0].takenOver, form != Form::Text) << c.format;
            EXPECT_EQ(fake->calls[0].handedOver, form == Form::HandedOver) << c.format;
        }
}
