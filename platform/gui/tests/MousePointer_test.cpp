/*
 * Checks what a pointer number turns into. CursorForPointer either gives a cursor, gives none, or
 * raises run-time error 380. The tests take these outcomes in turn: a table of fixed shapes, the
 * custom pointer that needs a picture, and numbers that name nothing.
 */
#include "platform/gui/MousePointer.h"

#include "testsupport/RunTimeErrors.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace platform::gui;

TEST(MousePointer, NumbersMapToTheirCursorShapes) {
    const std::pair<int16_t, Qt::CursorShape> table[] = {
        {1, Qt::ArrowCursor},   {2, Qt::CrossCursor},      {3, Qt::IBeamCursor},    {4, Qt::ArrowCursor},
        {5, Qt::SizeAllCursor}, {6, Qt::SizeBDiagCursor},  {7, Qt::SizeVerCursor},  {8, Qt::SizeFDiagCursor},
        {9, Qt::SizeHorCursor}, {10, Qt::UpArrowCursor},   {11, Qt::WaitCursor},    {12, Qt::ForbiddenCursor},
        {13, Qt::BusyCursor},   {14, Qt::WhatsThisCursor}, {15, Qt::SizeAllCursor},
    };
    for (const auto& [pointer, shape] : table) {
        const auto cursor = CursorForPointer(pointer);
        ASSERT_TRUE(cursor) << pointer;
        EXPECT_EQ(cursor->shape(), shape) << pointer;
    }
    EXPECT_FALSE(CursorForPointer(0)) << "the default pointer is the parent's";
}

TEST(MousePointer, CustomPointerShowsTheIconWhenThereIsOne) {
    EXPECT_FALSE(CursorForPointer(99)) << "no icon: the default pointer";
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::red);
    const auto cursor = CursorForPointer(99, Picture(image));
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor->pixmap().size(), QSize(32, 32));
    // The hot spot is the middle of the picture: 32 / 2 = 16 each way.
    EXPECT_EQ(cursor->hotSpot(), QPoint(16, 16));
}

TEST(MousePointer, NumbersNamingNoPointerAreRefused) {
    // These are the neighbours of the accepted numbers: -1 and 16 lie beside 0 to 15, 98 and 100
    // beside 99.
    for (const int16_t pointer : {int16_t(-1), int16_t(16), int16_t(98), int16_t(100)}) {
        EXPECT_FALSE(IsMousePointer(pointer));
        EXPECT_EQ(testsupport::errorNumberOf([&] { CursorForPointer(pointer); }), 380) << pointer;
    }
}
