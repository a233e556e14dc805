// How large a picture the loader accepts and how much memory its decoding may
// take.
#pragma once

#include <cstdint>

namespace toolkit {

// Pictures past these are refused before any pixel memory is allocated.
inline constexpr std::int64_t kMaxPicturePixels = 100'000'000;
inline constexpr std::int64_t kMaxPictureSide = 65'500;

// A JPEG whose full size would need more pixels than this (64 MiB at four
// bytes a pixel) is decoded at 1/2, 1/4 or 1/8 of its size.
inline constexpr std::int64_t kMaxDecodedPixels = 16 * 1024 * 1024;

// The most memory one picture may take while it is decoded, its pixels
// included. A progressive or multi-scan JPEG keeps every coefficient of the
// whole picture whatever size it is shown at, and a 16-bit PNG is read at
// eight bytes a pixel: such pictures are refused rather than allowed to take
// the memory that the user's layout lives in.
inline constexpr std::int64_t kMaxDecodeBytes = std::int64_t{256} << 20;

// A progressive JPEG can be made of thousands of tiny scans, each of which
// costs a pass over the whole picture.
inline constexpr int kMaxJpegScans = 500;

constexpr bool PictureFitsLimits(std::int64_t width, std::int64_t height) {
    return width >= 0 && height >= 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPicturePixels;
}

// The smallest libjpeg scale denominator (1, 2, 4 or 8) at which a picture of
// this size decodes to at most kMaxDecodedPixels, or 0 if none is small enough.
// libjpeg rounds scaled sizes up.
constexpr int JpegScaleDenominator(std::int64_t width, std::int64_t height) {
    for (int denominator = 1; denominator <= 8; denominator *= 2) {
        const std::int64_t scaledWidth = (width + denominator - 1) / denominator;
        const std::int64_t scaledHeight = (height + denominator - 1) / denominator;
        if (scaledWidth * scaledHeight <= kMaxDecodedPixels) {
            return denominator;
        }
    }
    return 0;
}

} // namespace toolkit
