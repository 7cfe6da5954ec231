// Printing the portfolio: every item as a captioned thumbnail, page after
// page, with a header and a credit line, on the printer chosen for this
// print in the printer dialog (set up as the program's printer at first).
#include "mosaic/portfolio/Portfolio.h"

#include "core/ui/modMainMessages.h"
#include "imaging/picturebox/ZbpictureBox.h"
#include "mosaic/portfolio/model/PortfolioPrintLayout.h"
#include "platform/gui/Screen.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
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
// top-left corner.
class SheetPainter {
public:
    SheetPainter(QPainter& painter, const modMain::PrinterFacts& facts) : painter_(painter), facts_(facts) {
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
        const double width = platform::gui::pixelsToTwipsX(picture.widthPixels()) / facts_.TwipsPerPixelX;
        const double height = platform::gui::pixelsToTwipsY(picture.heightPixels()) / facts_.TwipsPerPixelY;
        painter_.drawImage(QRectF(place.x() / facts_.TwipsPerPixelX, place.y() / facts_.TwipsPerPixelY, width, height),
                           picture.image());
    }

private:
    QPainter& painter_;
    const modMain::PrinterFacts& facts_;
};

} // namespace

void Portfolio::PrintPortfolio() {
    if (Items() == 0)
        return;
    // The printer and file chosen here serve this print only: the program's
    // printer stays as File > Print and Print setup know it.
    const std::unique_ptr<modMain::ProgramPrinter> own = services_.printer.dlgPrinter().ForOneJob();
    modMain::ProgramPrinter& printer = *own;
    // A print to a file replaces no file unasked.
    if (printer.ShowPrinter("Print Portfolio", this) && printer.ChooseOutput(this)) {
        const modMain::BusyGuard busy(services_.busy);
        const modMain::PrinterFacts facts = printer.Facts();
        std::vector<int16_t> printed;
        std::vector<QSizeF> cells;
        for (int slot = 0; slot < model_.count(); ++slot) {
            const ZbpictureBox& box = item(static_cast<int16_t>(slot));
            printed.push_back(static_cast<int16_t>(slot));
            cells.emplace_back(box.MaxWidth(), box.MaxHeight());
        }
        const std::vector<portfolio::PrintedPage> pages =
            portfolio::LayoutPrintedPages(cells, facts.PrintableWidth, facts.PrintableHeight, model_.name());
        const double captionLimit = portfolio::CaptionWidthLimit(cells.front());
        const std::string credit = services_.creditLine ? services_.creditLine() : std::string();

        // A page's pictures are taken before it begins, so that a picture
        // that fails ends the job without a half-printed page.
        std::vector<platform::gui::Picture> pictures;
        const auto ready = [&](int sheet, std::string& error) {
            const portfolio::PrintedPage& page = pages[static_cast<size_t>(sheet)];
            services_.status.SetStatusText("Printing page " + std::to_string(page.number) + "...");
            pictures.clear();
            for (const portfolio::PrintedItem& placed : page.items) {
                pictures.push_back(item(printed[placed.item]).DisplayPicture());
                if (pictures.back().isEmpty()) {
                    error = "The picture of \"" + model_.item(printed[placed.item]).caption + "\" cannot be printed.";
                    return false;
                }
            }
            return true;
        };
        const auto paint = [&](int sheet, QPainter& painter) {
            const portfolio::PrintedPage& page = pages[static_cast<size_t>(sheet)];
            SheetPainter sheetPainter(painter, facts);
            sheetPainter.setFont(HeaderPoints);
            sheetPainter.text(portfolio::CreditLinePlace(facts.PrintableHeight, sheetPainter.lineHeight()), credit);
            sheetPainter.text(portfolio::HeaderPlace(), page.header);
            sheetPainter.setFont(CaptionPoints);
            for (size_t k = 0; k < page.items.size(); ++k) {
                const portfolio::PrintedItem& placed = page.items[k];
                sheetPainter.picture(placed.place, pictures[k]);
                const std::string caption =
                    portfolio::FitPrintedCaption(model_.item(printed[placed.item]).caption, captionLimit,
                                                 [&](const std::string& text) { return sheetPainter.textWidth(text); });
                sheetPainter.text(
                    portfolio::CaptionPlace(placed.place, cells[placed.item], sheetPainter.textWidth(caption)),
                    caption);
            }
        };
        std::string error;
        if (!printer.PrintJob(static_cast<int>(pages.size()), ready, paint, error))
            reportFailure(PrintError, error);
    }
    services_.status.SetStatusText("");
}
