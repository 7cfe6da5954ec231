#pragma once

namespace testsupport {

// Points the registry, the temporary folder and the user's config folder of
// this test process at a private folder, so tests never see the user's files
// nor each other's. Called by main() before any test runs.
void isolateProcessEnvironment();

} // namespace testsupport
