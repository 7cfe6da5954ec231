#pragma once

#include "core/services/ImageServer.h"
#include "platform/gui/Picture.h"

namespace widgets {

// The grey copy that a disabled widget shows: the image server's
// "grayscale" ("imh15") of the picture's image file, through a new server
// object for the one call. When the call fails (the server cannot be
// created, or does not offer the operation) the copy is made here
// instead (platform::gui::GreyCopy), so a disabled picture is always grey.
// Bytes that the server returns as success but that are no picture raise
// RunTimeError InvalidPicture (481) to the caller.
platform::gui::Picture MakeGreyPicture(const platform::gui::Picture& picture, core::ImageServer server);

} // namespace widgets
