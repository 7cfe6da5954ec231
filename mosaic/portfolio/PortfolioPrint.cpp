// Printing the portfolio: every item as a captioned thumbnail, page after
// page, with a header and a credit line, on the printer chosen for this
// print in the printer dialog (set up as the program's printer at first).
#include "mosaic/portfolio/Portfolio.h"

#include "core/ui/Jobs.h"
#include "core/ui/modMainMessages.h"
#include "imaging/picturebox/ZbpictureBox.h"
#include "mosaic/portfolio/SheetTurns.h"
#include "mosaic/portfolio/model/PortfolioPrintLayout.h"
#include "platform/gui/Screen.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QTimer>
#include <exception>
#include <memory>

namespace {

constexpr int16_t PrintError = 600;
constexpr int HeaderPoints = 10;
constexpr int CaptionPoints = 8;

QFont printFont(int points) {
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(points);
    font.setBold(false);
    font.setItalic(false);
    font.setStrikeOut(false);
    font.setUnderline(false);
    return font;
}

// A painter on the printer's sheet, in twips from the printable area's
// top-left corner; a picture's pixel is a screen pixel, of the screen's size
// read on the window's thread.
class SheetPainter {
public:
    SheetPainter(QPainter& painter, const modMain::PrinterFacts& facts, platform::gui::TwipsPerPixel screen)
        : painter_(painter), facts_(facts), screen_(screen) {
        painter_.setBackgroundMode(Qt::OpaqueMode);
        painter_.setBackground(Qt::white);
        painter_.setPen(Qt::black);
    }

    void setFont(int points) { painter_.setFont(printFont(points)); }
    QFontMetricsF metrics() const { return QFontMetricsF(painter_.font(), painter_.device()); }
    double textWidth(const std::string& text) const {
        return metrics().horizontalAdvance(QString::fromStdString(text)) * facts_.TwipsPerPixelX;
    }
    // The height of a line of text, as that of "Ag".
    double lineHeight() const { return metrics().height() * facts_.TwipsPerPixelY; }
    // The text with its top-left corner at the place.
    void text(QPointF place, const std::string& text) {
        painter_.drawText(
            QPointF(place.x() / facts_.TwipsPerPixelX, place.y() / facts_.TwipsPerPixelY + metrics().ascent()),
            QString::fromStdString(text));
    }
    // The picture at its own size: a pixel is a screen pixel.
    void picture(QPointF place, const platform::gui::Picture& picture) {
        const double width = screen_.pixelsToTwipsX(picture.widthPixels()) / facts_.TwipsPerPixelX;
        const double height = screen_.pixelsToTwipsY(picture.heightPixels()) / facts_.TwipsPerPixelY;
        painter_.drawImage(QRectF(place.x() / facts_.TwipsPerPixelX, place.y() / facts_.TwipsPerPixelY, width, height),
                           picture.image());
    }

private:
    QPainter& painter_;
    const modMain::PrinterFacts& facts_;
    platform::gui::TwipsPerPixel screen_;
};

// Escape pressed while a printer's sheets are printed: the print is aborted.
struct PrintStopped : std::exception {
    const char* what() const noexcept override { return "The print was stopped."; }
};

} // namespace

