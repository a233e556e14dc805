// The picture loader: libjpeg with an error manager of its own for JPEG, Qt's
// readers for the rest, and the limits checked before pixels are allocated.

#include "toolkit/Picture.h"

#include "toolkit/Error.h"
#include "toolkit/Files.h"
#include "toolkit/PictureLimits.h"

#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include <sys/stat.h>

#include <jerror.h>
#include <jpeglib.h>

namespace toolkit {
namespace {

// Qt's readers refuse on their own any picture whose pixels need more.
constexpr int kQtAllocationLimitMiB = static_cast<int>(kMaxDecodeBytes >> 20);

// The messages the user is shown. Each says in Hungarian what went wrong and
// names the file or the data; a library's own words on it follow in
// parentheses.

std::string Quoted(const std::string& text) {
    return '"' + text + '"';
}

std::string Detail(const std::string& detail) {
    return detail.empty() ? std::string() : " (" + detail + ")";
}

// Hungarian groups the digits of a number of five digits or more by threes,
// with a space the line does not break at.
std::string Number(std::int64_t value) {
    std::string digits = std::to_string(value);
    if (digits.size() < 5)
        return digits;
    for (std::size_t end = digits.size(); end > 3; end -= 3)
        digits.insert(end - 3, "\u00A0");
    return digits;
}

std::string Size(std::int64_t width, std::int64_t height) {
    return Number(width) + " x " + Number(height) + " képpont";
}

// `reason` is ours, `detail` the library's; either may be empty.
Error CannotRead(const std::string& what, const std::string& reason, const std::string& detail) {
    return Error("Nem sikerült beolvasni a(z) " + Quoted(what) + " képet" +
                 (reason.empty() ? "" : ": " + reason) + Detail(detail) + ".");
}

Error TooLarge(const std::string& what, std::int64_t width, std::int64_t height) {
    return Error("A(z) " + Quoted(what) + " kép túl nagy: " + Size(width, height) +
                 " (legfeljebb " + Number(kMaxPicturePixels) +
                 " képpont lehet, oldalanként legfeljebb " + Number(kMaxPictureSide) + ").");
}

Error TooLargeToDecode(const std::string& what, std::int64_t width, std::int64_t height) {
    return Error("A(z) " + Quoted(what) + " kép kibontásához túl sok memória kellene: " +
                 Size(width, height) + " (egy kép kibontása legfeljebb " +
                 Number(kMaxDecodeBytes >> 20) + " MiB memóriát foglalhat).");
}

Error NoMemoryFor(const std::string& what) {
    return Error("Nincs elég memória a(z) " + Quoted(what) + " kép betöltéséhez.");
}

Error UnknownFormat(const std::string& path, const std::string& extension) {
    return Error("A(z) " + Quoted(path) + " kép formátuma ismeretlen (" +
                 (extension.empty() ? "nincs kiterjesztése" : extension) +
                 "): csak JPG, JPEG, BMP, GIF és PNG kép tölthető be.");
}

// The size a picture is kept at: no larger than the bound on either axis.
QSize Bounded(QSize size, QSize bound) {
    if (!bound.isValid() || bound.isEmpty())
        return size;
    return size.boundedTo(bound);
}

// The picture scaled down to `size`. A smooth scaling works on 32-bit pixels
// and would first convert the whole of a picture held at a lower depth, so
// such a picture is first brought near the size by picking pixels, in its own
// format.
QImage ShrunkTo(QImage image, QSize size) {
    if (image.size() == size)
        return image;
    if (image.depth() < 32) {
        const QSize near = (size * 2).boundedTo(image.size());
        if (near != image.size())
            image = image.scaled(near, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// ---------------------------------------------------------------------------
// JPEG decoding. libjpeg reports errors by calling error_exit, which must not
// return; ours longjmps back into RunJpegJob. Everything libjpeg touches lives
// in a plain JpegJob owned by the C++ caller, and no frame the jump skips holds
// an object with a destructor.

enum JpegStatus {
    kJpegDecoded,
    kJpegFailed, // libjpeg's message says why
    kJpegTooManyScans,
    kJpegStopped,
    kJpegTooLarge,
    kJpegNoMemory,
    kJpegNeedsTooMuch
};

// Hands out the memory the decoded picture goes to; null when there is none.
using ReservePixels = unsigned char* (*)(void* context, JDIMENSION width, JDIMENSION height,
                                         std::size_t* bytesPerLine) noexcept;

struct JpegJob {
    FILE* file;                // read from this if set,
    const unsigned char* data; // else from these bytes
    unsigned long size;
    ReservePixels reserve;
    void* reserveContext;
    int boundWidth, boundHeight; // 0: decoded at full size

    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    jpeg_progress_mgr progress;
    std::jmp_buf failure;

    JpegStatus status;
    JDIMENSION width, height;           // of the picture refused as too large
    JDIMENSION stoppedRow;              // where decoding stopped
    char message[JMSG_LENGTH_MAX];      // why libjpeg failed
    char firstWarning[JMSG_LENGTH_MAX]; // libjpeg's first complaint about the data, if any
};

JpegJob* JobOf(j_common_ptr info) {
    return static_cast<JpegJob*>(info->client_data);
}

[[noreturn]] void FailJpeg(j_common_ptr info) {
    JpegJob* job = JobOf(info);
    info->err->format_message(info, job->message);
    // libjpeg has no backing store here: a picture whose coefficients do not
    // fit within max_memory_to_use ends with one of these.
    const int code = info->err->msg_code;
    job->status = code == JERR_NO_BACKING_STORE || code == JERR_OUT_OF_MEMORY ? kJpegNeedsTooMuch
                                                                              : kJpegFailed;
    std::longjmp(job->failure, 1);
}

// Warnings are kept, never printed. Damaged data that libjpeg gets past with a
// warning (a file cut short, stray bytes, a bad Huffman code) still gives a
// picture, as it does in other viewers: a truncated file shows its missing part
// grey. The warning is quoted if a real error follows.
void KeepJpegWarning(j_common_ptr info, int level) {
    if (level >= 0)
        return;
    if (info->err->num_warnings++ == 0)
        info->err->format_message(info, JobOf(info)->firstWarning);
}

void DiscardJpegMessage(j_common_ptr) {}

void WatchJpegScans(j_common_ptr info) {
    if (!info->is_decompressor)
        return;
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > kMaxJpegScans) {
        JpegJob* job = JobOf(info);
        job->status = kJpegTooManyScans;
        std::longjmp(job->failure, 1);
    }
}

inline std::uint32_t Opaque(unsigned red, unsigned green, unsigned blue) {
    return 0xFF000000u | red << 16 | green << 8 | blue;
}

inline unsigned Product255(unsigned a, unsigned b) {
    return (a * b + 127) / 255;
}

void ConvertJpegRow(const JSAMPLE* in, std::uint32_t* out, JDIMENSION width, J_COLOR_SPACE space,
                    bool adobe) {
    switch (space) {
    case JCS_GRAYSCALE:
        for (JDIMENSION x = 0; x < width; ++x)
            out[x] = Opaque(in[x], in[x], in[x]);
        break;
    case JCS_CMYK:
        // Adobe's programs write CMYK inverted: 255 is no ink.
        for (JDIMENSION x = 0; x < width; ++x, in += 4) {
            unsigned c = in[0], m = in[1], y = in[2], k = in[3];
            if (!adobe) {
                c = 255 - c;
                m = 255 - m;
                y = 255 - y;
                k = 255 - k;
            }
            out[x] = Opaque(Product255(c, k), Product255(m, k), Product255(y, k));
        }
        break;
    default:
        for (JDIMENSION x = 0; x < width; ++x, in += 3)
            out[x] = Opaque(in[0], in[1], in[2]);
        break;
    }
}

// Whether a picture scaled down by 1/denominator is still at least the bound
// on both axes, or whole where the picture is smaller than the bound.
bool JpegCovers(std::int64_t width, std::int64_t height, int denominator, int boundWidth,
                int boundHeight) {
    const std::int64_t scaledWidth = (width + denominator - 1) / denominator;
    const std::int64_t scaledHeight = (height + denominator - 1) / denominator;
    return scaledWidth >= std::min<std::int64_t>(width, boundWidth) &&
           scaledHeight >= std::min<std::int64_t>(height, boundHeight);
}

// The steps of DecodeJpegJob. Each runs inside RunJpegJob's setjmp, where
// any libjpeg error leaves it by longjmp: they hold nothing but plain values
// and pointers into the job.

void ReadJpegHeader(JpegJob* job) {
    j_decompress_ptr info = &job->info;
    jpeg_create_decompress(info);
    job->progress.progress_monitor = WatchJpegScans;
    info->progress = &job->progress;
    if (job->file != nullptr)
        jpeg_stdio_src(info, job->file);
    else
        jpeg_mem_src(info, job->data, job->size);
    jpeg_read_header(info, TRUE);
    job->width = info->image_width;
    job->height = info->image_height;
}

// ConvertJpegRow knows these three; libjpeg converts anything else to RGB or refuses.
void ChooseJpegColorSpace(JpegJob* job) {
    j_decompress_ptr info = &job->info;
    switch (info->jpeg_color_space) {
    case JCS_GRAYSCALE:
        info->out_color_space = JCS_GRAYSCALE;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        info->out_color_space = JCS_CMYK;
        break;
    default:
        info->out_color_space = JCS_RGB;
        break;
    }
}

// libjpeg scales while it decodes: of the scales small enough to decode, take
// the smallest that still covers the bound, and leave the last step to a
// smooth scaling. False when no scale is small enough.
bool ChooseJpegScale(JpegJob* job) {
    j_decompress_ptr info = &job->info;
    int denominator = JpegScaleDenominator(info->image_width, info->image_height);
    if (denominator == 0)
        return false;
    while (denominator < 8 && job->boundWidth > 0 &&
           JpegCovers(info->image_width, info->image_height, denominator * 2, job->boundWidth,
                      job->boundHeight))
        denominator *= 2;
    info->scale_num = 1;
    info->scale_denom = static_cast<unsigned>(denominator);
    jpeg_calc_output_dimensions(info);
    return std::int64_t{info->output_width} * info->output_height <= kMaxDecodedPixels;
}

JpegStatus DecodeJpegRows(JpegJob* job, unsigned char* pixels, std::size_t bytesPerLine) {
    j_decompress_ptr info = &job->info;
    // What the decoded pixels leave of the budget is libjpeg's own: its
    // coefficient buffers are sized in jpeg_start_decompress, and fail there.
    const std::int64_t pixelBytes = static_cast<std::int64_t>(bytesPerLine) * info->output_height;
    info->mem->max_memory_to_use =
        static_cast<long>(std::max<std::int64_t>(kMaxDecodeBytes - pixelBytes, 1));
    jpeg_start_decompress(info);
    JSAMPARRAY row = info->mem->alloc_sarray(reinterpret_cast<j_common_ptr>(info), JPOOL_IMAGE,
                                             info->output_width * info->output_components, 1);
    while (info->output_scanline < info->output_height) {
        const JDIMENSION y = info->output_scanline;
        if (jpeg_read_scanlines(info, row, 1) != 1) {
            job->stoppedRow = y;
            return kJpegStopped;
        }
        ConvertJpegRow(row[0], reinterpret_cast<std::uint32_t*>(pixels + y * bytesPerLine),
                       info->output_width, info->out_color_space, info->saw_Adobe_marker);
    }
    // Every row is in. Whatever follows the last one in the file is of no use,
    // so it is not read (jpeg_finish_decompress would, and could fail on it).
    return kJpegDecoded;
}

JpegStatus DecodeJpegJob(JpegJob* job) {
    ReadJpegHeader(job);
    if (!PictureFitsLimits(job->width, job->height))
        return kJpegTooLarge;
    ChooseJpegColorSpace(job);
    if (!ChooseJpegScale(job))
        return kJpegTooLarge;
    std::size_t bytesPerLine = 0;
    unsigned char* pixels = job->reserve(job->reserveContext, job->info.output_width,
                                         job->info.output_height, &bytesPerLine);
    if (pixels == nullptr)
        return kJpegNoMemory;
    return DecodeJpegRows(job, pixels, bytesPerLine);
}

// The only function that calls setjmp. It has no locals: all the state is in
// *job, which the caller owns.
JpegStatus RunJpegJob(JpegJob* job) {
    job->info.err = jpeg_std_error(&job->errors);
    job->errors.error_exit = FailJpeg;
    job->errors.emit_message = KeepJpegWarning;
    job->errors.output_message = DiscardJpegMessage;
    job->info.client_data = job;
    if (setjmp(job->failure) == 0)
        job->status = DecodeJpegJob(job);
    jpeg_destroy_decompress(&job->info);
    return job->status;
}

unsigned char* ReserveImage(void* context, JDIMENSION width, JDIMENSION height,
                            std::size_t* bytesPerLine) noexcept {
    auto* image = static_cast<QImage*>(context);
    *image = QImage(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    if (image->isNull())
        return nullptr;
    *bytesPerLine = static_cast<std::size_t>(image->bytesPerLine());
    return image->bits();
}

QImage DecodeJpegFrom(FILE* file, std::span<const unsigned char> data, const std::string& what,
                      QSize bound) {
    JpegJob job{};
    job.file = file;
    job.data = data.data();
    job.size = static_cast<unsigned long>(data.size());
    QImage image;
    job.reserve = ReserveImage;
    job.reserveContext = &image;
    if (bound.isValid() && !bound.isEmpty()) {
        job.boundWidth = bound.width();
        job.boundHeight = bound.height();
    }
    const JpegStatus status = RunJpegJob(&job);
    // libjpeg's first warning, if any, tells what was wrong with the data
    // before the error.
    const std::string warning = job.firstWarning;
    switch (status) {
    case kJpegDecoded:
        break;
    case kJpegFailed:
        throw CannotRead(what, "", job.message + (warning.empty() ? "" : "; " + warning));
    case kJpegTooManyScans:
        throw CannotRead(what,
                         "a progresszív JPEG több mint " + Number(kMaxJpegScans) + " menetből áll",
                         warning);
    case kJpegStopped:
        throw CannotRead(what,
                         "a kibontás a(z) " + Number(job.stoppedRow + std::int64_t{1}) +
                             ". sornál elakadt",
                         warning);
    case kJpegTooLarge:
        throw TooLarge(what, job.width, job.height);
    case kJpegNeedsTooMuch:
        throw TooLargeToDecode(what, job.width, job.height);
    case kJpegNoMemory:
        throw NoMemoryFor(what);
    }
    if (file != nullptr && std::ferror(file))
        throw CannotRead(what, "hiba történt a fájl olvasása közben", "");
    const QSize kept = Bounded(image.size(), bound);
    return ShrunkTo(std::move(image), kept);
}

// ---------------------------------------------------------------------------

// What the picture's pixels would take at full size as Qt's allocation
// limit counts them: four bytes a pixel at the least, whatever the format.
std::int64_t FullSizeBytes(QSize size, QImage::Format format) {
    const std::int64_t bits =
        std::max(32, static_cast<int>(QImage::toPixelFormat(format).bitsPerPixel()));
    return std::int64_t{size.width()} * size.height() * bits / 8;
}

QImage ReadWithQt(const std::string& path, const char* format, QSize bound) {
    const ReadOnlyFile file(path);
    QFile device;
    if (!device.open(file.Stream(), QIODevice::ReadOnly))
        throw CannotOpen(path, device.errorString().toStdString());
    QImageReader reader(&device, format);
    reader.setAutoDetectImageFormat(false);
    reader.setAllocationLimit(kQtAllocationLimitMiB);
    const QSize size = reader.size();
    if (size.isValid() && !PictureFitsLimits(size.width(), size.height()))
        throw TooLarge(path, size.width(), size.height());
    // Qt's PNG reader scales a true-colour picture row by row while it reads,
    // never holding the whole. Asked to scale any other kind, it makes a
    // full-size 32-bit copy first, so those are read at their own depth and
    // scaled once they are in.
    const QImage::Format decodedFormat = reader.imageFormat();
    const bool scalesWhileReading =
        std::string_view(format) == "png" &&
        (decodedFormat == QImage::Format_RGB32 || decodedFormat == QImage::Format_ARGB32 ||
         decodedFormat == QImage::Format_ARGB32_Premultiplied);
    if (scalesWhileReading && size.isValid() && Bounded(size, bound) != size)
        reader.setScaledSize(Bounded(size, bound));
    QImage image;
    if (!reader.read(&image)) {
        // The allocation limit refuses with the same words as broken data.
        if (size.isValid() && FullSizeBytes(size, decodedFormat) > kMaxDecodeBytes)
            throw TooLargeToDecode(path, size.width(), size.height());
        throw CannotRead(path, "", reader.errorString().toStdString());
    }
    // The size told beforehand can be smaller than the picture read: a GIF's
    // is that of its first frame, the picture that of its whole screen.
    if (!PictureFitsLimits(image.width(), image.height()))
        throw TooLarge(path, image.width(), image.height());
    const QSize kept = Bounded(image.size(), bound);
    return ShrunkTo(std::move(image), kept);
}

std::string LowerCaseExtension(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return extension;
}

} // namespace

QImage LoadPicture(const std::string& path, QSize bound) {
    const std::string extension = LowerCaseExtension(path);
    if (extension == ".jpg" || extension == ".jpeg") {
        const ReadOnlyFile file(path);
        return DecodeJpegFrom(file.Stream(), {}, path, bound);
    }
    for (const char* format : {"bmp", "gif", "png"})
        if (extension == std::string(".") + format)
            return ReadWithQt(path, format, bound);
    throw UnknownFormat(path, extension);
}

QImage DecodeJpeg(std::span<const unsigned char> data, const std::string& what) {
    return DecodeJpegFrom(nullptr, data, what, QSize());
}

std::optional<FileStamp> StampOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return FileStamp{std::int64_t{status.st_size},
                     std::int64_t{status.st_mtim.tv_sec} * 1'000'000'000 + status.st_mtim.tv_nsec};
}

} // namespace toolkit
