#pragma once

namespace platform {

// Keeps freed buffers of up to 32 MiB in the heap for the next picture, and
// up to 256 MiB of freed memory before any goes back to the system; every
// thread allocates from the one heap.
//
// Picture work passes through many buffers of megabytes (decoded pixels,
// encoded bytes, the copies a toolkit image needs). By default the C library
// maps each such buffer afresh and unmaps it when freed, so the kernel zeroes
// and faults in every page again for the next picture: opening a mosaic whose
// parent is a one-megapixel picture spent two thirds of its time so. The one
// heap is what lets GiveBackFreedMemory give all of it back: a thread's heap
// of its own (a job's, which reads documents) keeps its free top, which the
// C library gives back only past the threshold above. Called once, at the
// start of a program, before any thread starts.
void KeepLargeBuffersForReuse();

// Gives the heap's free memory back to the system (the reuse above keeps
// up to 256 MiB of it otherwise): for the moment a large document has been
// closed or replaced, so that the program shrinks with its documents.
void GiveBackFreedMemory();

} // namespace platform
