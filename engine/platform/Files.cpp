/*
 * Wraps POSIX file calls so that failures end in a log line and a plain return value. Writing
 * builds a complete temporary file, flushes it, renames it over the target and then flushes the
 * folder, in that order. Names meant for the data folder are checked as text before they are
 * joined to the path that Application supplies, and Application in turn uses the folder creation
 * here.
 */
#include "engine/platform/Files.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sky {
namespace {

std::string parentOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// write may accept only part of the data: of 100 bytes it might take 60, and the next round offers
// the remaining 40. A signal that interrupts the call before anything is written just causes a
// retry.
bool writeFully(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

// The rename is only durable once the folder entry itself reaches the disk.
void syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool Files::exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::vector<uint8_t>> Files::readAllBytes(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) LOG_WARN("files: cannot open " << path << ": " << std::strerror(errno));
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    struct stat st {};
    // The reported size only saves reallocations. The loop below reads until end of file, so a
    // file that grows, or one that reports size 0, is still read to its end.
    if (::fstat(fd, &st) == 0 && st.st_size > 0) bytes.reserve(size_t(st.st_size));
    uint8_t buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            LOG_WARN("files: cannot read " << path << ": " << std::strerror(errno));
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return bytes;
}

bool Files::writeAllBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    // The temporary file sits in the target's own folder because rename cannot cross file systems.
    // mkostemp replaces the X's in place, so temp holds the real name for the rename and unlink
    // below.
    std::string temp = path + ".tmp-XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC); // mode 0600
    if (fd < 0) {
        LOG_WARN("files: cannot write " << path << ": " << std::strerror(errno));
        return false;
    }
    // The flush must come before the rename; otherwise a power cut could leave the new name
    // pointing at contents that never reached the disk.
    bool ok = writeFully(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    // Saved at once, since the close and unlink below can overwrite errno before it is logged.
    int err = errno;
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        LOG_WARN("files: cannot write " << path << ": " << std::strerror(err));
        return false;
    }
    syncFolder(parentOf(path));
    return true;
}

bool Files::remove(const std::string& path) {
    if (::unlink(path.c_str()) == 0) return true;
    if (errno != ENOENT) LOG_WARN("files: cannot delete " << path << ": " << std::strerror(errno));
    return false;
}

std::string Files::inDataFolder(const std::string& name) {
    // An embedded NUL would cut the name short once it is passed to the system as a C string, so
    // the path opened would differ from the one checked.
    bool refused = name.empty() || name.front() == '/' || name.find('\0') != std::string::npos;
    for (size_t start = 0; !refused && start <= name.size();) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        // Whole components are compared: "paint/../x" is refused at its second component, while
        // "car..jpg" passes.
        if (name.compare(start, end - start, "..") == 0) refused = true;
        start = end + 1;
    }
    if (refused) {
        LOG_WARN("files: refused a file name outside the data folder: \"" << name << "\"");
        return {};
    }
    return Application::persistentDataPath() + "/" + name;
}

bool Files::createFolder(const std::string& path, unsigned mode) {
    if (path.empty()) return false;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        LOG_WARN("files: " << path << " exists and is not a folder");
        return false;
    }
    std::string parent = parentOf(path);
    // Recursion creates the outermost missing folder first: with only /a present, /a/b/c makes
    // /a/b and then /a/b/c. "/" and "." are their own parents, which ends the recursion.
    if (parent != path && !createFolder(parent, mode)) return false;
    if (::mkdir(path.c_str(), mode_t(mode)) != 0) {
        // The name can appear between the stat above and this call, for example when another
        // process creates the same folder.
        if (errno == EEXIST) return true;
        LOG_WARN("files: cannot create folder " << path << ": " << std::strerror(errno));
        return false;
    }
    // mkdir honours the umask; a folder we create must still get exactly `mode`.
    ::chmod(path.c_str(), mode_t(mode));
    return true;
}

} // namespace sky
