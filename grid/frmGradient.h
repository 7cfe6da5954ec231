#pragma once

#include "core/services/ImageServer.h"
#include "imaging/picturebox/ZbpictureBoxParts.h"
#include "platform/gui/Picture.h"
#include "widgets/GradientTarget.h"
#include "widgets/Zbgradient.h"

#include <QDialog>
#include <cstdint>
#include <string>

class DesignPicture;
class DirectionPad;
class GridMessages;
class QGroupBox;
class QPushButton;
class Zbslider;

namespace modMain {
class MainWindowBusy;
class MainWindowColorDialog;
} // namespace modMain

// The gradient dialog's preview: a drawing surface the gradient painter
// paints into, keeping the picture it was given.
class GradientPreview : public imaging::PictureArea, public GradientTarget {
public:
    explicit GradientPreview(QWidget* parent = nullptr);

    QSize GradientTargetSize() const override;
    void SetGradientPicture(const platform::gui::Picture& picture) override;
    // The picture last painted; the empty picture before the first.
    const platform::gui::Picture& CurrentPicture() const { return picture_; }

private:
    platform::gui::Picture picture_;
};

// What the gradient dialog uses of the world around it.
struct GradientDialogServices {
    // The program's one colour dialog, whose title the dialog sets.
    modMain::MainWindowColorDialog& colorDialog;
    modMain::MainWindowBusy& busy;
    GridMessages& messages;
    // The server of the thumbnail and mark objects that make the result.
    core::ImageServer imageServer = core::ImageServer();
    // The painter's server; the real one when empty.
    Zbgradient::ServerFactory painterServer = {};
};

// "Gradient Wondra!": fills the design with a two-colour gradient from a
// side or corner (the direction pad), shown at the magnified design's size,
// either replacing the design or, with a transparency, laid over it. The
// colours are chosen through the program's colour dialog.
class frmGradient : public QDialog {
    Q_OBJECT

public:
    static constexpr int16_t PreviewTwips = 6000;

    // Loads the dialog for a design of GridWidth x GridHeight cells: the
    // preview fitted and painted from the top-right corner. The design is
    // read and written on OK only; it must outlive the dialog.
    frmGradient(GradientDialogServices services, DesignPicture& design, int16_t GridWidth, int16_t GridHeight,
                QWidget* parent = nullptr);

    // The painter's start colour on the side or corner the tag names, then a
    // new painting; any other tag only paints again.
    void SetDirection(const std::string& Tag);
    int16_t PreviewCellSize() const { return cellSize_; }
    // The design's size in cells it was made for.
    int16_t GridWidth() const { return gridWidth_; }
    int16_t GridHeight() const { return gridHeight_; }

private:
    void load();
    void directionClick(const std::string& Tag);
    void chooseColor(QPushButton& button, const std::string& caption);
    void confirm();
    // The result for the design: the gradient at the design's size, laid
    // over the design when a transparency is set. Raises the image objects'
    // errors.
    platform::gui::Picture gradientForDesign();

    const int16_t gridWidth_;
    const int16_t gridHeight_;

    // The controls, by their names (also their object names).
    QGroupBox* frGradient = nullptr;
    GradientPreview* picGradient = nullptr;
    Zbgradient* Zbgradient1 = nullptr;
    QGroupBox* frColorFrom = nullptr;
    QPushButton* cmdColorFrom = nullptr;
    QGroupBox* frColorTo = nullptr;
    QPushButton* cmdColorTo = nullptr;
    QGroupBox* frDirection = nullptr;
    DirectionPad* padDirection = nullptr;
    Zbslider* sldTransparency = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    GradientDialogServices services_;
    DesignPicture& design_;
    int16_t cellSize_ = 0;
};
