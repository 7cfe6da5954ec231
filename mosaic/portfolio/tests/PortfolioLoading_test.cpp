// Opening documents that ask more than the page holds, and what a long load
// shows and paints meanwhile.
#include "mosaic/portfolio/model/tests/PortfolioTestDocuments.h"
#include "mosaic/portfolio/tests/PortfolioPageFixture.h"

#include "imaging/picturebox/ZbpictureBox.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QScopeGuard>
#include <algorithm>

namespace portfoliotest {
namespace {

using Items = std::vector<HostileItem>;

class PortfolioLoadingTest : public PortfolioPageTest {
protected:
    // The page, made again with room for `items` items whose pictures have
    // `pixels` pixels in all.
    void holdAtMost(int32_t items, int64_t pixels) {
        PortfolioServices made = services();
        made.capacity = {items, pixels};
        page = makePage(std::move(made));
        keep();
    }
    // The page holds only the item "Keep" of 40 x 30 pixels, saved.
    void keep() {
        page->OpenPortfolio(*portfolioDocument({{pictureText(Qt::blue), "Keep", ""}}), false);
        errors.clear();
        server->calls.clear();
    }
    // n items of 40 x 30 pixels, captioned "Rose".
    static std::shared_ptr<clsMemMan> roses(size_t n) {
        return portfolioDocument(Items(n, {pictureText(Qt::red), "Rose", "design"}));
    }
};

TEST_F(PortfolioLoadingTest, MoreItemsThanThePageHoldsAreRefusedAndThePageKeepsItsOwn) {
    holdAtMost(3, 1'000'000);
    const struct {
        const char* what;
        size_t items;
        bool merge;
        bool opens;
        const char* reason;
    } cases[] = {
        {"opening three", 3, false, true, ""},
        {"opening four", 4, false, false, "The portfolio has 4 items; the page holds 3."},
        {"merging two into one", 2, true, true, ""},
        {"merging three into one", 3, true, false,
         "The portfolio has 3 items and the page 1 already; the page holds 3."},
    };
    for (const auto& c : cases) {
        keep();
        EXPECT_EQ(page->OpenPortfolio(*roses(c.items), c.merge), c.opens) << c.what;
        if (c.opens) {
            EXPECT_EQ(page->Items(), static_cast<int32_t>(c.merge ? c.items + 1 : c.items)) << c.what;
            EXPECT_TRUE(errors.empty()) << c.what;
        } else {
            EXPECT_EQ(captions(), std::vector<std::string>{"Keep"}) << c.what;
            EXPECT_EQ(errors, std::vector<int16_t>{130}) << c.what;
            EXPECT_EQ(reasons.back(), c.reason) << c.what;
            EXPECT_FALSE(page->Dirty()) << c.what;
            EXPECT_TRUE(server->calls.empty()) << c.what << ": no picture is read";
        }
    }
}

TEST_F(PortfolioLoadingTest, PicturesOfMorePixelsThanThePageHoldsAreRefused) {
    // Keep's 40 x 30 picture and two more fit; a third does not.
    holdAtMost(100, 3 * 40 * 30);
    EXPECT_TRUE(page->OpenPortfolio(*roses(2), true));
    EXPECT_EQ(page->Items(), 3);

    holdAtMost(100, 3 * 40 * 30);
    EXPECT_FALSE(page->OpenPortfolio(*roses(3), true));
    EXPECT_EQ(captions(), std::vector<std::string>{"Keep"});
    EXPECT_EQ(errors, std::vector<int16_t>{130});
    EXPECT_EQ(reasons.back(), "The portfolio's pictures, with the page's own, need more than the 3600 pixels the page "
                              "holds.");
    EXPECT_FALSE(page->Dirty());

    // A picture whose header claims more is refused before the server reads it.
    holdAtMost(100, 1'000'000);
    EXPECT_FALSE(page->OpenPortfolio(*portfolioDocument({{claimingPng(2000, 1000), "Flood", ""}}), false));
    EXPECT_EQ(captions(), std::vector<std::string>{"Keep"});
    EXPECT_EQ(reasons.back(), "The portfolio's pictures need more than the 1000000 pixels the page holds.");
    EXPECT_TRUE(server->calls.empty());
}

TEST_F(PortfolioLoadingTest, AFullPageTakesNoFurtherItemSayingWhy) {
    holdAtMost(2, 1'000'000);
    addItem("Second");
    addItem("Third");
    EXPECT_EQ(captions(), (std::vector<std::string>{"Keep", "Second"}));
    std::vector<int> loaded;
    for (const auto& [slot, item] : ItemBoxes(*page))
        loaded.push_back(slot);
    EXPECT_EQ(loaded, (std::vector<int>{0, 1}));
    EXPECT_EQ(errors, std::vector<int16_t>{10});
    EXPECT_EQ(reasons.back(), "The page holds 2 items, and has no room for another.");
    EXPECT_EQ(page->GetSelectedItem(), 1) << "the selection stays";
}

TEST_F(PortfolioLoadingTest, APageWhosePicturesFillItsPixelsTakesNoFurtherItemSayingWhy) {
    // Keep's 40 x 30 picture is all the pixels the page holds: a file saved
    // with one more item would be refused on opening.
    holdAtMost(100, 40 * 30);
    addItem("Second");
    EXPECT_EQ(captions(), std::vector<std::string>{"Keep"});
    EXPECT_EQ(errors, std::vector<int16_t>{10});
    EXPECT_EQ(reasons.back(), "The pictures on the page, with this one of 16800 pixels, would need more than the 1200 "
                              "pixels the page holds.");
    EXPECT_EQ(page->GetSelectedItem(), 0) << "the selection stays";
    EXPECT_FALSE(page->Dirty());
}

TEST_F(PortfolioLoadingTest, ALongLoadCountsOnTheStatusLineAHundredTimesAtMost) {
    window.statusTexts.clear();
    ASSERT_TRUE(page->OpenPortfolio(*roses(300), false));
    const auto& texts = window.statusTexts;
    EXPECT_LE(texts.size(), 103u);
    EXPECT_EQ(texts.front(), "Loading portfolio...");
    EXPECT_EQ(texts[1], "Loading portfolio (1 of 300)...");
    EXPECT_EQ(texts[texts.size() - 2], "Loading portfolio (300 of 300)...");
    EXPECT_EQ(texts.back(), "");
    EXPECT_EQ(page->Items(), 300);
}

// The window's status line, painted at once as the window's is, in the
// page's own window.
class PaintedStatus : public modMain::MainWindowStatus {
public:
    explicit PaintedStatus(QWidget& window) : line_(new QLabel(&window)) {
        line_->setGeometry(0, 705, 900, 20);
        line_->show();
    }
    std::string StatusText() const override { return line_->text().toStdString(); }
    void SetStatusText(const std::string& text) override {
        line_->setText(QString::fromStdString(text));
        line_->repaint();
    }

private:
    QLabel* line_;
};

// Counts the paint events of the items' picture boxes.
class ItemPaints : public QObject {
public:
    ItemPaints() { QCoreApplication::instance()->installEventFilter(this); }
    ~ItemPaints() override { QCoreApplication::instance()->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && qobject_cast<ZbpictureBox*>(watched))
            ++count;
        return false;
    }
};

TEST_F(PortfolioLoadingTest, WhileADocumentLoadsTheStatusLinePaintsAloneEachItemOnce) {
    QWidget mainWindow;
    mainWindow.resize(900, 730);
    mainWindow.show();
    PaintedStatus status(mainWindow);
    page = makePage(services(&status), &mainWindow);
    const auto beforeTheWindow = qScopeGuard([this] { page.reset(); });
    QCoreApplication::processEvents();

    const size_t n = 16;
    ItemPaints paints;
    ASSERT_TRUE(page->OpenPortfolio(*roses(n), false));
    EXPECT_LE(paints.count, static_cast<int>(n)) << "every item painted once at most, when the load is done";
}

} // namespace
} // namespace portfoliotest
