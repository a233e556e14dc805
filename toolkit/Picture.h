#pragma once

#include <QImage>

#include <cstddef>
#include <span>
#include <string>

namespace toolkit {

// Loads a picture file, choosing the decoder by the file's extension
// (case-insensitive): .jpg and .jpeg go through libjpeg, .bmp, .gif and .png
// through Qt's readers. Anything else, an unreadable file or a picture that is
// too large raises toolkit::Error with a message naming the file.
QImage LoadPicture(const std::string& path);

// Decodes JPEG data held in memory (the About picture, fuzzing). `what` names
// the data in error messages.
QImage DecodeJpeg(std::span<const unsigned char> data, const std::string& what);

} // namespace toolkit
