#pragma once

// The program bench_responsiveness runs the commands in: the main window
// with its own pages, on the program's own application, whose modal windows
// are answered as a user answers them, and the documents each command finds
// on its page.

#include "bench/ResponsivenessDocuments.h"

#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class frmWondra;
class QAction;
class QWidget;

namespace responsiveness {

class AnsweringFileDialog;

// The main window "Tesselo!" with the program's own pages, loaded and shown
// on a 1024 x 768 screen; its splash fades in no time and nothing ends the
// process. Every file dialog answers as the user would: an open the path
// set last, a save a new file in the documents' folder. Every modal window
// that shows is answered once it shows: by the hook, when it takes it; a
// question whether to save changes with No (the command goes on, as the
// user asked it to); a dialog that confirms what its command does (the
// Mosaic Size, import, new grid and commit dialogs, the printer's) with OK;
// any other is closed. What the last one said is kept.
class Program {
public:
    explicit Program(const std::filesystem::path& folder);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    frmWondra& window() { return *window_; }
    // The path the next open dialog answers.
    void answerOpen(const std::string& path);
    // Chooses the item (an object name, "(i)" after an array's: see
    // app/tests/WindowMenuItems.h) as a user does: the menus that hold it
    // open first, then it is chosen. A pop-up menu's is that of the part
    // shown.
    void choose(const std::string& item);
    void choose(QAction& item);
    // The item, found among every menu's of the window: a walk over all its
    // controls, which a user's choosing does not make (it is found before a
    // measure begins).
    QAction& action(const std::string& item);

    // Takes the modal windows that show, before the answers above, while
    // set: true when it answered the window (it must then close it).
    std::function<bool(QWidget& modal)> modalHook;
    // The text of the last modal window answered; "" when none showed.
    std::string lastMessage;
    // Whether the window was closed (File > Exit): the program is then done.
    bool closed = false;

private:
    void answerModal();
    void answer(QWidget& modal);

    std::shared_ptr<AnsweringFileDialog> files_;
    std::unique_ptr<frmWondra> window_;
    QTimer modals_;
    // The modal windows being answered.
    std::vector<QPointer<QWidget>> answering_;
};

// What a command needs on the pages before it runs, each as it is right
// after its document was opened: the design on the Grid Design page, its
// art work on the Art Work page, the mosaic (a parent and a tile selected),
// a portfolio (its first item selected), the presentation.
enum class Portfolio { None, MoreItems, FewerItems, HalfItems };
struct Needs {
    bool design = false;
    bool artWork = false;
    bool mosaic = false;
    Portfolio portfolio = Portfolio::None;
    bool presentation = false;
    // A parent and a tile of the mosaic selected, as a click on each does.
    bool mosaicSelection = false;
};
// Every page holding its document: what the menus are listed in.
inline constexpr Needs EveryDocument{true, true, true, Portfolio::MoreItems, true, true};

// One program for many commands: each finds its pages as it needs them,
// opened again only where an earlier command changed them, and a program
// again once File > Exit closed the last.
class Session {
public:
    Session(Documents documents, std::filesystem::path folder);
    ~Session();

    Program& program();
    const Documents& documents() const { return documents_; }
    // Opens on the pages what needs asks that they do not hold as opened;
    // false, saying why, when a document did not open.
    bool prepare(const Needs& needs, std::string& why);
    // The file of a portfolio.
    const std::string& portfolioFile(Portfolio which) const;
    // The portfolio's items.
    int portfolioItems(Portfolio which) const;

private:
    bool holdsMosaic();
    bool holdsPortfolio(Portfolio which);
    bool holdsPresentation();

    Documents documents_;
    std::filesystem::path folder_;
    std::unique_ptr<Program> program_;
    std::string designText_;
    std::string artWorkText_;
};

} // namespace responsiveness
