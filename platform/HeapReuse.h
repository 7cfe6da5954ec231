#pragma once

namespace platform {

// Keeps freed buffers of up to 32 MiB in the heap for the next picture, and
// up to 256 MiB of freed memory before any goes back to the system.
//
// Picture work passes through many buffers of megabytes (decoded pixels,
// encoded bytes, the copies a toolkit image needs). By default the C library
// maps each such buffer afresh and unmaps it when freed, so the kernel zeroes
// and faults in every page again for the next picture: opening a mosaic whose
// parent is a one-megapixel picture spent two thirds of its time so. Called
// once, at the start of a program, before any thread starts.
void KeepLargeBuffersForReuse();

// Gives the heap's free memory back to the system, in every thread's arena
// (the reuse above keeps up to 256 MiB of it otherwise): for the moment a
// large document has been closed or replaced, so that the program shrinks
// with its documents.
void GiveBackFreedMemory();

} // namespace platform
