#pragma once

#include "core/ui/MainWindowServices.h"

#include <functional>
#include <string>

namespace platform {
class SingleInstance;
}

// The program's start: single instance, main window, the document named on
// the command line. The program's main() runs it as
//
//     platform::widgets::GuardedApplication application(argc, argv);
//     platform::SingleInstance instance(platform::singleInstanceFolder());
//     modMain::SingleInstanceListener listener(instance, findMainWindow);
//     if (!modMain::Main(modMain::CommandLineText(argc, argv), instance, loadMainWindow))
//         return 0;
//     return application.exec();
namespace modMain {

// The command line's argument text: the arguments after the program's own
// path, joined by single blanks.
std::string CommandLineText(int argc, const char* const* argv);

// What the argument text names, read from the text with every double quote
// removed: the kind is the text after the last "." of the whole line,
// trimmed and lower-cased (the whole line, trimmed, when it has no "."), and
// the path the text before the first "," (the whole line when it has none),
// not trimmed.
struct CommandLineDocument {
    std::string kind;
    std::string path;
};
CommandLineDocument ParseCommandLine(const std::string& argumentText);

// Creates the main window; called only once this copy knows it is the one
// that runs.
using MainWindowLoader = std::function<MainWindowServices&()>;

// Starts the program. When another copy holds the single-instance lock, it
// asks that copy to come to the front and returns false: this copy has made
// no window and ends, whatever its command line names. Otherwise it loads and
// shows the main window, opens the document the argument text names by its
// kind ("vjport", "vjdes", "vjmos", "vjpres"; any other opens nothing) and
// returns true: the program goes on in the event loop. It also returns false,
// opening nothing, when loading the main window ended the program.
//
// A portfolio file goes to the Portfolio page unread: the page reads it in
// its job, which shows its progress at once and which Escape stops, and
// refuses one that is no portfolio with user message 100 and the reason,
// its items left as they were; one it opened is named after its file, which
// Save then proposes. A path that names no file gives an empty portfolio,
// as an empty store restores from it, under the page's document name.
bool Main(const std::string& argumentText, const platform::SingleInstance& instance,
          const MainWindowLoader& loadMainWindow);

// Restores the window when it is minimised and brings it to the front.
void BringForward(MainWindowActivation& window);

} // namespace modMain
