// Pictures that come from outside the user's own choice of a file reach the
// image server as image data, which draws no file an SVG names: pasted from
// the clipboard (the program's own or another's), and held in a document
// (a portfolio's items, the watermark dialog's marks, a presentation's
// picture, a mosaic's parents). An SVG among them that names a picture of
// the user's never shows that picture's pixels, whatever form its reference
// takes. (The fetches over HTTP and FTP have their own table beside them.)
#include "EditCommandFakes.h"
#include "ForeignClipboard.h"
#include "app/EditCommands.h"
#include "artwork/model/WatermarkReading.h"
#include "artwork/presentation/model/PresentationDocument.h"
#include "artwork/presentation/model/PresentationModel.h"
#include "core/model/clsMemMan.h"
#include "core/services/DocumentStore.h"
#include "core/services/tests/FakeWindowRoles.h"
#include "core/services/tests/StoppableSteps.h"
#include "mosaic/model/MosaicModel.h"
#include "mosaic/portfolio/model/PortfolioModel.h"
#include "platform/gui/Screen.h"
#include "testsupport/BuiltImageServer.h"
#include "testsupport/ImageBytes.h"
#include "testsupport/LocalPictureSvgs.h"
#include "testsupport/TempDir.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

namespace {

using Pictures = std::vector<QImage>;

class OutsidePictures : public testing::Test {
protected:
    void SetUp() override {
        platform::gui::setTwipsPerPixel(15);
        QGuiApplication::clipboard()->clear();
        built = testsupport::builtImageServer(folder.path() / "registry");
        ASSERT_TRUE(built);
    }
    void TearDown() override {
        QGuiApplication::clipboard()->clear();
        platform::gui::setTwipsPerPixel(0);
    }

    core::ImageServer server() const { return core::ImageServer(built); }

    // What Paste places of the clipboard's picture file, offered by this
    // program or by another under the type.
    Pictures pasted(const std::string& svg, const std::string& type, bool ownData) {
        TabbedWindow window;
        window.importPlaces = true;
        modMain::WindowJobs jobs{&window, &window};
        std::vector<std::string> log;
        EditPage grid("Grid", log);
        EditCommands commands{{.window = window,
                               .jobs = jobs,
                               .page = [&](int16_t) -> modMain::DocumentPage* { return &grid; },
                               .shownTab = [] { return modMain::GridDesignTab; },
                               .dialogColor = [] { return 0; },
                               .server = server()}};
        ModalDialogDriver driver(ModalDialogDriver::pressOK); // message 10, where it is refused
        foreignclipboard::Transfer transfer;
        transfer.bytes = svg;
        if (ownData) {
            auto* data = new QMimeData;
            data->setData(QString::fromStdString(type), QByteArray::fromStdString(svg));
            QGuiApplication::clipboard()->setMimeData(data);
        } else {
            foreignclipboard::offer({{type.c_str(), svg}});
        }
        commands.Paste();
        Pictures placed;
        for (const platform::gui::Picture& picture : window.imported)
            placed.push_back(picture.image());
        return placed;
    }

    // The pictures of a portfolio's items as the page opens them.
    Pictures portfolioItems(const std::string& svg) {
        const std::string path = folder.file("items.vjPort");
        EXPECT_TRUE(portfolio::GatherDocument({{svg, "", "drawing", true}}, core::Date{45000})->Cache(path));
        const portfolio::DocumentReading read =
            portfolio::ReadDocumentFile(path, {portfolio::ProgramPageCapacity}, server());
        Pictures pictures;
        if (read)
            for (const portfolio::Item& item : read->items)
                pictures.push_back(item.picture.image());
        return pictures;
    }

    // The watermark dialog's marks of a portfolio's items.
    Pictures watermarkMarks(const std::string& svg) {
        const std::string path = folder.file("marks.vjPort");
        EXPECT_TRUE(portfolio::GatherDocument({{svg, "", "mark", true}}, core::Date{45000})->Cache(path));
        const artwork::WatermarkReading read = artwork::ReadWatermarkFile(path, server());
        Pictures pictures;
        if (read)
            for (const artwork::WatermarkMark& mark : *read)
                pictures.push_back(mark.picture.image());
        return pictures;
    }

