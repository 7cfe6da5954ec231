#pragma once

#include "core/services/ImageServer.h"
#include "imaging/picturebox/DataObject.h"
#include "imaging/picturebox/ZbpictureBoxLayout.h"
#include "platform/gui/Picture.h"
#include "platform/gui/PropertyBag.h"

#include <QFont>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class clsColorLookup;
class clsImageTypes;
class clsMemMan;
class QMimeData;

namespace imaging {
class CaptionBox;
class PictureArea;
class SelectBox;
} // namespace imaging

// The program's picture control: one picture scaled to fill a box of at most
// MaxWidth x MaxHeight twips (small pictures are enlarged), centred on a
// frame ("shpMain", painted by the control) that lights up in the palette's
// highlight colour while the picture is clicked; under it an optional
// caption ("txtCaption") that the user may edit in place, and an optional
// selection checkbox ("chkSelect"). The picture area ("picMain") keeps what
// is drawn on it. Hosts place the control by hand; it sets its own size
// (ArrangeControls), and a host that resizes it grows or shrinks the box by
// the same amount.
//
// Each picture carries named text values (Values, AllValues) and moves in
// and out as image text through the image server given at construction.
//
// Events are signals, emitted synchronously; a handler may change the
// arguments passed by reference (Cancel among them) and the control reads
// them back. Calling the signal Click raises the event as the platform's
// Click method does. Enabled and Visible are the widget's own.
class ZbpictureBox : public QWidget {
    Q_OBJECT

public:
    explicit ZbpictureBox(QWidget* parent = nullptr, core::ImageServer server = core::ImageServer());
    ~ZbpictureBox() override;

    const core::ImageServer& imageServer() const { return server_; }
    void setImageServer(core::ImageServer server) { server_ = std::move(server); }

    // Named values: AllValues is their ValuesText (a malformed text raises
    // SubscriptOutOfRange (9) and keeps the old values); Values of a name
    // that is not there is "".
    std::string AllValues();
    void setAllValues(const std::string& text);
    void ResetValues();
    std::string Values(const std::string& name);
    void setValues(const std::string& name, const std::string& value);

    // The picture area's pointer, by the platform's pointer numbers
    // (platform/gui/MousePointer.h; 99 shows MouseIcon). Numbers that name
    // no pointer raise 380.
    const platform::gui::Picture& MouseIcon() const { return mouseIcon_; }
    void setMouseIcon(const platform::gui::Picture& icon);
    int16_t MousePointer() const { return mousePointer_; }
    void setMousePointer(int16_t pointer);

    // The colour table's conversions (core/model/clsColorLookup.h).
    std::string HEXtoName(const std::string& HEXcolor);
    std::string NameToHEX(const std::string& name);
    int32_t NameToRGB(const std::string& name);
    std::string RGBtoName(int32_t Color);
    int32_t HEXtoRGB(const std::string& HEXcolor);
    std::string RGBtoHEX(int32_t Color);
    uint8_t RGBred(int32_t Color);
    uint8_t RGBgreen(int32_t Color);
    uint8_t RGBblue(int32_t Color);

    // The image type table's name of an index ("" when unknown), and
    // whether the type can only be read (also for an unknown index).
    std::string ImageTypeToName(int32_t imageType);
    bool ImageTypeIsReadOnly(int32_t imageType);

    // Shows the picture resized by the image server to the displayed size,
    // pixel for pixel; Picture stays the original, and the next DrawPicture
    // shows it again. 481 when Image cannot be read, ControlError 100 when
    // the resize fails.
    bool Thumbnail();
    // A picture fetched from an FTP or web server replaces Picture. Ports up
    // to 65535 are taken; a number outside -32768 to 65535 raises Overflow
    // (6) before anything is fetched. A failed fetch or conversion raises
    // ControlError 200 with the server's detail.
    bool LoadPictureByFTP(const std::string& Server, const std::string& Path, const std::string& User,
                          const std::string& Password, int32_t Port);
    bool LoadPictureByHTTP(const std::string& Server, const std::string& URL, int32_t Port);
    // A picture file of any known type replaces Picture; the loader's own
    // error when the file cannot be loaded.
    bool LoadPicture(const std::string& ImagePath);
    // Writes Picture to the path in the type of its extension; 481 without
    // a picture, ControlError 75 ("Unknown error (75)") when saving fails.
    bool SavePicture(const std::string& ImagePath);

    // The clicked state; without ShowClicked it stays False.
    bool PictureSelected() const { return pictureSelected_; }
    void setPictureSelected(bool selected);

    // A copy of the picture area as displayed, at its full size in pixels
    // (the empty picture when there is nothing to copy).
    platform::gui::Picture DisplayPicture() const;
    // The display as image text of type BlobType: 481 when there is nothing
    // to copy, ControlError 110 for a read-only type, 100 when the server
    // fails.
    core::ImageBytes DisplayImage();

    // Starts caption editing at once (no EditCaptionStart) when Editable.
    void EditCaption();

