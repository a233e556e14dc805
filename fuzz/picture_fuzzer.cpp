// Feeds arbitrary bytes to the picture loader under the file extensions it
// accepts, and to the in-memory JPEG decoder. Anything but a picture within
// the limits or a toolkit::Error is a fault.

#include "toolkit/Error.h"
#include "toolkit/Picture.h"
#include "toolkit/PictureLimits.h"

#include <QImageReader>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

struct Scratch {
    QTemporaryDir folder;
    std::string data;               // the input's bytes
    std::vector<std::string> jpeg;  // links to them named .jpg and .jpeg
    std::vector<std::string> other; // and .bmp, .gif, .png
};

Scratch* scratch = nullptr;
// stderr as it was at the start: -close_fd_mask=2 closes the real one.
int reports = STDERR_FILENO;

[[noreturn]] void Fail(const std::string& what) {
    dprintf(reports, "picture_fuzzer: %s\n", what.c_str());
    std::abort();
}

std::string Link(const std::string& extension) {
    const std::string path =
        scratch->folder.filePath(QString::fromStdString("in" + extension)).toStdString();
    if (symlink(scratch->data.c_str(), path.c_str()) != 0)
        Fail("cannot make " + path);
    return path;
}

void Check(const QImage& image, const std::string& what) {
    if (image.isNull() || !toolkit::PictureFitsLimits(image.width(), image.height()))
        Fail(what + " gave a " + std::to_string(image.width()) + " x " +
             std::to_string(image.height()) + " picture");
}

template <typename Load> void Try(Load load, const std::string& what) {
    try {
        Check(load(), what);
    } catch (const toolkit::Error&) {
        // A refusal is a fine answer to bad data.
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    reports = dup(STDERR_FILENO);
    static Scratch files;
    scratch = &files;
    if (!files.folder.isValid())
        Fail("no temporary folder");
    files.data = files.folder.filePath("data").toStdString();
    files.jpeg = {Link(".jpg"), Link(".jpeg")};
    files.other = {Link(".bmp"), Link(".gif"), Link(".png")};

    // GIF comes as a plugin: without it the loader would only ever refuse.
    for (const char* format : {"bmp", "gif", "png"})
        if (!QImageReader::supportedImageFormats().contains(format))
            Fail(std::string("Qt cannot read ") + format + " here");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(scratch->data.c_str(), "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
        Fail("cannot write " + scratch->data);

    // The two JPEG names and the bytes in memory all lead to the same
    // decoder, which can take long over a picture that only claims to be
    // large: take one of the three ways per input rather than all of them.
    switch (size % 3) {
    case 0:
    case 1: {
        const std::string& jpeg = scratch->jpeg[size % 3];
        Try([&] { return toolkit::LoadPicture(jpeg); }, jpeg);
        break;
    }
    default:
        Try([&] { return toolkit::DecodeJpeg({data, size}, "input"); }, "DecodeJpeg");
        break;
    }
    for (const std::string& path : scratch->other)
        Try([&] { return toolkit::LoadPicture(path); }, path);
    return 0;
}
