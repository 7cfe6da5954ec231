#include "platform/Files.h"

#include "platform/ErrorText.h"
#include "platform/ReplacedFileAccess.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// Sixteen bits from the kernel's random source: callable from any thread at
// once, and no name tells anything about the next.
std::optional<unsigned> randomSixteenBits() {
    uint16_t value = 0;
    for (;;) {
        ssize_t n = ::getrandom(&value, sizeof value, 0);
        if (n == static_cast<ssize_t>(sizeof value))
            return value;
        if (n < 0 && errno != EINTR)
            return std::nullopt;
    }
}

// Follows the path through any chain of symbolic links to the file it names
// (which need not exist yet), so that writing replaces that file and leaves
// the links as they are. False with the error number when a link cannot be
// read or the chain is longer than the system follows.
bool followLinks(std::filesystem::path& path, int& errorNumber) {
    constexpr int MaxLinks = 40;
    for (int link = 0; link < MaxLinks; ++link) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return true;
        std::error_code ec;
        const std::filesystem::path named = std::filesystem::read_symlink(path, ec);
        if (ec) {
            errorNumber = ec.value();
            return false;
        }
        path = named.is_absolute() ? named : path.parent_path() / named;
    }
    errorNumber = ELOOP;
    return false;
}

// A writer's temporary file: "." and the target's name (its first bytes
// where it is long, so the whole name stays within the system's limit),
// ".tesselo-", and the six letters or digits mkostemp puts in place of
// "XXXXXX". File synchronisers and editors name their partial files "."
// and the name, "." and a few letters too: only the mark says the file is
// this writer's.
constexpr std::string_view kTemporaryMark = ".tesselo-";
constexpr size_t kUniqueLetters = 6;
constexpr size_t kLongestFileName = NAME_MAX;

std::string temporaryPrefix(const std::filesystem::path& target) {
    std::string name = target.filename().string();
    const size_t room = kLongestFileName - 1 - kTemporaryMark.size() - kUniqueLetters;
    if (name.size() > room) {
        size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) // not inside a UTF-8 letter
            --cut;
        name.resize(cut);
    }
    return "." + name + std::string(kTemporaryMark);
}

// Whether a name is of a writer's temporary file, whatever its target.
bool isTemporaryName(const std::string& name) {
    if (name.size() <= 1 + kTemporaryMark.size() + kUniqueLetters || name[0] != '.')
        return false;
    const size_t letters = name.size() - kUniqueLetters;
    return name.compare(letters - kTemporaryMark.size(), kTemporaryMark.size(), kTemporaryMark) == 0 &&
           std::all_of(name.begin() + static_cast<std::ptrdiff_t>(letters), name.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
           });
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_ino == b.st_ino && a.st_dev == b.st_dev; }

// A writer killed before its commit (the program ended, the machine went
// down) leaves its temporary file behind. A live writer, in this process or
// another, holds a lock on its file from just after making it until it
// goes, so a file whose lock can be taken has no writer any more, however
// young it is. (A writer that finds its file taken in that instant makes
// another.) Only this user's own regular files are taken, never through a
// link, so nothing else the folder holds is ever touched.
void removeIfLeftBehind(const std::filesystem::path& path) {
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_uid != ::geteuid())
        return;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat opened {};
    struct stat locked {};
    // Still the file at that name once locked: its writer may have
    // committed it, or another sweep taken it, in between.
    if (::fstat(fd, &opened) == 0 && sameFile(opened, named) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::lstat(path.c_str(), &locked) == 0 && sameFile(locked, named))
        ::unlink(path.c_str());
    ::close(fd);
}

// The writer's file is its own once locked, unless a sweep took it between
// its making and its locking. (Where the file system keeps no locks, no
// sweep can take one either.)
bool lockedAtItsName(int fd, const char* path) {
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path, &named) == 0 && sameFile(opened, named);
}

// What the user's umask leaves of read and write for all. The mask is read
// from the kernel's record of the process: setting it to learn it would, for
// that instant, let every other thread make files open to all. Where the
// record cannot be read, the file is the user's alone.
mode_t newFileMode() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0)
            return 0666 & ~static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    return 0600;
}

std::filesystem::path folderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

} // namespace

bool isSpecialFile(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

int writeAccessError(const std::filesystem::path& path) {
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 || errno == ENOENT)
        return 0;
    return errno;
}

