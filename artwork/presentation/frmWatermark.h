#pragma once

#include "artwork/model/WatermarkReading.h"
#include "core/model/Variant.h"
#include "core/services/ImageServer.h"
#include "core/ui/Jobs.h"
#include "core/ui/MainWindowRoles.h"
#include "platform/gui/Picture.h"
#include "platform/widgets/ControlArray.h"

#include <QDialog>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class clsMemMan;
class EfxPictureBox;
class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class ShapeControl;
class WatermarkMarkBox;
class ZbpictureBox;
class Zbslider;
class ZbscrollPanel;

class frmWatermark;

// What the watermark dialog is given besides the window's roles.
struct WatermarkServices {
    // The server of the image objects and the list's picture boxes.
    core::ImageServer imageServer;
    // Shows the numbered user message with its details.
    std::function<void(int16_t Code, const std::vector<core::Variant>& Details)> reportError;
    // The page's jobs; the dialog runs its own through their ForDialog(),
    // which leaves the window as the dialog found it.
    modMain::Jobs& jobs;
    // How Ask shows the loaded dialog: modally (exec) when empty. A test
    // drives the dialog here instead.
    std::function<void(frmWatermark&)> showModal = {};
};

// What the watermark dialog is asked to stamp, and from which marks.
struct WatermarkRequest {
    // The picture to stamp.
    platform::gui::Picture Workpicture;
    // The last watermark portfolio file.
    std::string PortfolioName;
    // The last choice of "Use current portfolio".
    bool UseCurrentPortfolio = false;
};

// What OK hands back: the stamped preview, and the check mark of "Use
// current portfolio".
struct WatermarkResult {
    platform::gui::Picture Workpicture = {};
    bool UseCurrentPortfolio = false;
};

// What the dialog answers: the file the marks came from last (opened or
// read; "" when the remembered file could not be read), kept whether or not
// OK ended the dialog, and what OK handed back, nothing after a cancel.
struct WatermarkAnswer {
    std::string PortfolioName;
    std::optional<WatermarkResult> Stamped;
};

// "Watermark Wondra!": stamps marks, the pictures of a portfolio (a file,
// or the Portfolio page's items), on a picture. The user picks a mark,
// sizes it, places it on the preview, chooses its style and transparency
// and applies it; the last Apply can be undone, and OK hands the stamped
// picture back. A failing image step is reported (message 10) and leaves
// the picture on show; the dialog stays usable.
//
//     frmWatermark dialog(status, portfolios, services, {picture, lastFile, useCurrent}, owner);
//     const WatermarkAnswer answer = dialog.Ask();
//
// The list's marks are read as a job: a portfolio file is read and every
// item's picture decoded on the job's worker, the status line counting the
// marks, and the list's entries are made afterwards. Escape stops the job
// and leaves the dialog as a refused file does, without the message.
class frmWatermark : public QDialog {
    Q_OBJECT

public:
    frmWatermark(modMain::MainWindowStatus& status, modMain::MainWindowPortfolios& portfolios,
                 WatermarkServices services, WatermarkRequest request, QWidget* parent = nullptr);
    ~frmWatermark() override;

    // Loads the dialog, shows it (modally, unless the services say
    // otherwise) and answers; its list is cleared before it answers.
    WatermarkAnswer Ask();

    // For tests that drive the dialog unshown: the loading alone (Ask's
    // first step: the request's picture on the preview, the list filled
    // from the remembered portfolio file or the Portfolio page); its
    // request; what Ask would answer so far; the clearing of the list, a
    // piece per turn of the event loop (a list of thousands, deleted with
    // the dialog, would hold the window); the check mark of "Use current
    // portfolio"; and the commands, as the buttons, the list and the menu
    // run them.
    void Load();
    const WatermarkRequest& Request() const { return request_; }
    WatermarkAnswer Answer() const { return {portfolioName_, result_}; }
    void ClearList();
    bool UseCurrentPortfolio() const;
    void setVisible(bool visible) override;

    void PickMark(int Index);
    void ApplyMark();
    void UndoMark();
    void AcceptPicture();
    void OpenWatermarkPortfolio();
    void ToggleUseCurrentPortfolio();

private:
    // The controls, under their own names (their object names too).
    Zbslider* sldSize;
    QLabel* lblEffect;
    QComboBox* cmbEffect;
    Zbslider* sldTransparency;
    QPushButton* cmdUndo;
    QPushButton* cmdApply;
    QGroupBox* frImages;
    ZbscrollPanel* ZbscrollPanel2;
    platform::gui::ControlArray<ZbpictureBox> picImage;
    ZbscrollPanel* ZbscrollPanel1;
    EfxPictureBox* picPreview;
    WatermarkMarkBox* picMark;
    ShapeControl* shpBack;
    QPushButton* cmdCancel;
    QPushButton* cmdOK;
    QMenuBar* menuBar;
    QMenu* mnuFile;
    QAction* mnuFileOpen;
    QAction* mnuFileUseCurrent;
    QAction* mnuFileExit;

    // How a job reads the list's marks: with the job's steps, its own
    // server, and the count of the marks decoded (k of n).
    using MarkDecoding = std::function<void(int32_t k, int32_t n)>;
    using MarkReading =
        std::function<artwork::WatermarkReading(modMain::JobSteps&, core::ImageServer, const MarkDecoding&)>;

    void makeControls();
    void makeMenu();
    ZbpictureBox* makeEntry(QWidget* container);
    // Each fills the list as a job, true when it did: false, the list as it
    // was, when the job was stopped, the file is refused (message 100,
    // saying why) or the page's items cannot be gathered (message 10,
    // saying why).
    bool loadWatermarkFile(const std::string& path);
    void loadPagePortfolio();
    // The read's first `gathered` steps gather the page's items.
    bool readWatermarks(const MarkReading& read, int32_t gathered = 0);
    void LoadWatermarks(std::vector<artwork::WatermarkMark> marks);
    // Where the next entry of the list goes, and whether a mark was left out.
    struct EntryPlacing {
        int top = 0;
        int leftOut = 0; // entries whose item gives no picture
    };
    // One piece of the list: the entries of marks from `from` made for a
    // moment's work; the mark after the last one done.
    size_t loadEntriesPiece(const std::vector<artwork::WatermarkMark>& marks, size_t from, EntryPlacing& placing);
    // Every entry of the list shown only near the list's view
    // (ZbscrollPanel::ShowsNear), as the list scrolls or is filled: showing
    // the dialog walks each of its shown controls, and a list holds
    // thousands. The hidden ones still count for the list's scroll range; an
    // entry left out of the list (disabled) stays hidden.
    void followView();
    void SizeMark();
    // The status line's text; the empty text gives the line back what it
    // showed as the dialog came (the presentation's name).
    void status(const std::string& text);
    // Message 10, with the reason when there is one.
    void reportUnusablePicture(const std::string& reason);

    modMain::MainWindowStatus& status_;
    const std::string statusBefore_;
    modMain::MainWindowPortfolios& portfolios_;
    WatermarkServices services_;
    const WatermarkRequest request_;
    std::string portfolioName_;
    std::optional<WatermarkResult> result_;
    int picked_ = -1;
    bool changingSight_ = false; // the list's entries come into or leave sight
    // The preview's picture before the last Apply; empty until the first.
    platform::gui::Picture undoPicture_;
};
