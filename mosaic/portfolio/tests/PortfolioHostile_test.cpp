// Hostile portfolio files of at most 4 MB, opened as the window's Open command
// opens them, on a page with the image server as built: each opens or is
// refused as more than the page takes (message 130), and a refused one leaves
// the page as it was.
// (How long each takes and how much memory, bench/portfolio_bench.cpp says.)
#include "mosaic/portfolio/model/tests/PortfolioTestDocuments.h"
#include "mosaic/portfolio/tests/PortfolioPageFixture.h"

#include "core/services/DocumentStore.h"
#include "imaging/picturebox/ZbpictureBox.h"
#include "testsupport/BuiltImageServer.h"
#include "testsupport/TempDir.h"

#include <cctype>
#include <filesystem>

namespace portfoliotest {
namespace {

class PortfolioHostileTest : public PortfolioPageTest, public testing::WithParamInterface<size_t> {};

// Whether the sanitizers watch this build: under them a thousand picture
// boxes take minutes to make.
constexpr bool Sanitized =
#if defined(__SANITIZE_ADDRESS__)
    true;
#else
    false;
#endif

TEST_P(PortfolioHostileTest, OpensOrIsRefusedLeavingThePageAsItWas) {
    const HostilePortfolio& hostile = HostilePortfolios()[GetParam()];
    const std::shared_ptr<clsMemMan> document = hostile.make();
    const int32_t items = portfolio::CountItems(*document);
    if (Sanitized && items >= 1000 && items <= portfolio::ProgramPageCapacity.items)
        GTEST_SKIP() << "a thousand items and more are read by the plain build's run; the smaller documents here "
                        "and PortfolioLoadingTest take the same paths under the sanitizers";
    testsupport::TempDir folder;
    const auto built = testsupport::builtImageServer(folder.path() / "registry");
    ASSERT_TRUE(built);
    PortfolioServices made = services();
    made.imageServer = core::ImageServer(built);
    page = makePage(std::move(made));
    ASSERT_TRUE(page->OpenPortfolio(*portfolioDocument({{pictureText(Qt::blue), "Keep", ""}}), false));

    const std::string path = folder.file("hostile.vjPort");
    ASSERT_TRUE(document->Cache(path));
    ASSERT_LE(std::filesystem::file_size(path), 4u << 20);
    clsMemMan store;
    ASSERT_TRUE(modMain::RestoreDocument(store, path, modMain::PortfolioKind));
    errors.clear();
    const bool opened = page->OpenPortfolio(store, false);
    if (hostile.outcome == HostileOutcome::Refused) {
        EXPECT_FALSE(opened);
        EXPECT_EQ(errors, std::vector<int16_t>{130}) << "more than the page takes";
        EXPECT_EQ(captions(), std::vector<std::string>{"Keep"});
        return;
    }
    EXPECT_TRUE(opened);
    EXPECT_TRUE(errors.empty());
    EXPECT_GE(page->Items(), 1);
    for (const auto& [slot, item] : ItemBoxes(*page)) {
        if (ShowsItem(*item)) {
            EXPECT_FALSE(item->Picture().isEmpty()) << slot;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, PortfolioHostileTest, testing::Range(size_t{0}, HostilePortfolios().size()),
                         [](const testing::TestParamInfo<size_t>& info) {
                             std::string name;
                             for (const char c : std::string(HostilePortfolios()[info.param].name))
                                 if (std::isalnum(static_cast<unsigned char>(c)))
                                     name += c;
                             return name;
                         });

} // namespace
} // namespace portfoliotest
