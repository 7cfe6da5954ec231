/*
 * Makes files of several non-regular kinds in a folder and tells what kind a path is. A FIFO or
 * socket that cannot be made throws, but a device that cannot be made is left out, so callers
 * should go by the returned list and not expect a fixed count.
 */
#include "testsupport/SpecialFiles.h"

#include <cstring>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace testsupport {

namespace {

void makeSocketFile(const std::filesystem::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = path.string();
    // The closing zero must fit as well, so a name that fills sun_path exactly is refused: with
    // Linux's 108 bytes, the longest name has 107.
    if (name.size() >= sizeof address.sun_path)
        throw std::runtime_error("socket path too long: " + name);
    std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // bind() is what creates the file; without a listen() nothing accepts connections on it.
    const bool bound = socket >= 0 && ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (socket >= 0)
        ::close(socket); // the file stays
    if (!bound)
        throw std::runtime_error("cannot make a socket file " + name);
}

} // namespace

std::vector<SpecialFile> makeSpecialFiles(const std::filesystem::path& folder) {
    std::vector<SpecialFile> files;
    const auto fifo = folder / "fifo";
    if (::mkfifo(fifo.c_str(), 0600) != 0)
        throw std::runtime_error("cannot make a FIFO " + fifo.string());
    files.push_back({"FIFO", fifo, S_IFIFO});
    const auto socket = folder / "socket";
    makeSocketFile(socket);
    files.push_back({"socket", socket, S_IFSOCK});
    const auto subfolder = folder / "folder";
    std::filesystem::create_directory(subfolder);
    files.push_back({"folder", subfolder, S_IFDIR});
    const auto device = folder / "full";
    if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0) // /dev/full's numbers
        files.push_back({"character device", device, S_IFCHR});
    return files;
}

mode_t fileType(const std::filesystem::path& path) {
    struct stat status {};
    // lstat() does not follow a symbolic link, so a link reports S_IFLNK and not its target's
    // type.
    return ::lstat(path.c_str(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

} // namespace testsupport
