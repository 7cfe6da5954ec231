#pragma once

#include "core/services/ImageServer.h"
#include "core/ui/Jobs.h"
#include "platform/gui/Picture.h"

#include <functional>
#include <string>

class QWidget;
class frmImportPicture;

namespace modMain {
class DocumentPage;
class MainWindowServices;
} // namespace modMain

// The main window's ImportPicture: places a picture on the Grid Design page
// through the import dialog, on a new grid first when the user chose one,
// blended over the design when the user asked for transparency.
class PictureImport {
public:
    struct Services {
        modMain::MainWindowServices& window;
        // The window's jobs: the blend runs as one, and the dialog runs its
        // own through them.
        modMain::Jobs& jobs;
        // The Grid Design page; nullptr while there is none.
        std::function<modMain::DocumentPage*()> gridPage;
        core::ImageServer server = core::ImageServer();
        // The owner of the dialog: a window the busy state leaves enabled.
        QWidget* owner = nullptr;
        // Shows the loaded dialog (exec when empty).
        std::function<void(frmImportPicture&)> showDialog = {};
    };

    explicit PictureImport(Services services);

    // True when the picture was placed. Cancelling the dialog changes
    // nothing; a failure after it leaves the design as it was (the page
    // reports a picture it cannot take). Either way the busy state has
    // ended when it returns.
    bool ImportPicture(const platform::gui::Picture& picture, const std::string& caption);

private:
    Services services_;
};
