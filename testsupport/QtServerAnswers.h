#pragma once

#include "testsupport/RecordingImageServer.h"

#include <string>

namespace testsupport {

// The image server's answers made with Qt: imh07 encodes the picture in the
// format named, imh08 fits it into width x height (modes 10 and above) or
// resizes it to exactly that, imh15 turns ("rotate"), mirrors top to bottom
// ("flip") or left to right ("flop"). Image text that is no picture gets an
// ErrorResult; any other call fails the running test.
std::string qtServerAnswer(const RecordingImageServer::Call& call);

} // namespace testsupport