AtomicFileWriter::AtomicFileWriter(const std::filesystem::path& target, const WriteAccessCheck& mayWrite)
    : target_(target) {
    int errorNumber = 0;
    if (!followLinks(target_, errorNumber)) {
        fail(errorNumber);
        return;
    }
    struct stat existing {};
    if (::lstat(target_.c_str(), &existing) == 0) {
        if (!S_ISREG(existing.st_mode)) {
            failWith(kNotRegularFile);
            return;
        }
        // A rename needs only the folder's rights, so it would replace a
        // file the user has protected: ask first.
        if (const int refused = mayWrite(target_)) {
            fail(refused);
            return;
        }
    }
    const std::string pattern =
        (folderOf(target_) / (temporaryPrefix(target_) + std::string(kUniqueLetters, 'X'))).string();
    // Locked until the writer goes, so no sweep takes the file while it
    // lives.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        fd_ = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd_ < 0) {
            fail(errno);
            return;
        }
        if (lockedAtItsName(fd_, name.data())) {
            temporary_ = name.data();
            return;
        }
        ::close(fd_);
        fd_ = -1;
    }
    fail(EAGAIN);
}

AtomicFileWriter::~AtomicFileWriter() {
    if (fd_ >= 0)
        ::close(fd_);
    if (!committed_ && !temporary_.empty())
        ::unlink(temporary_.c_str());
}

bool AtomicFileWriter::fail(int errorNumber) { return failWith(std::strerror(errorNumber)); }

bool AtomicFileWriter::failWith(std::string_view reason) {
    if (error_.empty())
        error_ = reason;
    return false;
}

bool AtomicFileWriter::write(std::string_view bytes) {
    if (fd_ < 0 || !error_.empty())
        return false;
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        done += static_cast<size_t>(n);
    }
    startWritingOut(bytes.size());
    return true;
}

// The disk starts on what is written while the rest is still being made,
// so that commit's flush waits only for the last part.
void AtomicFileWriter::startWritingOut(size_t added) {
    constexpr uint64_t Stretch = 4 << 20;
    written_ += added;
    if (written_ - handedToDisk_ < Stretch)
        return;
    ::sync_file_range(fd_, static_cast<off_t>(handedToDisk_), static_cast<off_t>(written_ - handedToDisk_),
                      SYNC_FILE_RANGE_WRITE);
    handedToDisk_ = written_;
}

bool AtomicFileWriter::commit() {
    if (fd_ < 0 || !error_.empty() || committed_)
        return false;
    struct stat existing {};
    if (::stat(target_.c_str(), &existing) == 0) {
        if (!S_ISREG(existing.st_mode)) // put there since the writer began
            return failWith(kNotRegularFile);
        if (const int refused = keepAccessOf(fd_, target_, existing))
            return fail(refused);
    } else if (::fchmod(fd_, newFileMode()) != 0) {
        return fail(errno);
    }
    if (::fsync(fd_) != 0)
        return fail(errno);
    // Renamed while still locked, so that no sweep takes the file first.
    // The flush has reported what closing it would.
    if (::rename(temporary_.c_str(), target_.c_str()) != 0)
        return fail(errno);
    committed_ = true;
    ::close(fd_);
    fd_ = -1;
    removeLeftBehindTemporaries(folderOf(target_));
    return true;
}

void removeLeftBehindTemporaries(const std::filesystem::path& folder) {
    std::error_code ec;
    for (std::filesystem::directory_iterator entry(folder, ec), end; !ec && entry != end; entry.increment(ec))
        if (isTemporaryName(entry->path().filename().string()))
            removeIfLeftBehind(entry->path());
}

bool writeFileAtomically(const std::filesystem::path& target, const std::string& bytes, std::string* error,
                         const WriteAccessCheck& mayWrite) {
    AtomicFileWriter file(target, mayWrite);
    if (file.write(bytes) && file.commit())
        return true;
    SetError(error, file.error());
    return false;
}

std::optional<std::string> readWholeFile(const std::filesystem::path& path, std::string* error,
                                         std::uintmax_t maxBytes) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        SetError(error, ec.message());
        return std::nullopt;
    }
    if (size > maxBytes) {
        SetError(error, "File too large");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        SetError(error, std::strerror(errno));
        return std::nullopt;
    }
    std::string bytes(static_cast<size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

std::optional<std::filesystem::path> createUniqueFile(const std::filesystem::path& folder, const std::string& prefix,
                                                      const std::string& suffix) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::optional<unsigned> digits = randomSixteenBits();
        if (!digits)
            return std::nullopt;
        char hex[8];
        std::snprintf(hex, sizeof hex, "%04X", *digits);
        auto candidate = folder / (prefix + hex + suffix);
        int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return candidate;
        }
        if (errno != EEXIST)
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> createPrivateFolder(const std::filesystem::path& parent, const std::string& prefix,
                                                         std::string* error) {
    std::string pattern = (parent / (prefix + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) {
        SetError(error, "Cannot create a folder in " + parent.string() + ": " + std::strerror(errno));
        return std::nullopt;
    }
    return std::filesystem::path(pattern);
}

} // namespace platform
