#pragma once

#include <functional>

namespace platform {

// Frees what a document let go of on a thread of its own, one release after
// another in the order handed, so that the command that let it go (File >
// New over a mosaic of tens of thousands of tiles, an open over another)
// ends at once and Escape has no freeing to wait for. Nothing that a release
// touches may be the page's: it holds only what nothing else refers to.
void ReleaseInBackground(std::function<void()> release);

// Returns once every release handed so far has run: for a measurement of the
// memory a program keeps, and for tests. The program itself never waits; at
// its exit the releases left run to their end.
void WaitForBackgroundReleases();

} // namespace platform
