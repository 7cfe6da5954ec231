// A short run of what the portfolio fuzz target checks, with the image server
// as built (the fuzz target's own runs take longer and need clang): the seed
// documents, then a few hundred files made from them, half by changing one
// value of an entry (its bytes, its type, a picture that claims much), half
// by flipping, setting, cutting and repeating the file's bytes.
#include "mosaic/portfolio/model/tests/PortfolioTestDocuments.h"
#include "mosaic/portfolio/tests/PortfolioFileCheck.h"

#include "core/model/clsMemMan.h"
#include "platform/gui/Screen.h"
#include "testsupport/BuiltImageServer.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>
#include <random>

namespace portfoliotest {
namespace {

void mutate(std::string& bytes, std::mt19937& random) {
    const auto at = [&] { return bytes.empty() ? size_t{0} : random() % bytes.size(); };
    for (int changes = 1 + static_cast<int>(random() % 4); changes > 0 && !bytes.empty(); --changes) {
        switch (random() % 5) {
        case 0: bytes[at()] ^= static_cast<char>(1 << (random() % 8)); break;
        case 1: bytes[at()] = "\x00\x01\x7f\x80\xff"[random() % 5]; break;
        case 2: bytes.resize(at()); break;
        case 3: {
            const size_t from = at();
            bytes.insert(at(), bytes.substr(from, random() % 64));
            break;
        }
        default: bytes.insert(at(), std::string(1 + random() % 8, static_cast<char>(random())));
        }
    }
}

// One value of one entry of the document changed.
void mutateValue(clsMemMan& document, std::mt19937& random) {
    using core::Variant;
    const int32_t position = static_cast<int32_t>(random() % static_cast<unsigned>(document.VariableCount() + 1));
    std::vector<Variant> values(static_cast<size_t>(document.Columns()));
    if (!document.GetValuesByIndex(position, values) || values.empty())
        return;
    Variant& value = values[random() % values.size()];
    switch (random() % 5) {
    case 0:
        if (value.type() == Variant::Type::String) {
            std::string text = value.toString();
            mutate(text, random);
            value = Variant(text);
        }
        break;
    case 1: value = Variant(static_cast<int32_t>(random())); break;
    case 2: value = random() % 2 ? Variant() : Variant(core::Null{}); break;
    case 3: // a picture, in the column that holds one
        values[0] = Variant(claimingPng(1 + static_cast<int>(random() % 9000), 1 + static_cast<int>(random() % 9000)));
        break;
    default: value = Variant(std::string(random() % 300, static_cast<char>(' ' + random() % 95)));
    }
    document.SetVariable(document.GetVariableByIndex(position), values);
}

TEST(PortfolioFileShortRun, DamagedFilesOpenOrAreRefusedAsThePagePromises) {
    platform::gui::setTwipsPerPixel(15);
    testsupport::TempDir folder;
    const auto built = testsupport::builtImageServer(folder.path() / "registry");
    ASSERT_TRUE(built);
    PortfolioFileCheck check{core::ImageServer(built)};

    const std::string path = folder.file("input.vjPort");
    const auto fileOf = [&](clsMemMan& document) {
        EXPECT_TRUE(document.Cache(path));
        return testsupport::readFile(path);
    };
    const std::vector<NamedDocument> seeds = SeedPortfolios();
    for (const NamedDocument& seed : seeds)
        EXPECT_EQ(check.check(fileOf(*seed.document)), "") << seed.name;
    std::mt19937 random(38);
    for (int round = 0; round < 500; ++round) {
        clsMemMan document = *seeds[random() % seeds.size()].document;
        std::string bytes;
        if (round % 2 == 0) {
            mutateValue(document, random);
            bytes = fileOf(document);
        } else {
            bytes = fileOf(document);
            mutate(bytes, random);
        }
        EXPECT_EQ(check.check(bytes), "") << "round " << round;
    }
    platform::gui::setTwipsPerPixel(0);
}

} // namespace
} // namespace portfoliotest
