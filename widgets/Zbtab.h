#pragma once

#include "platform/gui/DrawSurface.h"
#include "platform/gui/Picture.h"
#include "platform/gui/PropertyBag.h"

#include <QFont>
#include <QWidget>
#include <array>
#include <cstdint>
#include <string>

class QLabel;
class ShapeControl;

// One tab of ZbTabStrip. It paints itself from a rounded rectangle
// ("shpBack"), a centred caption ("lblCaption") and small edge pictures
// along its top: "fl", "fm", "fr" for the front look and "bl", "bm", "br" for
// the back look ("fm" and "bm" stretch between the corners). The pure white
// of the edge pictures takes the tab's back colour. A back tab stands 60
// twips lower than a front tab; a back tab under the pointer (the hover
// look) shows the front pieces and a dark caption.
//
// Width and Height are the painting sizes in twips; they follow the window's
// size but do not change it. Painting (DrawTab) follows every change of a
// painted property and every resize.
class Zbtab : public QWidget {
    Q_OBJECT

public:
    // The Qt property through which a container offers its own back colour
    // (a colour value); a tab takes it whenever it paints.
    static constexpr const char* ContainerBackColorProperty = "ZbContainerBackColor";

    explicit Zbtab(QWidget* parent = nullptr);

    // The tab's own back colour; setting it recolours the edge pictures.
    int32_t BackColor() const { return backColor_; }
    void setBackColor(int32_t color);

    bool ForegroundTab() const { return foregroundTab_; }
    void setForegroundTab(bool front);

    // The caption font ("Tahoma" 8 at first). Applies to the caption only; the
    // widget's own QWidget font is not used.
    const QFont& Font() const { return font_; }
    void setFont(const QFont& font);

    double Width() const { return width_; }
    void setWidth(double twips);
    double Height() const { return height_; }
    void setHeight(double twips);

    std::string Caption() const { return caption_; }
    void setCaption(const std::string& caption);

    // Whether the tab shows the hover look.
    bool Hovering() const { return hover_; }
    // Leaves the hover look (repainting) when the tab shows it.
    void NoHover();

    // Persistence: "Font", "ForegroundTab", "Width", "Height", "Caption",
    // read into their fields without painting; a refused value is skipped.
    void ReadProperties(const platform::gui::PropertyBag& bag);
    void WriteProperties(platform::gui::PropertyBag& bag) const;

signals:
    void Click();
    void Hover();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    enum Piece { fl, fm, fr, bl, bm, br, PieceCount };

    void DrawTab();
    void placePieces(Piece left, Piece middle, Piece right, double top);
    void RecolorEdges();
    platform::gui::Picture RecolorPicture(const platform::gui::Picture& picture);
    void showPiece(Piece piece, const QImage& image);

    ShapeControl* shpBack_;
    QLabel* lblCaption_;
    std::array<QLabel*, PieceCount> pieces_{};
    // The source pictures under the keys "fl" to "br"; never changed, so every
    // recolouring starts from the same pixels.
    std::array<platform::gui::Picture, PieceCount> ImageList1_;
    platform::gui::DrawSurface picDraw_; // work surface for recolouring

    int32_t backColor_;
    bool foregroundTab_ = false;
    QFont font_;
    double width_;
    double height_;
    std::string caption_;
    bool painting_ = false; // stops DrawTab re-entering itself
    bool hover_ = false;
};
