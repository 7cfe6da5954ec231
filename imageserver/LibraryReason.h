#pragma once

#include <string>
#include <string_view>

namespace lumexa {

// The reason a caller's user reads for an ImageMagick exception's message:
// without what only the library's makers read (the process's name before it,
// and where in the sources it was raised: " @ error/blob.c/BlobToImage/365"),
// an empty quoted detail left out and a quoted one ("`PDF'") in double
// quotes, beginning with a capital. The rest of the message stays as the
// library wrote it.
std::string libraryReason(std::string_view message);

} // namespace lumexa
