#pragma once

#include "artwork/ArtWorkPageMembers.h"
#include "artwork/ArtWorkScreen.h"
#include "artwork/model/ArtWorkDocument.h"
#include "artwork/model/EffectChain.h"
#include "core/services/ImageServer.h"
#include "core/ui/DocumentPage.h"
#include "core/ui/MainWindowServices.h"
#include "core/ui/PageContext.h"
#include "core/ui/modMainMessages.h"
#include "platform/Outcome.h"
#include "platform/widgets/ControlArray.h"

#include <QWidget>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class EfxPictureBox;
class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class ShapeControl;
class Zbslider;
class ZbscrollPanel;

// What the Art Work page takes of its page context: the window's roles, the
// runner of its jobs and the image servers. The image objects make a new
// server object for each call; a run of the effect chain makes one kept
// server object at its start on the job's worker, whose calls stop
// part-way once the job is cancelled.
struct EfxRoles {
    explicit EfxRoles(const modMain::PageContext& context)
        : busy(context.window), status(context.window), toolBars(context.window), colorDialog(context.window),
          jobs(context.jobs), imageServers(context.imageServers) {}

    modMain::MainWindowBusy& busy;
    modMain::MainWindowStatus& status;
    modMain::MainWindowToolBars& toolBars;
    modMain::MainWindowColorDialog& colorDialog;
    modMain::Jobs& jobs;
    modMain::ImageServers imageServers;
};

// What the page is given besides its context; the defaults are the
// program's own, tests put their fakes in.
struct EfxServices {
    // The screen's size, for the "Screen" proportions.
    std::function<artwork::SizeTwips()> screenSize = ArtWorkScreenSize;
    // Shows the numbered user message with its details (the reason first).
    std::function<void(int16_t Code, const std::vector<core::Variant>& Details)> reportError =
        [](int16_t Code, const std::vector<core::Variant>& Details) { modMain::ReportError(Code, Details); };
};

// The Art Work page (page 1 of the main window): it shows an art-work
// document (design, effect settings, proportions), writes every change of
// its controls into it, turns the design into art work through the effect
// chain, and keeps both as art-work design text. It tells the window about
// the user's commands by its events, which carry no arguments.
class efx : public QWidget, public modMain::DocumentPage, public modMain::DesignTextPage, public ArtWorkPageMembers {
    Q_OBJECT

public:
    efx(const modMain::PageContext& context, EfxServices services = {}, QWidget* parent = nullptr);
    ~efx() override;

    // The page contract.
    QWidget& PageWidget() override { return *this; }
    // Programs the top tool bar with its nine buttons and empties the left
    // and right bars.
    void Initialize() override;
    // Always true: the page has nothing to save.
    bool Terminate() override { return true; }
    void ToolTopSelect(int32_t Index) override;
    // The colour scheme's colour for the page, its panel, frames, holders,
    // option buttons, check boxes and sliders; the pictures, the colour
    // button and "Apply" keep theirs.
    void SetBackColor(int32_t color) override;
    // A copy of the art work on show, at the picture's size.
    platform::gui::Picture Workpicture() override;
    bool WorkpictureIsArtWork() const override { return true; }
    // Once a design was loaded.
    bool HasWork() const override { return document_.Loaded(); }

    // The art-work design text, packed; "" before a design is loaded.
    std::string Pattern() const override;
    // Loads a design or art-work text, packed or plain, into the document:
    // its design and its effect settings (the defaults where it has none),
    // which the controls then show; hides the art work until the next run. A text whose size is no design
    // is reported (message 30) and changes nothing.
    void SetPattern(const std::string& text) override;

    // Runs the effect chain on the design, off the GUI thread as a job. Keeps
    // the window busy while it runs and shows its progress on the status
    // line. A run that fails leaves the art work, its size and its shadow as
    // they were and reports message 10 with the reason; a cancelled one
    // leaves them so too, silently.
    void ApplyEffects() override;
    bool MakeArtWork(const std::string& designText) override;
    // Asks for a grid size (frmExfCommit) and, when confirmed, resamples the
    // art work on show to it, loads that as the design with every effect at
    // its default and makes its art work. A commit that fails keeps the
    // design and settings and reports message 10 with the reason.
    void Commit() override;

