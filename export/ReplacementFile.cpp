// ReplacementFile: writes beside the target, checks every step, renames over it.

#include "export/ReplacementFile.h"

#include "toolkit/Error.h"
#include "toolkit/Files.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace exporter {

namespace {

std::string Folder(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What a file created with fopen would get: rw for all, less the umask.
mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

ReplacementFile::ReplacementFile(const std::string& path) : target(path) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        // Replace what the link points at, and keep the link.
        char resolved[PATH_MAX];
        if (::realpath(target.c_str(), resolved) == nullptr)
            Fail(errno);
        target = resolved;
    }
    if (::stat(target.c_str(), &info) == 0) {
        // A folder, device, pipe or socket put aside by a rename would be gone
        // for every other program too: only regular files are ever replaced.
        if (!S_ISREG(info.st_mode))
            Refuse(toolkit::NotARegularFile(info.st_mode));
        // A rename needs only the folder to be writable, so the file's own
        // protection is checked here. Root may write anything, but a file
        // with no write permission for anyone was protected on purpose.
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 ||
            (info.st_mode & 0222) == 0)
            Refuse("a fájl írásvédett, ezért nem cserélhető le.");
    }

    temporary = Folder(target) + "/." + BaseName(target) + ".XXXXXX";
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0) {
        temporary.clear();
        Fail(errno);
    }
    stream = ::fdopen(descriptor, "w");
    if (stream == nullptr) {
        const int error = errno;
        ::close(descriptor);
        Fail(error);
    }
}

ReplacementFile::~ReplacementFile() {
    if (stream != nullptr)
        std::fclose(stream);
    if (!replaced && !temporary.empty())
        ::unlink(temporary.c_str());
}

void ReplacementFile::Finish() {
    // A write that failed earlier left the stream's error flag set and errno
    // holding its reason, unless something since has overwritten it.
    if (std::fflush(stream) != 0 || std::ferror(stream))
        Fail(errno != 0 ? errno : EIO);
    const int descriptor = ::fileno(stream);
    struct stat info {};
    const mode_t mode = ::stat(target.c_str(), &info) == 0 ? (info.st_mode & 07777) : NewFileMode();
    if (::fchmod(descriptor, mode) != 0)
        Fail(errno);
    if (::fsync(descriptor) != 0)
        Fail(errno);
    std::FILE* written = stream;
    stream = nullptr;
    if (std::fclose(written) != 0)
        Fail(errno);
}

void ReplacementFile::Replace() {
    if (::rename(temporary.c_str(), target.c_str()) != 0)
        Fail(errno);
    replaced = true;
}

void ReplacementFile::Fail(int error) const {
    Refuse(std::strerror(error));
}

void ReplacementFile::Refuse(const std::string& reason) const {
    throw toolkit::Error("Nem sikerült menteni a(z) \"" + target + "\" fájlt: " + reason);
}

} // namespace exporter
