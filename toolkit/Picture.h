// Loading pictures from files (JPEG through libjpeg, the rest through Qt), within
// limits of size and memory.
#pragma once

#include <QImage>
#include <QSize>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace toolkit {

// Loads a picture file, choosing the decoder by the file's extension
// (case-insensitive): .jpg and .jpeg go through libjpeg, .bmp, .gif and .png
// through Qt's readers. Anything else, an unreadable file or a picture that is
// too large raises toolkit::Error with a message naming the file. Only a
// regular file is read (toolkit::ReadOnlyFile): a pipe, a device or a folder
// of the name is refused without waiting on it.
//
// With a valid bound, a picture larger than it on either axis is decoded
// straight to at most the bound on each axis. Its proportions are not kept,
// since it is only ever shown stretched: it costs what can be shown, not what
// the file declares.
QImage LoadPicture(const std::string& path, QSize bound = QSize());

// Decodes JPEG data held in memory (the About picture, fuzzing). `what` names
// the data in error messages.
QImage DecodeJpeg(std::span<const unsigned char> data, const std::string& what);

// What tells cheaply whether a file still holds what was decoded from it.
struct FileStamp {
    std::int64_t size = 0;
    std::int64_t modifiedNanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};
// The file's stamp, or nothing when it cannot be read.
std::optional<FileStamp> StampOf(const std::string& path);

} // namespace toolkit
