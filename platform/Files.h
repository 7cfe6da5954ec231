#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// 0 when this user may write over the file at the path (with the effective
// user's rights) or no file is there; else the error number that refuses it,
// EACCES for a read-only file.
int writeAccessError(const std::filesystem::path& path);

// What is said of a path where a file is that is not a regular file: a
// device, a FIFO, a socket or a folder. Opening one to read can wait for
// ever (a FIFO without a writer), and renaming a new file over one replaces
// it (a device becomes a plain file): the writers below and the image server
// refuse them.
inline constexpr std::string_view kNotRegularFile = "Not a regular file";

// Whether a file is at the path (through any symbolic links) that is not a
// regular file. False where nothing is or the path cannot be looked at: an
// open then fails on its own.
bool isSpecialFile(const std::filesystem::path& path);

// How the writers below ask whether an existing target may be written: a
// function answering as writeAccessError does. Tests hand in their own to
// act as a user without the superuser's rights.
using WriteAccessCheck = std::function<int(const std::filesystem::path& existingFile)>;

// Writes the bytes to a new temporary file in the target's folder, flushes it
// and renames it over the target, so the target is either the old file or
// the complete new one. The folder must let this user make files. An
// existing target keeps its access: its permission bits, access list and
// other extended attributes, and its owner and group as far as this process
// may give them (the superuser any, another user a group of its own); where
// its access list cannot be kept, the new file grants no one more than the
// old one did (platform/ReplacedFileAccess.h). Being replaced, it keeps no
// hard links: they keep the old content. One this user may not write, or
// one that is not a regular file (kNotRegularFile), is refused before
// anything is written, and nothing is ever opened at the target's name. A
// target that is a symbolic link stays one: the file it names (through any
// chain of links) is written, beside itself. On failure returns false,
// leaves the target alone and puts the reason into *error when given.
bool writeFileAtomically(const std::filesystem::path& target, const std::string& bytes, std::string* error = nullptr,
                         const WriteAccessCheck& mayWrite = writeAccessError);

// The same in pieces, for content too large to assemble in memory first:
// write() appends to a new temporary file in the target's folder
// (".<name>.tesselo-" and six letters or digits), commit() flushes it and
// renames it over the target, and then removes from that folder the
// temporary files that writers killed before their commit left behind
// (removeLeftBehindTemporaries). Without a successful commit the temporary
// file is removed and the target left alone. After a failure every call
// returns false and error() tells why.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const std::filesystem::path& target, const WriteAccessCheck& mayWrite = writeAccessError);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    bool write(std::string_view bytes);
    bool commit();
    const std::string& error() const { return error_; }
    // The new file, for a writer that can only write a file by its name
    // (Qt's PDF printer); commit() then takes what it holds. Empty when the
    // writer failed before making it (error() says why): such a writer must
    // then write nothing, least of all the target itself.
    const std::string& temporaryPath() const { return temporary_; }
    // The new file as the writer holds it open, for an encoder that writes
    // into an open file (through a duplicate, which shares its place);
    // commit() then takes what it holds. Negative when the writer failed
    // before making it.
    int descriptor() const { return fd_; }

private:
    bool fail(int errorNumber);
    bool failWith(std::string_view reason);
    void startWritingOut(size_t added);

    std::filesystem::path target_;
    std::string temporary_;
    int fd_ = -1;
    bool committed_ = false;
    std::string error_;
    uint64_t written_ = 0;
    uint64_t handedToDisk_ = 0;
};

// Removes from the folder the temporary files of writers that were killed
// before their commit, of whatever target and age: a writer locks its file
// while it lives, so only those whose lock is free go. Only this user's
// regular files named as the writer names them are touched, never through
// a link.
void removeLeftBehindTemporaries(const std::filesystem::path& folder);

// The whole file, or nothing when it cannot be read. Refuses files larger
// than maxBytes (reason in *error).
std::optional<std::string> readWholeFile(const std::filesystem::path& path, std::string* error = nullptr,
                                         std::uintmax_t maxBytes = std::uintmax_t(1) << 31);

// Creates a new empty file "<prefix><hex digits><suffix>" in the folder with
// O_CREAT|O_EXCL (so it cannot take over another's file or a planted link) and
// returns its full path; nullopt when the folder is not writable.
std::optional<std::filesystem::path> createUniqueFile(const std::filesystem::path& folder, const std::string& prefix,
                                                      const std::string& suffix);

// Creates a new folder "<prefix><random characters>" in the parent that only
// the user can enter (mode 0700), so files made inside it can have plain,
// predictable names; nullopt (reason in *error) when it cannot be made.
std::optional<std::filesystem::path> createPrivateFolder(const std::filesystem::path& parent, const std::string& prefix,
                                                         std::string* error = nullptr);

} // namespace platform
