#pragma once

#include "artwork/presentation/PresentationPageMembers.h"
#include "artwork/presentation/model/PresentationModel.h"
#include "core/model/Variant.h"
#include "core/services/DocumentDate.h"
#include "core/services/ImageServer.h"
#include "core/ui/DocumentPage.h"
#include "core/ui/MainWindowServices.h"
#include "core/ui/PageContext.h"
#include "core/ui/modMainMessages.h"
#include "platform/Outcome.h"

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class clsMemMan;
class EfxPictureBox;
class frmWatermark;
class PresentationColorButton;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class ShapeControl;
class Zbslider;
class ZbscrollPanel;

// What the Presentation page takes of its page context: the window's roles
// (the portfolios serve its watermark dialog), the runner of its jobs,
// which it passes on to the dialog, and the image servers (a new server
// object for each call of its image objects and picture boxes).
struct PresentationRoles {
    explicit PresentationRoles(const modMain::PageContext& context)
        : busy(context.window), status(context.window), toolBars(context.window), colorDialog(context.window),
          portfolios(context.window), jobs(context.jobs), imageServers(context.imageServers) {}

    modMain::MainWindowBusy& busy;
    modMain::MainWindowStatus& status;
    modMain::MainWindowToolBars& toolBars;
    modMain::MainWindowColorDialog& colorDialog;
    modMain::MainWindowPortfolios& portfolios;
    modMain::Jobs& jobs;
    modMain::ImageServers imageServers;
};

// What the page is given besides its context; the defaults are the
// program's own, tests put their fakes in.
struct PresentationServices {
    // Shows the numbered user message with its details.
    std::function<void(int16_t Code, const std::vector<core::Variant>& Details)> reportError =
        [](int16_t Code, const std::vector<core::Variant>& Details) { modMain::ReportError(Code, Details); };
    // The screen's font families, in any order.
    std::function<std::vector<std::string>()> fontFamilies = ScreenFontFamilies;
    // Writes the document's store to the path (its Cache), running
    // betweenPieces before each piece and before the file replaces the old
    // one (what it throws ends the write, the old file as it was); false,
    // with the store's ErrorText, when it could not.
    using StoreWriter =
        std::function<bool(clsMemMan& store, const std::string& path, const std::function<void()>& betweenPieces)>;
    StoreWriter writeStore = WriteStore;
    // The date and time a document is saved at.
    std::function<core::Date()> now = core::CurrentDate;
    // Shows the watermark dialog, loaded, in place of exec (a test's seam;
    // exec when empty).
    std::function<void(frmWatermark&)> showWatermarkDialog = {};

    static std::vector<std::string> ScreenFontFamilies();
    static bool WriteStore(clsMemMan& store, const std::string& path, const std::function<void()>& betweenPieces);
};

