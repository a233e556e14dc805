// ReplacementFile: a file written beside its target and renamed over it once
// complete.
#pragma once

#include <cstdio>
#include <string>

namespace exporter {

// A file written beside its target and put in the target's place only once it
// is complete, so the target is never seen emptied or half-written.
//
// The stream writes into a temporary file in the target's folder. Finish()
// flushes, syncs and closes it, checking each step, and gives it the target's
// permissions (or those a new file would get). Replace() renames it over the
// target. A file that is never replaced is removed when this object goes.
// Only a regular file that the running user may write is ever replaced: a
// folder, a device, a pipe, a socket or a write-protected file is refused
// before the temporary file is made. Every failure raises toolkit::Error naming the target and the
// system's reason.
class ReplacementFile {
public:
    explicit ReplacementFile(const std::string& path);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    std::FILE* Stream() const { return stream; }
    const std::string& Target() const { return target; }
    void Finish();
    void Replace();

private:
    [[noreturn]] void Fail(int error) const;
    [[noreturn]] void Refuse(const std::string& reason) const;

    std::string target;
    std::string temporary;
    std::FILE* stream = nullptr;
    bool replaced = false;
};

} // namespace exporter
