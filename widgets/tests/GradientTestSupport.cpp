/*
 * Builds the recording image server that answers with numbered pictures, a new one per call.
 */
#include "widgets/tests/GradientTestSupport.h"

namespace gradienttest {

std::shared_ptr<testsupport::RecordingImageServer> recordingServer() {
    auto server = std::make_shared<testsupport::RecordingImageServer>();
    server->respond = testsupport::numberedPicture;
    return server;
}

} // namespace gradienttest