// The Presentation page (page 4 of the main window): it frames one picture,
// the source, with a caption, a border, a frame and a canvas, shows the
// result with a shadow behind it, keeps it in a presentation file and
// stamps watermarks on it. It tells the window about the user's commands by
// its events, which carry no arguments.
class Presentation : public QWidget,
                     public modMain::DocumentPage,
                     public modMain::UnsavedDocumentPage,
                     public PresentationPageMembers {
    Q_OBJECT

public:
    Presentation(const modMain::PageContext& context, PresentationServices services = {}, QWidget* parent = nullptr);
    ~Presentation() override;

    // The page contract.
    QWidget& PageWidget() override { return *this; }
    // Programs the top bar with its nine buttons, the left bar with
    // "Watermark" and empties the right bar; the first call also reads the
    // watermark settings and fills the colours and lists.
    void Initialize() override;
    // Writes the watermark settings (read first when the page never was
    // shown), then asks to save unsaved changes: Save raises Save and closes
    // only when that save succeeded, Don't save closes, Cancel stays.
    bool Terminate() override;
    void ToolTopSelect(int32_t Index) override;
    // 1 runs Watermark; other buttons do nothing.
    void ToolLeftSelect(int32_t Index) override;
    // The colour for the page, its panel, the settings column, the frames,
    // the sliders and the check boxes.
    void SetBackColor(int32_t color) override;
    // A copy of the rendered presentation; the empty picture while the
    // display holds none.
    platform::gui::Picture Workpicture() override;
    bool WorkpictureIsArtWork() const override { return true; }
    // Whether a framed picture is on show.
    bool HasWork() const override;

    // The document.
    bool Dirty() const override { return model_.Dirty(); }
    // The three answers to "save the changes?"; DontSave without asking
    // when there are none.
    modMain::SaveAnswer PromptToSave() override;
    // Puts the source into image text and writes the file as a job (a
    // camera's photo takes seconds): the file replaces the old one only once
    // it is whole, and a cancelled save leaves the file, the name, the
    // unsaved changes and the status line as they were.
    bool SavePresentation(const std::string& Path) override;
    // Reads the file, decodes its picture and frames it as a job: the page
    // takes the presentation only once the job ended whole, and a cancelled
    // or refused open leaves the presentation, the name, the unsaved changes
    // and the status line as they were.
    bool OpenPresentation(const std::string& Path) override;
    std::string PresentationName() const override { return model_.Name(); }
    void setPresentationName(const std::string& path) override;

    bool AsArtWork() const { return model_.AsArtWork(); }
    void setAsArtWork(bool value) override {
        keepBeforeNewPicture();
        model_.setAsArtWork(value);
    }
    // The empty picture removes the source and changes nothing else.
    void setWorkpicture(const platform::gui::Picture& picture) override;
    bool Apply() override;
    void Watermark() override;

    // Set once a source picture was given; never cleared.
    bool HasContents() const { return model_.HasContents(); }
    // The box's size in pixels; a size outside 64 to 800 is refused
    // (RunTimeError) and changes nothing.
    int16_t PicWidth() const { return model_.Settings().width; }
    void setPicWidth(int16_t value);
    int16_t PicHeight() const { return model_.Settings().height; }
    void setPicHeight(int16_t value);

    // The watermark dialog's last portfolio file and "Use current portfolio"
    // choice (the settings "WatermarkPortfolio" and "UseCurrentPortfolio").
    const std::string& WatermarkPortfolio() const { return watermarkPortfolio_; }
    bool UseCurrentPortfolio() const { return useCurrentPortfolio_; }

    // The presentation on show.
    const artwork::PresentationModel& Model() const { return model_; }

signals:
    void Open();
    void Save();
    void Print();
    void Copy();
    void Paste();
    // Declared for the window's routing; the page never raises it.
    void Wallpaper();
    void Wondras();
    void SendToGrid();
    void SendTo();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void makeControls();
    void makeCaptionAndFont(QWidget* column);
    void makeShadowAndCanvas(QWidget* column);
    void makeBorderAndFrame(QWidget* column);
    void makeDisplay();
    void makePopupMenu();
    // Turns every edit of a setting's control into the model's change.
    void connectSettings();
    // A check box's state as the file codes it, and the state a coded value
    // shows.
    static int16_t checkValueOf(Qt::CheckState state);
    static Qt::CheckState checkStateOf(int16_t value);
    void fillLists();
    // The page's first set-up: the watermark settings, the settings' first
    // values, the lists. Done once, at the first showing or before a
    // picture or file comes to the page, whichever is first.
    void setUp();

    // Frames the source with the model's settings as a job (a large picture
    // takes seconds) and shows it. A failed framing keeps the picture on
    // show; a cancelled one changes nothing: a picture given since the last
    // framing (sent from another page, or stamped) is given up again.
    // Done once shown; a failure's reason is "" when nothing says why.
    platform::Outcome<> render();
    // The work of framing the source with the settings and the model's
    // canvas colour, with what it needs taken now, so that it may run on a
    // job's worker; its server calls stop part-way when its job is
    // cancelled. It gives the empty picture when the framing gives none.
    modMain::PictureWork framingWork(const platform::gui::Picture& source, const artwork::PresentationValues& settings);
    // The framing of a picture (the source, or the blank display for none)
    // with settings, with the model's canvas colour and art-work flag taken
    // now: for a job that learns its picture and settings as it runs (an
    // open). Its server calls stop part-way when its job is cancelled.
    using Framer = std::function<platform::gui::Picture(modMain::JobSteps& steps, const platform::gui::Picture& start,
                                                        const artwork::PresentationValues& settings)>;
    Framer framer() const;
    // The display's surface at its size, blank: what is framed for no source.
    platform::gui::Picture blankDisplay() const;
    // The presentation as it was before a picture was given, until it is
    // framed.
    void keepBeforeNewPicture();
    // Shows a framed picture on the display with its shadow.
    void showFramed(const platform::gui::Picture& framed);
    // Shows the display, its shadow and "Apply" for the model's source.
    void showSource();
    // Shows the model's settings in their controls; the caption given is
    // the model's, made a QString already.
    void showSettings();
    void showSettings(const QString& caption);
    // The caption box's tool tip while it may edit the caption.
    static constexpr char CaptionToolTip[] = "Give your presentation this caption";
    void pictureMouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void LoadWatermarkSettings();
    void SaveWatermarkSettings();
    // Message 10, with the reason when there is one.
    void reportUnusablePicture(const std::string& reason);

    PresentationRoles roles_;
    PresentationServices services_;
    artwork::PresentationModel model_;
    // The presentation before a picture was given to it (setAsArtWork,
    // setWorkpicture), kept until the picture is framed.
    std::optional<artwork::PresentationModel> beforeNewPicture_;
    std::string watermarkPortfolio_;
    bool useCurrentPortfolio_ = false;
    bool initialised_ = false;
    bool settingsRead_ = false;
    bool resizing_ = false; // keeps the resize handler from re-entering itself
    bool showing_ = false;  // the controls show the model: their edits are not the user's

    // The page's controls, under their own names.
    QGroupBox* frSettings;
    QGroupBox* frCaption;
    QGroupBox* frFont;
    QGroupBox* frShadow;
    QGroupBox* frCanvas;
    QGroupBox* frBackground;
    QGroupBox* frFrame;
    QLineEdit* txtCaption;
    QComboBox* cmbFont;
    QCheckBox* chkBold;
    QCheckBox* chkItalic;
    QCheckBox* chkShadow;
    PresentationColorButton* cmdCaptionColor;
    Zbslider* sldFontSize;
    Zbslider* sldShadowOffset;
    PresentationColorButton* cmdShadowColor;
    QComboBox* cmbShadowDirection;
    PresentationColorButton* cmdCanvasColor;
    Zbslider* sldWidth;
    Zbslider* sldHeight;
    PresentationColorButton* cmdBorderColor;
    Zbslider* sldBorder;
    PresentationColorButton* cmdFrameColor;
    Zbslider* sldFrame;
    QPushButton* cmdApplyEffects;
    ZbscrollPanel* ZbscrollPanel1;
    EfxPictureBox* picPicture;
    ShapeControl* shpBack;
    QMenu* mnuPopup;
    QAction* mnuPopupPaste;

    // The controls of the settings, by setting.
    std::vector<std::pair<int16_t artwork::PresentationValues::*, QCheckBox*>> checkBoxes_;
    std::vector<std::pair<int16_t artwork::PresentationValues::*, Zbslider*>> sliders_;
    std::vector<std::pair<int32_t artwork::PresentationValues::*, PresentationColorButton*>> colorButtons_;
};

// The Presentation page on the page context, with the program's own
// services unless others are given.
std::unique_ptr<Presentation> MakePresentationPage(const modMain::PageContext& context,
                                                   PresentationServices services = {}, QWidget* parent = nullptr);
