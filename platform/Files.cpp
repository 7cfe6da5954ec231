#include "platform/Files.h"

#include "platform/ErrorText.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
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

// A writer's temporary file: "." and the target's name, ".", and the six
// letters or digits mkostemp puts in place of "XXXXXX".
std::string temporaryPrefix(const std::filesystem::path& target) { return "." + target.filename().string() + "."; }
constexpr size_t kUniqueLetters = 6;

bool isTemporaryOf(const std::string& name, const std::string& prefix) {
    return name.size() == prefix.size() + kUniqueLetters && name.starts_with(prefix) &&
           std::all_of(name.end() - kUniqueLetters, name.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
           });
}

// A writer killed before its commit (the program ended, the machine went
// down) leaves its temporary file behind. Which of the target's temporary
// files are left behind, and not being written by a writer alive now (this
// program's, or another's writing the same file)? A live writer refreshes
// its file's time with every piece it writes and renames it right after its
// last, so a file no one has written for ten minutes is left behind; only
// this user's own regular files named exactly as this writer names them
// count, so nothing else the folder holds is ever touched.
constexpr time_t kLeftBehindAfterSeconds = 10 * 60;

void removeLeftBehindTemporaries(const std::filesystem::path& target) {
    const std::string prefix = temporaryPrefix(target);
    std::filesystem::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    std::error_code ec;
    for (std::filesystem::directory_iterator entry(folder, ec), end; !ec && entry != end; entry.increment(ec)) {
        const std::filesystem::path& path = entry->path();
        struct stat info {};
        if (isTemporaryOf(path.filename().string(), prefix) && ::lstat(path.c_str(), &info) == 0 &&
            S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
            ::time(nullptr) - info.st_mtime >= kLeftBehindAfterSeconds)
            ::unlink(path.c_str());
    }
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
    std::filesystem::path folder = target_.parent_path();
    if (folder.empty())
        folder = ".";
    std::string pattern = (folder / (temporaryPrefix(target_) + std::string(kUniqueLetters, 'X'))).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0) {
        fail(errno);
        return;
    }
    temporary_ = name.data();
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
    mode_t mode = 0666 & ~[] {
        mode_t m = ::umask(0);
        ::umask(m);
        return m;
    }();
    if (::stat(target_.c_str(), &existing) == 0) {
        if (!S_ISREG(existing.st_mode)) // put there since the writer began
            return failWith(kNotRegularFile);
        mode = existing.st_mode & 07777;
    }
    if (::fchmod(fd_, mode) != 0 || ::fsync(fd_) != 0)
        return fail(errno);
    int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0 || ::rename(temporary_.c_str(), target_.c_str()) != 0)
        return fail(errno);
    committed_ = true;
    removeLeftBehindTemporaries(target_);
    return true;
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
