// Opening a file the user names for reading, so that no kind of file can keep
// the editor waiting; replacing a file whole or not at all; and the words that
// refuse a file that is no regular one.
#pragma once

#include "toolkit/Error.h"

#include <sys/types.h>

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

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
    // The errors a refused file raises, for a reader that words them its own
    // way: `failed` for a file that cannot be opened ("nyitható meg") or
    // looked at once open ("olvasható"), with the system's error number;
    // `notRegular` for a file of another kind (see NotARegularFile).
    struct Refusals {
        std::function<Error(const char* what, int error)> failed;
        std::function<Error(mode_t mode)> notRegular;
    };

    explicit ReadOnlyFile(const std::string& path);
    ReadOnlyFile(const std::string& path, const Refusals& refusals);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    std::FILE* Stream() const { return stream; }

private:
    std::FILE* stream = nullptr;
};

// Replaces the file at `path` with `bytes`, or makes it: the bytes go to a
// new file beside it, reach the disk, and only then take its name, so that
// the file is whole at every moment, old or new, whatever ends the program
// meanwhile. Only a regular file is replaced: a pipe, device or socket may
// be in use by another program. A failure raises toolkit::Error saying
// "<failure> (<the system's reason>)." and leaves the file as it was and no
// file beside it.
void ReplaceFile(const std::string& path, std::string_view bytes, const std::string& failure);

// Called by ReplaceFile once the new bytes are written beside the file and
// before they take its name: tests end the program there to show what a
// kill in the middle of a write leaves. Empty by default.
void SetBeforeReplaceHook(std::function<void(const std::string& path)> hook);

} // namespace toolkit
