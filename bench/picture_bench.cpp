// What background pictures cost the editor in memory: the resident memory
// after ten picks of a 10,000 x 10,000 PNG (the same file each time, and ten
// different copies of it), and how far the peak grows while pictures that
// would need too much to decode are picked and refused. Each benchmark runs
// once; its figures are counters, in MiB.

#include "ui/Unit1.h"

#include "support/Workdir.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>

#include <benchmark/benchmark.h>

#include <zlib.h>

#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Reads the second field of /proc/self/statm, the resident page count, and turns pages into MiB
// with the system page size; if the file cannot be opened or read it returns 0. E.g. 25,600 pages
// of 4,096 bytes give 100 MiB.
double ResidentMiB() {
    long pages = 0, resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// Peak resident size of the process so far, from getrusage, with ru_maxrss taken as KiB and
// divided by 1024. It never falls during a run, so callers report its growth rather than a level.
double PeakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024;
}

// Writes one PNG chunk: the body length as a big-endian 32-bit value, the four-byte type, the
// body, then a CRC-32 over type and body together.
void Chunk(std::ofstream& out, const char* type, const std::vector<unsigned char>& body) {
    // Emits the most significant byte first, so 13 becomes 00 00 00 0D.
    const auto put32 = [&](std::uint32_t value) {
        const char bytes[] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
        out.write(bytes, 4);
    };
    put32(std::uint32_t(body.size()));
    out.write(type, 4);
    out.write(reinterpret_cast<const char*>(body.data()), std::streamsize(body.size()));
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    // On an empty body, as for IEND, the CRC covers the type alone.
    if (!body.empty())
        crc = crc32(crc, body.data(), uInt(body.size()));
    put32(std::uint32_t(crc));
}

// A true-colour PNG of the given size, a gradient, written row by row so that
// making it takes no more memory than a row.
void WriteLargePng(const std::string& path, int width, int height) {
    std::ofstream out(path, std::ios::binary);
    // The fixed PNG signature that comes before every chunk.
    out.write("\x89PNG\r\n\x1a\n", 8);
    // IHDR body: width and height as big-endian 32-bit values, then five format bytes.
    std::vector<unsigned char> header = {static_cast<unsigned char>(width >> 24),
                                         static_cast<unsigned char>(width >> 16),
                                         static_cast<unsigned char>(width >> 8),
                                         static_cast<unsigned char>(width),
                                         static_cast<unsigned char>(height >> 24),
                                         static_cast<unsigned char>(height >> 16),
                                         static_cast<unsigned char>(height >> 8),
                                         static_cast<unsigned char>(height),
                                         8,
                                         2,
                                         0,
                                         0,
                                         0};
    Chunk(out, "IHDR", header);

    z_stream stream{};
    // Uses zlib's fastest level, 1, to keep writing 100 megapixels short.
    deflateInit(&stream, 1);
    // One row holds a leading filter byte plus three bytes per pixel; for width 10,000 that is
    // 30,001 bytes.
    std::vector<unsigned char> row(1 + std::size_t(width) * 3);
    std::vector<unsigned char> compressed;
    std::array<unsigned char, 1 << 16> buffer;
    // Runs one pass past the last row, with y == height, so Z_FINISH ends the stream without new
    // input.
    for (int y = 0; y <= height; ++y) {
        const bool last = y == height;
        if (!last) {
            row[0] = 0;
            for (int x = 0; x < width; ++x) {
                // Red rises across the row and green down the rows; x 5,000 of 10,000 gives 127.
                // Blue stays at 128.
                row[1 + 3 * x] = static_cast<unsigned char>(x * 255 / width);
                row[2 + 3 * x] = static_cast<unsigned char>(y * 255 / height);
                row[3 + 3 * x] = 128;
            }
            stream.next_in = row.data();
            stream.avail_in = uInt(row.size());
        }
        // Drains deflate's output in 64 KiB pieces; a full buffer (avail_out 0) means more may be
        // pending, so it loops.
        do {
            stream.next_out = buffer.data();
            stream.avail_out = uInt(buffer.size());
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            compressed.insert(compressed.end(), buffer.data(),
                              buffer.data() + (buffer.size() - stream.avail_out));
        } while (stream.avail_out == 0);
        // Writes the gathered data as an IDAT chunk once it passes 8 MiB, and on the last pass, so
        // memory stays bounded. Consecutive IDAT chunks form one compressed stream.
        if (compressed.size() > (8u << 20) || last) {
            Chunk(out, "IDAT", compressed);
            compressed.clear();
        }
    }
    deflateEnd(&stream);
    Chunk(out, "IEND", {});
}

// The editor on screen with one element filling the canvas.
struct Editor {
    // Shows the window at the origin and waits until it is exposed. It then adds one 495 x 477
    // element at 0, 0 and runs pending events, so the element is laid out before any pick.
    Editor() {
        form.move(0, 0);
        form.show();
        (void)QTest::qWaitForWindowExposed(&form);
        element = &form.Document().AddElement("Div");
        element->Apply({.left = "0", .top = "0", .width = "495", .height = "477"});
        QCoreApplication::processEvents();
    }
    // A pick that throws a std::exception counts as refused. Either way events are processed, so
    // the pick's repaint happens before memory is read.
    void Pick(const std::string& path) {
        try {
            element->SetPicture(path);
        } catch (const std::exception&) {
            ++refused;
        }
        QCoreApplication::processEvents();
    }
    TForm1 form;
    MyItem* element = nullptr;
    int refused = 0;
};

void TenPicksOfA100MegapixelPng(benchmark::State& state) {
    Workdir dir;
    // Argument 0 picks the same file ten times; 1 picks ten distinct copies.
    const bool distinctFiles = state.range(0) != 0;
    const std::string first = dir.FilePath("nagy0.png").toStdString();
    WriteLargePng(first, 10000, 10000);
    for (int i = 1; i < 10; ++i)
        QFile::copy(QString::fromStdString(first), dir.FilePath(QString("nagy%1.png").arg(i)));
    for (auto _ : state) {
        Editor editor;
        const double before = ResidentMiB();
        for (int i = 0; i < 10; ++i)
            editor.Pick(
                dir.FilePath(QString("nagy%1.png").arg(distinctFiles ? i : 0)).toStdString());
        // The per-pick figure divides resident growth over ten picks; going from 200 to 600 MiB
        // gives 40 MiB a pick.
        state.counters["resident_before_MiB"] = before;
        state.counters["resident_after_MiB"] = ResidentMiB();
        state.counters["retained_per_pick_MiB"] = (ResidentMiB() - before) / 10;
        state.counters["refused"] = editor.refused;
    }
}

// Reads the peak before and after the picks, so its growth shows the most the refused pictures
// took, which a resident reading afterwards need not show.
void PickPicturesTooLargeToDecode(benchmark::State& state) {
    Workdir dir;
    for (auto _ : state) {
        Editor editor;
        const double before = PeakMiB();
        const double resident = ResidentMiB();
        for (const char* file : {"huge_progressive.jpg", "huge_progressive_cmyk.jpg"})
            editor.Pick(std::string(TARVELIN_FIXTURES) + "/" + file);
        state.counters["resident_before_MiB"] = resident;
        state.counters["peak_MiB"] = PeakMiB();
        state.counters["peak_growth_MiB"] = PeakMiB() - before;
        state.counters["refused"] = editor.refused;
    }
}

} // namespace

// Each row runs one iteration; its results are the counters, not the timing.
BENCHMARK(PickPicturesTooLargeToDecode)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(TenPicksOfA100MegapixelPng)
    ->ArgName("distinct_files")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
