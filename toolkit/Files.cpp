// ReadOnlyFile: a regular file opened for reading without waiting on it.

#include "toolkit/Files.h"

#include <QSaveFile>
#include <QString>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace toolkit {

namespace {

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return "mappa";
    if (S_ISCHR(mode))
        return "karakteres eszköz";
    if (S_ISBLK(mode))
        return "blokkos eszköz";
    if (S_ISFIFO(mode))
        return "névvel ellátott csővezeték (FIFO)";
    if (S_ISSOCK(mode))
        return "socket";
    return "különleges fájl";
}

} // namespace

Error CannotOpen(const std::string& path, const std::string& detail) {
    return Error("Nem sikerült megnyitni a(z) \"" + path + "\" fájlt" +
                 (detail.empty() ? "" : " (" + detail + ")") + ".");
}

std::string NotARegularFile(mode_t mode) {
    return std::string("ez nem közönséges fájl, hanem ") + KindOf(mode) + ".";
}

ReadOnlyFile::ReadOnlyFile(const std::string& path)
    : ReadOnlyFile(path,
                   {.failed = [&path](const char*,
                                      int error) { return CannotOpen(path, std::strerror(error)); },
                    .notRegular =
                        [&path](mode_t mode) {
                            return Error("Nem sikerült megnyitni a(z) \"" + path +
                                         "\" fájlt: " + NotARegularFile(mode));
                        }}) {}

ReadOnlyFile::ReadOnlyFile(const std::string& path, const Refusals& refusals) {
    // Looked at before it is opened: opening a device can do something of
    // its own, and opening a socket only fails.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        throw refusals.failed("nyitható meg", errno);
    if (!S_ISREG(status.st_mode))
        throw refusals.notRegular(status.st_mode);

    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
        throw refusals.failed("nyitható meg", errno);
    const auto fail = [&](const char* what, int error) {
        ::close(descriptor);
        throw refusals.failed(what, error);
    };
    if (::fstat(descriptor, &status) != 0)
        fail("olvasható", errno);
    if (!S_ISREG(status.st_mode)) {
        ::close(descriptor);
        throw refusals.notRegular(status.st_mode);
    }
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0)
        fail("olvasható", errno);
    stream = ::fdopen(descriptor, "r");
    if (stream == nullptr)
        fail("olvasható", errno);
}

ReadOnlyFile::~ReadOnlyFile() {
    std::fclose(stream);
}

namespace {

std::function<void(const std::string&)>& BeforeReplace() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

} // namespace

void SetBeforeReplaceHook(std::function<void(const std::string& path)> hook) {
    BeforeReplace() = std::move(hook);
}

void ReplaceFile(const std::string& path, std::string_view bytes, const std::string& failure) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
        throw Error(failure + ": " + NotARegularFile(status.st_mode));

    QSaveFile file(QString::fromStdString(path));
    const auto failed = [&] {
        const int error = errno;
        const std::string reason = file.error() == QFileDevice::NoError
                                       ? std::strerror(error)
                                       : file.errorString().toStdString();
        return Error(failure + " (" + reason + ").");
    };
    // Unbuffered, so that each write reaches the file here and a short one is
    // seen: QSaveFile's commit() misses a write that fails while its buffer is
    // flushed, and would put a truncated file in place of the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw failed();
    for (std::size_t done = 0; done < bytes.size();) {
        const qint64 count =
            file.write(bytes.data() + done, static_cast<qint64>(bytes.size() - done));
        if (count <= 0)
            throw failed();
        done += static_cast<std::size_t>(count);
    }
    // commit() syncs too but does not look at the result, where a full disk
    // may show only now.
    if (::fsync(file.handle()) != 0 && errno != EINVAL)
        throw failed();
    if (BeforeReplace())
        BeforeReplace()(path);
    if (!file.commit())
        throw failed();
}

} // namespace toolkit