    // The picture of a presentation as its open reads it.
    Pictures presentationPicture(const std::string& svg) {
        const std::string path = folder.file("shown.vjPres");
        artwork::PresentationValues values;
        values.sourceImage = svg;
        clsMemMan store = artwork::PresentationStore(values, core::Date{45000});
        EXPECT_TRUE(store.Cache(path));
        std::atomic<bool> stop = false;
        StoppableSteps steps(stop);
        const platform::Outcome<artwork::OpenedPresentation> read = artwork::PresentationModel().Read(path)(steps);
        return read ? Pictures{read->source.image()} : Pictures{};
    }

    // A mosaic's parents and tiles as its open reads them, from a file
    // whose parent's picture is the drawing.
    Pictures mosaicParents(const std::string& svg) {
        FakeWindowRoles window;
        MosaicModel model({.busy = window,
                           .status = window,
                           .reportError = [](int16_t, const std::vector<core::Variant>&) {},
                           .imageServer = server(),
                           .readingServer =
                               [this](const std::atomic<bool>& stop) {
                                   return core::ImageServer(std::make_shared<core::KeptLumexaConnection>(
                                       platform::Registry(folder.path() / "registry"), &stop));
                               }});
        model.NewMosaic();
        model.AddItem(platform::gui::Picture(testsupport::solidImage(16, 16, Qt::blue)), false);
        model.AddTile("000000");
        const std::string path = folder.file("parents.vjMos");
        EXPECT_TRUE(model.SaveMosaic(path));
        clsMemMan store;
        EXPECT_TRUE(modMain::RestoreDocument(store, path, "Mosaic"));
        std::vector<core::Variant> entry(static_cast<size_t>(store.Columns()));
        for (int32_t position = 1; position <= store.VariableCount(); ++position) {
            store.GetValuesByIndex(position, entry);
            if (entry[0].toString() == "0") { // a parent
                entry[1] = core::Variant(svg);
                store.SetVariable(store.GetVariableByIndex(position), entry);
            }
        }
        EXPECT_TRUE(store.Cache(path));
        model.NewMosaic();
        Pictures pictures;
        if (model.OpenMosaic(path)) {
            for (const MosaicParent& parent : model.ParentSlots())
                pictures.push_back(parent.picture.image());
            for (const auto& tile : model.TileSlots())
                pictures.push_back(tile.picture.image());
        }
        return pictures;
    }

    testsupport::TempDir folder;
    std::shared_ptr<core::ImageServerConnection> built;
};

TEST_F(OutsidePictures, NoneShowsAPictureOfTheUsersThatAnSvgAmongThemNames) {
    const testsupport::LocalPictureSvgs own(folder.path());
    const struct {
        const char* name;
        std::function<Pictures(const std::string& svg)> wayIn;
    } waysIn[] = {
        {"pasted as SVG", [&](const std::string& svg) { return pasted(svg, "image/svg+xml", true); }},
        {"pasted as PICT", [&](const std::string& svg) { return pasted(svg, "image/x-pict", true); }},
        {"pasted as PNG", [&](const std::string& svg) { return pasted(svg, "image/png", true); }},
        {"pasted from another program", [&](const std::string& svg) { return pasted(svg, "image/svg+xml", false); }},
        {"a portfolio's item", [&](const std::string& svg) { return portfolioItems(svg); }},
        {"a watermark from a portfolio", [&](const std::string& svg) { return watermarkMarks(svg); }},
        {"a presentation's picture", [&](const std::string& svg) { return presentationPicture(svg); }},
        {"a mosaic's parent", [&](const std::string& svg) { return mosaicParents(svg); }},
    };
    for (const auto& way : waysIn) {
        // The way in shows a picture it is given: the user's own, as it is.
        const Pictures given = way.wayIn(own.pictureBytes());
        EXPECT_TRUE(std::any_of(given.begin(), given.end(), [&](const QImage& shown) {
            return own.showsLocalPicture(shown);
        })) << way.name;
        for (const auto& form : own.forms())
            for (const QImage& shown : way.wayIn(form.svg))
                EXPECT_FALSE(own.showsLocalPicture(shown)) << way.name << ", " << form.name;
    }
}

} // namespace
