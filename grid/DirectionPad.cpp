/*
 * Builds eight arrow buttons round a middle shape and reports their clicks by direction name. The
 * host's order decides only which array slot a button gets; its arrow, tag and cell come from the
 * direction itself. Later look-ups therefore compare tags, not indexes.
 */
#include "grid/DirectionPad.h"

#include "platform/widgets/TwipsGeometry.h"
#include "widgets/ShapeControl.h"

#include <QPushButton>

namespace {

// The arrow pointing towards each direction, clockwise from up-and-left.
constexpr std::array<char16_t, 8> Arrows{u'\u2196', u'\u2191', u'\u2197', u'\u2192',
                                         u'\u2198', u'\u2193', u'\u2199', u'\u2190'};

} // namespace

DirectionPad::DirectionPad(const std::array<PadDirection, 8>& order, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DirectionPad"));
    // Two steps and one button: 2 * 330 + 300 = 960 twips.
    const double side = 2 * PitchTwips + ButtonTwips;
    platform::gui::resizeTwips(*this, side, side);

    shpMiddle = new ShapeControl(ShapeControl::Kind::RoundedRectangle, this);
    shpMiddle->setObjectName(QStringLiteral("shpMiddle"));
    shpMiddle->setFillColor(MiddleColor);
    // Centres the square in the middle cell: 330 + (300 - 240) / 2 = 360, which leaves 30 twips on
    // each side.
    const double middleOffset = PitchTwips + (ButtonTwips - MiddleTwips) / 2;
    platform::gui::setGeometryTwips(*shpMiddle, {middleOffset, middleOffset, MiddleTwips, MiddleTwips});

    QFont arrowFont(QStringLiteral("DejaVu Sans"));
    arrowFont.setPointSizeF(8.25);
    for (size_t index = 0; index < order.size(); ++index) {
        const PadDirection direction = order[index];
        const QString tag = QString::fromLatin1(DirectionTag(direction));
        // The direction's value indexes Arrows, so the enum and that table must keep the same
        // order.
        auto* arrow = new QPushButton(QString(QChar(Arrows[static_cast<size_t>(direction)])), this);
        arrow->setObjectName(QStringLiteral("cmdDirection"));
        arrow->setProperty("Tag", tag);
        arrow->setFont(arrowFont);
        const PadCell cell = PadPosition(direction);
        platform::gui::setGeometryTwips(*arrow,
                                        {cell.column * PitchTwips, cell.row * PitchTwips, ButtonTwips, ButtonTwips});
        // The tag is captured by value because the click comes long after this loop has ended.
        connect(arrow, &QPushButton::clicked, this, [this, tag] { emit Click(tag.toStdString()); });
        cmdDirection[index] = arrow;
    }
}

QPushButton* DirectionPad::button(PadDirection direction) const {
    for (QPushButton* arrow : cmdDirection)
        if (arrow->property("Tag").toString().toStdString() == DirectionTag(direction))
            return arrow;
    // Reached when the host's order left this direction out.
    return nullptr;
}

void DirectionPad::setButtonsEnabled(bool enabled) {
    for (QPushButton* arrow : cmdDirection)
        arrow->setEnabled(enabled);
}

// Overrides an earlier setButtonsEnabled; a tag that matches no button leaves all of them enabled.
void DirectionPad::markDirection(const std::string& Tag) {
    for (QPushButton* arrow : cmdDirection)
        arrow->setEnabled(arrow->property("Tag").toString().toStdString() != Tag);
}
