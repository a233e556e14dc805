// Opening a file the user names for reading, so that no kind of file can keep
// the editor waiting, and the words that refuse a file that is no regular one.
#pragma once

#include "toolkit/Error.h"

#include <sys/types.h>

#include <cstdio>
#include <string>

namespace toolkit {

// "Nem sikerült megnyitni a(z) "<path>" fájlt (<detail>).", without the
// parentheses when there is no detail.
Error CannotOpen(const std::string& path, const std::string& detail);

// Why a file of the kind `mode` (a stat's st_mode) is neither read nor
// replaced: "ez nem közönséges fájl, hanem mappa." and so on.
std::string NotARegularFile(mode_t mode);

// A regular file open for reading, closed when this goes. Only a regular file
// is read: a pipe waits for a writer, a device may never end, a folder holds
// no bytes. Any of these, or a link to one, raises toolkit::Error naming the
// file and saying what it is, as does a file that cannot be opened. The file
// is opened without waiting and checked again once open, so that a pipe put
// in its place meanwhile is refused too.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::string& path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    std::FILE* Stream() const { return stream; }

private:
    std::FILE* stream = nullptr;
};

} // namespace toolkit