    // The art work's size in pixels.
    int16_t PicWidth() const;
    int16_t PicHeight() const;
    // Unticks Flip vertical, Flip horizontal, Implode, Negative and Sketch,
    // chooses the first swirl option and sets 3D colorize, Swirl, Border and
    // Rotate to 0; the chain is not run.
    void ResetEffects();

    // The design the page holds (its stored text, size and design picture).
    const artwork::ArtWorkDesign& Design() const { return document_.Design(); }

signals:
    void OpenDesign();
    void SaveDesign();
    void Print();
    void Copy();
    void Paste();
    void AddToPortfolio();
    // Declared for the window's routing; the page never raises these two.
    void Email();
    void Wallpaper();
    void AddToMosaic();
    void SendToPresentation();
    void SendToGrid();
    void SendTo();
    void Wondras();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Where the art work and its shadow stand, to put them back after a
    // failed run.
    struct Shown {
        QRect picture;
        bool pictureVisible;
        QRect shadow;
        bool shadowVisible;
    };

    void makeControls();
    void makeEffectControls();
    void makeFrames();
    void makePopupMenu();

    // Every change of an effect or proportions control goes into the
    // document, unless the page is showing the document's values.
    void connectControls();
    // SetPattern; false, after message 30, when the text is refused.
    bool loadPattern(const std::string& text);
    // What a load does once the document took the text (or refused it).
    bool showLoaded(bool loaded);
    // The document's settings and proportions into the controls (each control
    // that changes tells the document the value it already holds).
    void showSettings();
    // The colour button's face in the document's colouring colour.
    void showColorizeColor();

    // ApplyEffects, telling how the run ended: done once the art work is
    // made.
    platform::Outcome<> applyEffects();
    Shown shownNow() const;
    void putBack(const Shown& shown);

    void SetProportions();
    platform::Outcome<> CreateArtWork();
    platform::Outcome<> commitArtWork(int16_t gridWidth, int16_t gridHeight);
    void pictureMouseUp(int16_t Button, int16_t Shift, float X, float Y);

    EfxRoles roles_;
    EfxServices services_;
    // Reading the text rewrites the stored design text (to the lines it gives).
    mutable artwork::ArtWorkDocument document_;
    bool resizing_ = false; // keeps the resize handler from re-entering itself

    // The page's controls, under their own names.
    ZbscrollPanel* ZbscrollPanel1;
    QGroupBox* frEfx;
    QGroupBox* frColorize;
    QGroupBox* frBalance;
    QGroupBox* frSwirlDirection;
    QGroupBox* frProportions;
    QWidget* picSwirlOptHolder;
    QWidget* picOptPropHolder;
    platform::gui::ControlArray<QRadioButton> optSwirl;
    platform::gui::ControlArray<QRadioButton> optProportions;
    QLabel* lblCaptionColor;
    QPushButton* cmdColorize;
    QPushButton* cmdApplyEffects;
    EfxPictureBox* picPicture;
    ShapeControl* shpBack;
    QMenu* mnuPopup;

    QCheckBox* chkFlip;
    QCheckBox* chkFlop;
    QCheckBox* chkImplode;
    QCheckBox* chkExplode;
    QCheckBox* chkNegative;
    QCheckBox* chkSketch;
    QCheckBox* chkEqualize;
    QCheckBox* chkMedian;
    QCheckBox* chkNormalize;
    QCheckBox* chkGrayscale;
    QCheckBox* chkBalance;
    Zbslider* sldSwirl;
    Zbslider* sldBorder;
    Zbslider* sld3dcolorize;
    Zbslider* sldSmudge;
    Zbslider* sldSolarize;
    Zbslider* sldRotate;
    Zbslider* sldSplatter;
    Zbslider* sldColorizeRed;
    Zbslider* sldColorizeGreen;
    Zbslider* sldColorizeBlue;
    Zbslider* sldHue;
    Zbslider* sldSaturation;
    Zbslider* sldBrightness;

    // The controls of the settings, by member.
    std::vector<std::pair<bool artwork::EffectSettings::*, QCheckBox*>> checkBoxes_;
    std::vector<std::pair<int16_t artwork::EffectSettings::*, Zbslider*>> sliders_;
    // Enabled only while the clipboard holds a picture.
    QAction* mnuPopupPaste_;
};

// The Art Work page on the page context, with the program's own services
// unless others are given.
std::unique_ptr<efx> MakeArtWorkPage(const modMain::PageContext& context, EfxServices services = {},
                                     QWidget* parent = nullptr);