void Portfolio::PrintPortfolio() {
    if (Items() == 0)
        return;
    // The printer and file chosen here serve this print only: the program's
    // printer stays as File > Print and Print setup know it.
    const std::unique_ptr<modMain::ProgramPrinter> own = services_.printer.dlgPrinter().ForOneJob();
    modMain::ProgramPrinter& printer = *own;
    // However the print ends, the status line then shows again what it
    // showed before it.
    const std::string statusBefore = services_.status.StatusText();
    // A print to a file replaces no file unasked.
    if (!printer.ShowPrinter("Print Portfolio", this) || !printer.ChooseOutput(this)) {
        if (services_.status.StatusText() != statusBefore)
            services_.status.SetStatusText(statusBefore);
        return;
    }
    const modMain::BusyGuard busy(services_.busy);
    const modMain::PrinterFacts facts = printer.Facts();
    const platform::gui::TwipsPerPixel screen = platform::gui::screenTwipsPerPixel();
    std::vector<QSizeF> cells;
    for (int slot = 0; slot < model_.count(); ++slot) {
        const ZbpictureBox& box = item(static_cast<int16_t>(slot));
        cells.emplace_back(box.MaxWidth(), box.MaxHeight());
    }
    // The captions are read where they are, not copied: a document's may run
    // to megabytes, and the window is busy while the print runs, so nothing
    // changes them.
    const auto captionOf = [this](int slot) -> const std::string& { return model_.item(slot).caption; };
    const std::vector<portfolio::PrintedPage> pages =
        portfolio::LayoutPrintedPages(cells, facts.PrintableWidth, facts.PrintableHeight, model_.name());
    const double captionLimit = portfolio::CaptionWidthLimit(cells.front());
    const std::string credit = services_.creditLine ? services_.creditLine() : std::string();
    const auto pageText = [&](int sheet) {
        return "Printing page " + std::to_string(pages[static_cast<size_t>(sheet)].number) + "...";
    };

    // A page's pictures are taken from its boxes, on the window's thread,
    // before it begins, so that a picture that fails ends the print without
    // a half-printed page.
    std::vector<platform::gui::Picture> pictures;
    const auto takePictures = [&](int sheet) {
        pictures.clear();
        for (const portfolio::PrintedItem& placed : pages[static_cast<size_t>(sheet)].items) {
            pictures.push_back(item(static_cast<int16_t>(placed.item)).DisplayPicture());
            if (pictures.back().isEmpty())
                return platform::Outcome<>::Failed("The picture of \"" + captionOf(placed.item) +
                                                   "\" cannot be printed.");
        }
        return platform::Outcome<>::Done();
    };
    // A sheet of large thumbnails takes a while to paint: rowBegins, called
    // as each row of it begins, asks whether the print is to stop and
    // throws when it is.
    const auto paint = [&](int sheet, QPainter& painter, const std::function<void()>& rowBegins) {
        const portfolio::PrintedPage& page = pages[static_cast<size_t>(sheet)];
        SheetPainter sheetPainter(painter, facts, screen);
        sheetPainter.setFont(HeaderPoints);
        sheetPainter.text(portfolio::CreditLinePlace(facts.PrintableHeight, sheetPainter.lineHeight()), credit);
        sheetPainter.text(portfolio::HeaderPlace(), page.header);
        sheetPainter.setFont(CaptionPoints);
        for (size_t k = 0; k < page.items.size(); ++k) {
            const portfolio::PrintedItem& placed = page.items[k];
            if (k == 0 || placed.place.y() != page.items[k - 1].place.y())
                rowBegins();
            sheetPainter.picture(placed.place, pictures[k]);
            const std::string caption =
                portfolio::FitPrintedCaption(captionOf(placed.item), captionLimit,
                                             [&](const std::string& text) { return sheetPainter.textWidth(text); });
            sheetPainter.text(portfolio::CaptionPlace(placed.place, cells[placed.item], sheetPainter.textWidth(caption)),
                              caption);
        }
    };

    const auto sheets = static_cast<int>(pages.size());
    platform::Outcome<> ended = platform::Outcome<>::Done();
    if (!facts.OutputFile.empty()) {
        // Qt paints a PDF file on any thread: the print is a job, which hands
        // each page's pictures over from the window's thread and stops
        // between and inside its pages; a stopped print leaves no file.
        QTimer pieces;
        connect(&pieces, &QTimer::timeout, this, &Portfolio::runWindowCall);
        pieces.start(1);
        ended = services_.jobs.Run(
            {[&](modMain::JobSteps& steps) {
                 const platform::Outcome<> printed = printer.PrintJob(
                     sheets,
                     [&](int sheet) {
                         steps.At(sheet + 1);
                         platform::Outcome<> ready = platform::Outcome<>::Done();
                         onWindowThread([&] { ready = takePictures(sheet); });
                         return ready;
                     },
                     [&](int sheet, QPainter& painter) {
                         paint(sheet, painter, [&] { steps.Check(); });
                         steps.Check();
                     });
                 if (!printed)
                     throw modMain::JobFailed{printed.Reason()};
             },
             [&](int step) { return pageText(step - 1); }, 0});
    } else {
        // A printer's sheets are painted here, the event loop turning
        // between them and between their rows, and Escape stops the print at
        // the next turn: the document is then aborted, so nothing is sent.
        SheetTurns turns;
        bool stopped = false;
        const auto turnAndAskStop = [&] {
            if (turns.TurnAndAskStop()) {
                stopped = true;
                throw PrintStopped();
            }
        };
        try {
            ended = printer.PrintJob(
                sheets,
                [&](int sheet) {
                    if (sheet > 0)
                        turnAndAskStop();
                    services_.status.SetStatusText(pageText(sheet));
                    return takePictures(sheet);
                },
                [&](int sheet, QPainter& painter) { paint(sheet, painter, turnAndAskStop); });
        } catch (const PrintStopped&) {
            // The printer aborted its document on the throw, and passed it
            // on or made it the print's failure.
        }
        if (stopped)
            ended = platform::Outcome<>::Cancelled();
    }
    if (services_.status.StatusText() != statusBefore)
        services_.status.SetStatusText(statusBefore);
    if (ended.IsFailed())
        reportFailure(PrintError, ended.Reason());
}
