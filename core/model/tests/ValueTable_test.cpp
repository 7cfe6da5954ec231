#include "core/model/ValueTable.h"

#include "core/model/clsMemMan.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

using core::Variant;

namespace {

// Rows of 2,048 values: 80 KiB each, so a piece holds some hundred rows.
constexpr size_t Width = 2048;

void fill(ValueTable& table, size_t from) {
    for (size_t r = from; r < table.rows(); ++r)
        for (size_t c = 0; c < Width; c += 511)
            table.row(r)[c] = Variant(static_cast<int32_t>(r * Width + c));
}

// Every row holds what fill put there, and the pieces give the rows in
// order, whole.
void expectFilled(const ValueTable& table) {
    size_t cells = 0;
    for (const std::span<const Variant> piece : table.pieces()) {
        ASSERT_EQ(piece.size() % Width, 0u);
        for (size_t at = 0; at < piece.size(); at += Width) {
            const size_t r = (cells + at) / Width;
            ASSERT_EQ(piece.data() + at, table.row(r)) << "row " << r;
            for (size_t c = 0; c < Width; c += 511)
                ASSERT_EQ(table.row(r)[c], Variant(static_cast<int32_t>(r * Width + c))) << "row " << r;
        }
        cells += piece.size();
    }
    EXPECT_EQ(cells, table.rows() * Width);
}

TEST(ValueTable, RowsAcrossPiecesStayInPlaceAndInOrder) {
    // Grown a row at a time, reserved whole first, grown in runs, cut back
    // into a piece, to its boundary and to one row, and grown again.
    ValueTable grown(Width);
    for (int r = 0; r < 700; ++r)
        grown.appendRows(1);
    fill(grown, 0);
    expectFilled(grown);
    EXPECT_GT(grown.pieces().size(), 3u);

    ValueTable reserved(Width);
    reserved.reserve(1000);
    reserved.appendRows(999);
    fill(reserved, 0);
    const Variant* kept = reserved.row(640);
    reserved.appendRows(300);
    EXPECT_EQ(reserved.row(640), kept);
    fill(reserved, 1000);
    expectFilled(reserved);

    for (const size_t rows : {size_t{777}, reserved.pieces()[0].size() / Width * 2, size_t{1}}) {
        reserved.truncate(rows);
        EXPECT_EQ(reserved.rows(), rows);
        expectFilled(reserved);
    }
    reserved.appendRows(500);
    fill(reserved, 0);
    expectFilled(reserved);
}

// A keyed store whose table spans many pieces: entries deleted and their
// rows reused, written, read back and reorganized.
TEST(ValueTable, AStoreOfManyPiecesRoundTrips) {
    testsupport::TempDir dir;
    clsMemMan store;
    store.Columns(static_cast<int32_t>(Width - 1));
    std::vector<Variant> values(Width - 1);
    for (int entry = 0; entry < 600; ++entry) {
        values[0] = Variant(int32_t(entry));
        values[Width - 2] = Variant("last " + std::to_string(entry));
        ASSERT_TRUE(store.SetVariable("entry " + std::to_string(entry), values));
    }
    for (int entry = 0; entry < 600; entry += 7)
        ASSERT_TRUE(store.DeleteVariable("entry " + std::to_string(entry)));
    ASSERT_TRUE(store.SetVariable("late", values));
    ASSERT_TRUE(store.Cache(dir.file("many")));

    clsMemMan restored;
    ASSERT_TRUE(restored.Restore(dir.file("many")));
    ASSERT_TRUE(store.Reorganize());
    for (clsMemMan* each : {&restored, &store}) {
        ASSERT_EQ(each->VariableCount(), store.VariableCount());
        for (int entry = 1; entry < 600; entry += 13) {
            std::vector<Variant> got(Width - 1);
            ASSERT_EQ(each->GetVariable("entry " + std::to_string(entry), got), entry % 7 != 0);
            if (entry % 7 != 0) {
                EXPECT_EQ(got[0], Variant(int32_t(entry)));
                EXPECT_EQ(got[Width - 2], Variant("last " + std::to_string(entry)));
            }
        }
    }
}

} // namespace
