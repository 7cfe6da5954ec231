#pragma once

#include <functional>
#include <string>
#include <string_view>

class clsMemMan;

// The documents kept as store files (mosaic, portfolio, presentation) mark
// themselves with a header entry whose first value names their kind.
namespace modMain {

inline constexpr std::string_view DocumentHeaderEntry = "$$Header$$";
inline constexpr std::string_view PortfolioKind = "Portfolio";

// Restores the store file at path into store and checks that it holds a
// document of the kind: the file reads as a store, the store is not empty
// (a path naming no file gives an empty one) and its header entry's first
// value is the kind, spelt exactly. False, with the reason in *reason when
// given (the store's own error text where it has one), when any of this
// fails; the store then holds whatever the restore left. beforeRow runs
// before each row is read, as clsMemMan::Restore runs it (a job's check
// that stops the read).
bool RestoreDocument(clsMemMan& store, const std::string& path, std::string_view kind, std::string* reason = nullptr,
                     const std::function<void()>& beforeRow = {});

// The check of RestoreDocument on a store restored already: not empty, and
// its header entry's first value is the kind, spelt exactly.
bool IsDocumentOfKind(clsMemMan& store, std::string_view kind, std::string* reason = nullptr);

} // namespace modMain
