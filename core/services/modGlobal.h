#pragma once

#include "core/model/Variant.h"

#include <cstdint>
#include <string>

// Small shared services: version test, time, delay, letters, path parts and
// temporary files.
//
// Paths on this platform: the folder separator is "/". A ":" is an ordinary
// character of a file name here (there are no drive letters), so the path
// parts below give it no meaning.
namespace modGlobal {

// True on the modern line of the platform, which is the only one there is.
bool IsNT();

// Returns after more than the given milliseconds, sleeping 5 ms at a time
// (at least once, also for 0 or less) without handling any events.
void Delay(int16_t milliseconds);

// The system time (UTC) as milliseconds since 1 January 1601, with four
// decimals: tenThousandths counts 100-nanosecond steps. Only differences of
// two readings mean anything.
core::Currency GetSystemTimeMs();

// The number written in base 26 with the letters "a" to "z" ("a" = 0, 27 =
// "bb"); a length above 0 pads with "a" on the left or keeps only the first
// length letters. A negative number raises Invalid procedure call.
std::string NumberToLetters(int32_t number, int16_t length);

// Text after the last "/", trimmed; the whole path trimmed when it has none.
std::string GetFileName(const std::string& path);
// Text before the last "/", trimmed; the whole path trimmed when it has none.
std::string GetFolder(const std::string& path);
// Text after the last ".", case kept and trimmed; the whole path trimmed
// when it has none.
std::string GetExtension(const std::string& path);

// A new empty file "Zbw<hex digits>.tmp" in the temporary folder, created
// exclusively; the caller deletes it. Raises Path/File access error when the
// folder takes no new file.
std::string NewTempFileName();

// The user's temporary folder, ending in "/": $TEMP, else $TMP, else $TMPDIR,
// else /tmp. (The user's own temporary folder is preferred to the program
// folder, which an installed program cannot write to.)
std::string TemporaryFolder();

} // namespace modGlobal