    // The caption font.
    QFont Font() const;
    void setFont(const QFont& font);
    // The control's own look: 0 flat, 1 3-D (the border of BorderStyle 1).
    int16_t Appearance() const { return appearance_; }
    void setAppearance(int16_t appearance);

    // The type (an image type index 0 to 50, 0 "BMP" at first) and quality
    // (1 to 100, 75 at first) of the image text given out; 380 outside.
    int32_t BlobType() const { return blobType_; }
    void setBlobType(int32_t type);
    // Let: image text of any type the server reads (481 when empty,
    // ControlError 100 when the server cannot read it). Get: Picture as
    // image text of BlobType, the server's buffer taken over; every failure
    // raises 481.
    core::ImageBytes Image();
    void setImage(const std::string& imageText);
    uint8_t Quality() const { return quality_; }
    void setQuality(int32_t quality);

    // The frame's border: 0 to 2 for 2, 4 or 6 pixels; 380 outside.
    int32_t ClickBorder() const;
    void setClickBorder(int32_t value);
    // The control's own border: 0 none, 1 fixed single; 380 outside.
    int16_t BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int16_t style);

    // Colour values (platform/gui/ColorValue.h). BackColor colours every
    // part and repaints the picture; ForeColor is the caption's text colour.
    int32_t BackColor() const { return backColor_; }
    void setBackColor(int32_t color);
    int32_t ForeColor() const { return foreColor_; }
    void setForeColor(int32_t color);

    // New MaxWidth and MaxHeight (380 when either is negative), then the
    // picture is drawn and laid out again.
    void Resize(float Width, float Height);
    // Forgets Picture without repainting: the display keeps its painting.
    void FreePicture();

    // The checkbox: position 0 left, 1 right, 2 centred; its box 0 left or 1
    // right of its caption; 380 outside.
    int32_t SelectAlignment() const { return selectAlignment_; }
    void setSelectAlignment(int32_t alignment);
    int32_t SelectCaptionAlignment() const;
    void setSelectCaptionAlignment(int32_t alignment);

    // The picture's own size in twips; 0 without a picture.
    float OriginalWidth() const;
    float OriginalHeight() const;

    bool Selectable() const { return selectable_; }
    void setSelectable(bool selectable);
    // The checkbox state: 0 unchecked, 1 checked, 2 greyed (380 outside).
    int32_t Selected() const { return selected_; }
    void setSelected(int32_t value);
    // The checkbox's look: 0 flat, 1 3-D (kept for the host; Qt draws the
    // style's one look).
    int16_t SelectAppearance() const { return selectAppearance_; }
    void setSelectAppearance(int16_t appearance);

    // "major.minor.revision".
    std::string Version() const;

    bool ShowCaption() const { return showCaption_; }
    void setShowCaption(bool show);
    bool ShowClicked() const { return showClicked_; }
    void setShowClicked(bool show);
    bool Editable() const { return editable_; }
    void setEditable(bool editable);
    bool Deleteable() const { return deleteable_; }
    void setDeleteable(bool deleteable);

    // The caption box's maximum length (0: no limit; 380 below 0).
    int16_t MaxCaptionLength() const;
    void setMaxCaptionLength(int16_t length);

    // The full caption; the caption box may show it shortened.
    const std::string& Caption() const { return caption_; }
    void setCaption(const std::string& caption);

    // Passed to conversions and saving; 2 or more selects compressed TIFF.
    int32_t CompressionType() const { return compressionType_; }
    void setCompressionType(int32_t type) { compressionType_ = type; }

    std::string SelectCaption() const;
    void setSelectCaption(const std::string& caption);

    // The box in twips; the getters round to a whole twip.
    float MaxWidth() const;
    void setMaxWidth(float width);
    float MaxHeight() const;
    void setMaxHeight(float height);

    // The displayed picture's size in twips.
    float PictureWidth() const;
    float PictureHeight() const;

    // The original picture (empty when there is none).
    const platform::gui::Picture& Picture() const { return picture_; }
    void setPicture(const platform::gui::Picture& picture);

    // Lays the control out again and repaints it.
    void Refresh();

    // The reason of a server failure as the control reports it: trimmed,
    // its first "magick" (exact case) made "Image".
    static std::string ServerErrorText(std::string_view reason);

    // Persistence, in the control's fixed order; a value equal to its
    // default is not stored, and a refused value is skipped when read.
    void ReadProperties(const platform::gui::PropertyBag& bag);
    void WriteProperties(platform::gui::PropertyBag& bag) const;

