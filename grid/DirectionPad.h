#pragma once

#include "grid/model/PadDirection.h"

#include <QWidget>
#include <array>
#include <string>

class QPushButton;
class ShapeControl;

// The direction pad of the symmetry, roll and gradient dialogs: eight arrow
// buttons round a light-yellow rounded square, in a 3 x 3 pad. Each button
// carries its direction's name as its "Tag" property; a click of any of
// them raises Click with that tag. The array order (index to direction) is
// the host's.
class DirectionPad : public QWidget {
    Q_OBJECT

public:
    // Twips: the buttons' side and the distance from one to the next.
    static constexpr double ButtonTwips = 300;
    static constexpr double PitchTwips = 330;
    static constexpr double MiddleTwips = 240;
    static constexpr int32_t MiddleColor = 0x0080FFFF; // light yellow

    explicit DirectionPad(const std::array<PadDirection, 8>& order, QWidget* parent = nullptr);

    // The button of a direction.
    QPushButton* button(PadDirection direction) const;
    // Enables or disables all eight buttons.
    void setButtonsEnabled(bool enabled);

    // Disables the button of the direction the tag names, the present one,
    // and enables the others.
    void markDirection(const std::string& Tag);

signals:
    void Click(const std::string& Tag);

private:
    // The controls, by their names (also their object names).
    std::array<QPushButton*, 8> cmdDirection{};
    ShapeControl* shpMiddle = nullptr;
};