signals:
    void Click();
    void DblClick();
    void Paint();
    void KeyDown(int16_t& KeyCode, int16_t& Shift);
    void KeyPress(int16_t& KeyAscii);
    void KeyUp(int16_t& KeyCode, int16_t& Shift);
    // X and Y in twips from the picture area's top-left corner.
    void MouseDown(int16_t& Button, int16_t& Shift, float& X, float& Y);
    void MouseMove(int16_t& Button, int16_t& Shift, float& X, float& Y);
    void MouseUp(int16_t& Button, int16_t& Shift, float& X, float& Y);
    void Delete(int16_t Shift);
    void SelectionChanged(int32_t Value, bool& Cancel);
    void EditCaptionStart(bool& Cancel);
    void EditCaptionEnd(bool& Cancel);
    // Drag and drop on the picture area. It is a drop target only; it never
    // starts a drag, so the events of a drag source (OLEStartDrag,
    // OLECompleteDrag, OLEGiveFeedback, OLESetData) are never raised.
    // Effects are Qt's drop actions (1 copy, 2 move, 4 link); the Effect a
    // handler leaves decides the drop (0 refuses it). State: 0 entering, 1
    // leaving, 2 over.
    void OLEStartDrag(imaging::DataObject& Data, int32_t& AllowedEffects);
    void OLEDragDrop(imaging::DataObject& Data, int32_t& Effect, int16_t& Button, int16_t& Shift, float& X, float& Y);
    void OLECompleteDrag(int32_t& Effect);
    void OLEDragOver(imaging::DataObject& Data, int32_t& Effect, int16_t& Button, int16_t& Shift, float& X, float& Y,
                     int16_t& State);
    void OLEGiveFeedback(int32_t& Effect, bool& DefaultCursors);
    void OLESetData(imaging::DataObject& Data, int16_t& DataFormat);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class CaptionEditState { Idle, Marked, Editing };

    clsColorLookup& colorTable();
    clsMemMan& valueStore();

    // Layout and painting
    void DrawPicture();
    void MeasureBorders();
    void ArrangeControls();
    QString fittedCaption(double room);
    void setFrameBorderColor(int32_t color);
    double innerWidthTwips() const;
    double innerHeightTwips() const;
    void applyControlBorder();

    // Image exchange
    clsImageTypes& imageTypes();
    platform::Outcome<std::string> convertToBitmap(const std::string& imageText);
    // Picture as image text of BlobType; nothing when it cannot be given.
    std::optional<core::ImageBytes> imageOfBlobType();
    bool loadFetched(const platform::Outcome<std::string>& fetched);

    // Events, selection and caption editing
    void pictureAreaLostFocus();
    void applicationFocusChanged(QWidget* old, QWidget* now);
    bool holds(const QWidget* widget) const;
    void selectClicked();
    void captionClicked();
    void captionEnter();
    void captionEscape();
    void captionGotFocus();
    void BeginCaptionEdit();
    void EndCaptionEdit();
    // The text an edit gives the caption box: the caption, or, when it is
    // longer than the box takes (only a document brings such a caption),
    // the beginning the box can hold, however long the caption is.
    QString captionToEdit() const;
    bool pictureAreaKey(QKeyEvent& event, bool down);
    bool pictureAreaMouse(QMouseEvent& event);
    bool pictureAreaDrag(QEvent& event);

    imaging::PictureArea* picMain_;
    imaging::CaptionBox* txtCaption_;
    imaging::SelectBox* chkSelect_;
    core::ImageServer server_;

    platform::gui::Picture picture_;
    platform::gui::Picture mouseIcon_;
    int16_t mousePointer_ = 0;
    float maxWidth_ = 1920;
    float maxHeight_ = 1920;
    std::string caption_;
    bool showCaption_ = false;
    bool showClicked_ = false;
    bool editable_ = false;
    bool deleteable_ = false;
    bool selectable_ = false;
    int32_t selected_ = 0;
    int32_t selectAlignment_ = 0;
    int16_t selectAppearance_ = 1;
    bool pictureSelected_ = false;
    int32_t blobType_ = 0;
    uint8_t quality_ = 75;
    int32_t compressionType_ = 0;
    int32_t backColor_;
    int32_t foreColor_;
    int16_t appearance_ = 1;
    int16_t borderStyle_ = 0;

    // The frame: its place in pixels, border width in pixels and colour.
    QRect frameRect_;
    int frameBorderPixels_ = 2;
    int32_t frameBorderColor_;

    imaging::PictureBoxMetrics metrics_;
    imaging::TwipsSize lastLaidOut_;
    bool inLayout_ = false;          // keeps ArrangeControls from re-entering itself
    bool selectionChanging_ = false; // keeps the checkbox's reset from raising a second event
    bool endingEdit_ = false;        // keeps an edit's end from re-entering itself
    CaptionEditState captionState_ = CaptionEditState::Idle;
    // What the caption box was given as the edit began (Escape gives it back;
    // ending with it unchanged keeps the caption whole), and the caption the
    // edit began with once an end the host refused has replaced it.
    QString editBeganWith_;
    std::optional<std::string> captionBefore_;
    bool pressed_ = false;                // a button went down on the picture area (a click may follow)
    const QMimeData* dragData_ = nullptr; // the drag over the picture area
    QPointF dragPosition_;

    QMetaObject::Connection focusWatch_; // the application's focus changes, to applicationFocusChanged
    std::unique_ptr<clsColorLookup> colors_;
    std::unique_ptr<clsImageTypes> imageTypes_;
    std::unique_ptr<clsMemMan> values_;
};
