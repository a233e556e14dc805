/*
 * Tests the toolkit's picture loading: LoadPicture reading files by their extension, DecodeJpeg
 * decoding bytes held in memory, the JPEG scale helper and the Hungarian refusal messages. A table
 * of file cases drives a parameterised test, with each row reading from the fixture folder or from
 * a scratch folder that Scratch builds once, on first use. Refusals are checked by catching
 * toolkit::Error and looking for phrases and the quoted path in its message. Memory use is
 * measured in a separate probe process, whose one-line report of peak memory and outcome is read
 * back from its standard output.
 */
#include "toolkit/Error.h"
#include "toolkit/Picture.h"
#include "toolkit/PictureLimits.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

using toolkit::DecodeJpeg;
using toolkit::LoadPicture;

namespace {

// Folder of the fixture files, fixed at build time by the TARVELIN_FIXTURES macro; rows name files
// relative to it.
const std::string kFixtures = TARVELIN_FIXTURES;

// Reads the whole file in binary mode, so no byte is translated; DeclaringSize relies on getting
// the exact JPEG bytes.
std::vector<unsigned char> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Stops at the first NUL, so the terminator is never included: "\xFF\xD8" gives exactly two bytes,
// and "" gives an empty vector.
std::vector<unsigned char> Bytes(const char* text) {
    return {text, text + std::char_traits<char>::length(text)};
}

// Copies of fixtures under other names, a folder, an empty file and a device
// named as a picture, made once.
const std::string& Scratch() {
    // Static, so the folder and everything in it stays for every test in the run and is removed
    // only at program exit.
    static QTemporaryDir folder;
    // The lambda runs once, on the first call, because it initialises a function-local static; the
    // results of the copies, mkdir and link are not checked, so a failure here shows up only as a
    // failing row.
    static const std::string path = [] {
        const QString fixtures = QString::fromStdString(kFixtures);
        const QDir dir(folder.path());
        QFile::copy(fixtures + "/good.jpg", dir.filePath("GOOD.JPG"));
        QFile::copy(fixtures + "/good.jpg", dir.filePath("photo.jpeg"));
        QFile::copy(fixtures + "/good.bmp", dir.filePath("Good.Bmp"));
        QFile::copy(fixtures + "/good.bmp", dir.filePath("picture"));
        // A folder with a picture extension, for the row that expects the "mappa" refusal.
        dir.mkdir("album.jpg");
        // Opening for writing creates a zero-byte file, which the QFile destructor closes; it
        // backs the "Empty input file" row.
        QFile empty(dir.filePath("empty.jpg"));
        empty.open(QIODevice::WriteOnly);
        // A link to a character device under a .jpg name, for the message saying the path is not a
        // regular file.
        QFile::link("/dev/null", dir.filePath("device.jpg"));
        return folder.path().toStdString();
    }();
    return path;
}

// kAny skips the colour check, for pictures whose corners are not reliable, such as a truncated
// JPEG.
enum class Look { kAny, kQuadrants, kGreyQuadrants };

// Only the four corner pixels are compared, each channel within 3 of the expected value, which
// leaves room for lossy JPEG: a red channel of 253 against 255 passes, 251 fails.
void ExpectLook(const QImage& image, Look look) {
    if (look == Look::kAny) {
        return;
    }
    // top-left, top-right, bottom-left, bottom-right
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(128, 128, 128)};
    // Four distinct grey levels, one per corner, for the greyscale JPEG fixture.
    const QRgb greys[] = {qRgb(0x20, 0x20, 0x20), qRgb(0x60, 0x60, 0x60), qRgb(0xA0, 0xA0, 0xA0),
                          qRgb(0xE0, 0xE0, 0xE0)};
    const QRgb* expected = look == Look::kQuadrants ? colours : greys;
    const int right = image.width() - 1, bottom = image.height() - 1;
    // Same order as the colour tables: top-left, top-right, bottom-left, bottom-right.
    const QPoint corners[] = {{0, 0}, {right, 0}, {0, bottom}, {right, bottom}};
    for (int i = 0; i < 4; ++i) {
        const QRgb actual = image.pixel(corners[i]);
        const bool near = std::abs(qRed(actual) - qRed(expected[i])) <= 3 &&
                          std::abs(qGreen(actual) - qGreen(expected[i])) <= 3 &&
                          std::abs(qBlue(actual) - qBlue(expected[i])) <= 3;
        EXPECT_TRUE(near) << "corner " << i << ": got #" << std::hex << actual << ", expected #"
                          << expected[i];
    }
}

// `load` must raise toolkit::Error whose message holds every one of `parts`.
template <typename Load> void ExpectError(Load load, std::initializer_list<std::string> parts) {
    // A load that returns counts as a failure and reports the size it gave; an exception of any
    // other type is not caught here and escapes to gtest.
    try {
        const QImage image = load();
        ADD_FAILURE() << "gave a " << image.width() << " x " << image.height() << " picture";
    } catch (const toolkit::Error& error) {
        const std::string message = error.what();
        // Each part is searched for on its own, so their order in the message does not matter.
        for (const std::string& part : parts) {
            EXPECT_NE(message.find(part), std::string::npos)
                << "'" << part << "' is not in: " << message;
        }
    }
}

// Picks the base folder for a row: the fixtures, or the scratch folder built by Scratch.
enum class Folder { kTestData, kScratch };

struct FileCase {
    const char* name;
    Folder folder;
    const char* file;
    int width; // 0 when loading must fail
    int height;
    Look look;
    // nullptr selects the branch that expects a picture of width x height.
    const char* error; // a phrase the message must hold
};

// Each name becomes the test name through the generator in INSTANTIATE_TEST_SUITE_P, so names must
// be unique and usable as identifiers.
const FileCase kFileCases[] = {
    {"Bmp", Folder::kTestData, "good.bmp", 20, 10, Look::kQuadrants, nullptr},
    {"Png", Folder::kTestData, "good.png", 12, 8, Look::kQuadrants, nullptr},
    {"Gif", Folder::kTestData, "good.gif", 10, 6, Look::kQuadrants, nullptr},
    {"BaselineJpeg", Folder::kTestData, "good.jpg", 24, 16, Look::kQuadrants, nullptr},
    {"ProgressiveJpeg", Folder::kTestData, "progressive.jpg", 24, 16, Look::kQuadrants, nullptr},
    {"GreyJpeg", Folder::kTestData, "gray.jpg", 16, 16, Look::kGreyQuadrants, nullptr},
    {"AdobeCmykJpeg", Folder::kTestData, "cmyk.jpg", 16, 16, Look::kQuadrants, nullptr},
    {"AdobeYcckJpeg", Folder::kTestData, "ycck.jpg", 16, 16, Look::kQuadrants, nullptr},
    {"UpperCaseJpg", Folder::kScratch, "GOOD.JPG", 24, 16, Look::kQuadrants, nullptr},
    {"JpegExtension", Folder::kScratch, "photo.jpeg", 24, 16, Look::kQuadrants, nullptr},
    {"MixedCaseBmp", Folder::kScratch, "Good.Bmp", 20, 10, Look::kQuadrants, nullptr},
    // libjpeg gets past the missing end with a warning; the rest shows grey.
    {"JpegCutInItsData", Folder::kTestData, "truncated.jpg", 24, 16, Look::kAny, nullptr},
    {"JpegOf500Scans", Folder::kTestData, "scans_500.jpg", 8, 8, Look::kAny, nullptr},

    {"JpegOf501Scans", Folder::kTestData, "scans_501.jpg", 0, 0, Look::kAny,
     "több mint 500 menetből"},
    {"JpegCutInItsHeader", Folder::kTestData, "truncated_header.jpg", 0, 0, Look::kAny,
     "Premature end of JPEG file"},
    {"EmptyJpeg", Folder::kScratch, "empty.jpg", 0, 0, Look::kAny, "Empty input file"},
    {"JpegOfTwoChannels", Folder::kTestData, "two_channels.jpg", 0, 0, Look::kAny,
     "Unsupported color conversion request"},
    {"TextNamedJpg", Folder::kTestData, "not_a_jpeg.jpg", 0, 0, Look::kAny, "Not a JPEG file"},
    {"JpegDeclaring65000Square", Folder::kTestData, "huge_header.jpg", 0, 0, Look::kAny,
     "túl nagy: 65\u00A0000 x 65\u00A0000 képpont"},
    {"BmpDeclaring12000By9000", Folder::kTestData, "huge_header.bmp", 0, 0, Look::kAny,
     "túl nagy: 12\u00A0000 x 9000 képpont"},
    {"BmpDeclaring70000By10", Folder::kTestData, "wide_header.bmp", 0, 0, Look::kAny,
     "túl nagy: 70\u00A0000 x 10 képpont"},
    // Found by fuzzing: Qt tells the first frame's size before reading, and
    // reads a picture the size of the whole screen.
    {"GifScreenWiderThanAllowed", Folder::kTestData, "wide_screen.gif", 0, 0, Look::kAny,
     "túl nagy: 65\u00A0535 x 6 képpont"},
    // Refused before the memory is taken: libjpeg would keep every
    // coefficient of the declared picture, Qt would read eight bytes a pixel.
    {"ProgressiveJpegDeclaring10000Square", Folder::kTestData, "huge_progressive.jpg", 0, 0,
     Look::kAny, "túl sok memória kellene: 10\u00A0000 x 10\u00A0000 képpont"},
    {"ProgressiveCmykJpegDeclaring10000Square", Folder::kTestData, "huge_progressive_cmyk.jpg", 0,
     0, Look::kAny, "túl sok memória kellene: 10\u00A0000 x 10\u00A0000 képpont"},
    {"SixteenBitPngOf100Megapixels", Folder::kTestData, "deep_huge.png", 0, 0, Look::kAny,
     "túl sok memória kellene: 10\u00A0000 x 10\u00A0000 képpont"},
    {"BmpWithBrokenHeader", Folder::kTestData, "broken_header.bmp", 0, 0, Look::kAny,
     "(Unable to read image data)"},
    {"PngDataNamedBmp", Folder::kTestData, "png_data.bmp", 0, 0, Look::kAny,
     "(Unable to read image data)"},
    {"UnknownExtension", Folder::kTestData, "README.txt", 0, 0, Look::kAny,
     "formátuma ismeretlen (.txt)"},
    {"NoExtension", Folder::kScratch, "picture", 0, 0, Look::kAny,
     "formátuma ismeretlen (nincs kiterjesztése)"},
    {"Folder", Folder::kScratch, "album.jpg", 0, 0, Look::kAny, "nem közönséges fájl, hanem mappa"},
    {"MissingFile", Folder::kTestData, "missing.bmp", 0, 0, Look::kAny,
     "No such file or directory"},
};

// gtest calls this to print a parameter in failure output; printing only the file name keeps it
// short.
void PrintTo(const FileCase& row, std::ostream* out) {
    *out << row.file;
}

class LoadPictureTest : public testing::TestWithParam<FileCase> {};

TEST_P(LoadPictureTest, GivesThePictureOrAnErrorNamingTheFile) {
    const FileCase& row = GetParam();
    // Scratch is called only for scratch rows, so the scratch folder is built just before the
    // first test that needs it.
    const std::string path =
        (row.folder == Folder::kTestData ? kFixtures : Scratch()) + "/" + row.file;
    if (row.error == nullptr) {
        const QImage image = LoadPicture(path);
        ASSERT_EQ(image.size(), QSize(row.width, row.height));
        ExpectLook(image, row.look);
    } else {
        // Besides the phrase, the message must hold the full path in double quotes; '"' + path
        // yields a std::string because path is one.
        ExpectError([&] { return LoadPicture(path); }, {row.error, '"' + path + '"'});
    }
}

INSTANTIATE_TEST_SUITE_P(Files, LoadPictureTest, testing::ValuesIn(kFileCases),
                         [](const testing::TestParamInfo<FileCase>& test) {
                             return std::string(test.param.name);
                         });

// The second argument is the name the messages quote; it plays no part in decoding.
TEST(DecodeJpeg, DecodesBytesInMemory) {
    const QImage image = DecodeJpeg(Bytes(kFixtures + "/good.jpg"), "good");
    ASSERT_EQ(image.size(), QSize(24, 16));
    ExpectLook(image, Look::kQuadrants);
}

TEST(DecodeJpeg, RefusesBytesThatAreNoJpegNamingThem) {
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
        const char* error;
    } rows[] = {
        {"text", Bytes("GIF89a and more"), "Not a JPEG file"},
        {"nothing", {}, "Empty input file"},
        {"start of image alone", Bytes("\xFF\xD8"), "Premature end of JPEG file"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The name "About picture" must appear quoted in each message, just as a file path would.
        ExpectError([&] { return DecodeJpeg(row.bytes, "About picture"); },
                    {row.error, "\"About picture\""});
    }
}

// good.jpg's data read as though its frame header declared another size.
std::vector<unsigned char> DeclaringSize(std::uint16_t width, std::uint16_t height) {
    // Walks the marker segments from offset 2, just past the start-of-image marker: each segment
    // is FF, a marker byte and a big-endian length that counts itself. With a segment of length 16
    // at offset 2, the next marker is at 2 + 2 + 16 = 20. The walk stops at the baseline frame
    // header (C0); if there is none, at() throws std::out_of_range.
    std::vector<unsigned char> jpeg = Bytes(kFixtures + "/good.jpg");
    std::size_t at = 2;
    while (jpeg.at(at + 1) != 0xC0) {
        at += 2 + (jpeg.at(at + 2) << 8 | jpeg.at(at + 3));
    }
    // In a frame header, offset 4 holds the precision, followed by height and then width, each
    // big-endian over two bytes.
    jpeg.at(at + 5) = static_cast<std::uint8_t>(height >> 8);
    jpeg.at(at + 6) = static_cast<std::uint8_t>(height);
    jpeg.at(at + 7) = static_cast<std::uint8_t>(width >> 8);
    jpeg.at(at + 8) = static_cast<std::uint8_t>(width);
    return jpeg;
}

// The rows match a scale of 1, 2 or 4 with rounded-up sides: 4097 x 4096 halves to 2049 x 2048,
// and 10000 x 10000 quarters to 2500 x 2500. 10000 x 10001 is 100 010 000 pixels, past the 100 000
// 000 limit that the messages test states.
TEST(DecodeJpeg, ScalesALargePictureDownAndRefusesOneTooLarge) {
    // libjpeg refuses a side over 65500 itself, before we see the size.
    const char* const sideTooLong = "Maximum supported image dimension is 65500 pixels";
    const struct {
        std::uint16_t width, height;
        QSize decoded;       // when it decodes
        const char* refusal; // else
    } rows[] = {
        {65500, 8, {65500, 8}, nullptr},
        {65501, 8, {}, sideTooLong},
        {8, 65501, {}, sideTooLong},
        {4096, 4096, {4096, 4096}, nullptr},
        {4097, 4096, {2049, 2048}, nullptr},
        {8000, 6000, {4000, 3000}, nullptr},
        {10000, 10000, {2500, 2500}, nullptr},
        {10000, 10001, {}, "túl nagy: 10\u00A0000 x 10\u00A0001 képpont"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.width) + " x " + std::to_string(row.height));
        const std::vector<unsigned char> jpeg = DeclaringSize(row.width, row.height);
        if (row.refusal == nullptr) {
            EXPECT_EQ(DecodeJpeg(jpeg, "big").size(), row.decoded);
        } else {
            ExpectError([&] { return DecodeJpeg(jpeg, "big"); }, {row.refusal, "\"big\""});
        }
    }
}

// A bound keeps what is decoded no larger than it on either axis, whatever
// the file declares, and leaves smaller pictures as they are.
TEST(LoadPicture, DecodesNoLargerThanTheBound) {
    // Each axis is capped on its own, so the aspect may change: good.bmp's 20 x 10 within 8 x 100
    // comes out 8 x 10, and good.gif's 10 x 6 within 4 x 3 comes out 4 x 3.
    const struct {
        const char* file;
        QSize bound;
        QSize decoded;
    } rows[] = {
        {"large.png", {495, 477}, {495, 477}},
        {"large.png", {990, 954}, {990, 954}},
        {"large_rgb.png", {495, 477}, {495, 477}},
        {"large_baseline.jpg", {495, 477}, {495, 477}},
        {"large_baseline.jpg", {1000, 100}, {1000, 100}},
        {"good.jpg", {495, 477}, {24, 16}},
        {"good.bmp", {8, 100}, {8, 10}},
        {"good.gif", {4, 3}, {4, 3}},
        {"progressive.jpg", {12, 100}, {12, 16}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.file) + " within " + std::to_string(row.bound.width()) +
                     " x " + std::to_string(row.bound.height()));
        const QImage image = LoadPicture(kFixtures + "/" + row.file, row.bound);
        EXPECT_EQ(image.size(), row.decoded);
    }
    // Still the picture, only smaller: black above, white below.
    for (const char* file : {"large.png", "large_rgb.png"}) {
        SCOPED_TRACE(file);
        // Samples near the top and near the bottom, clear of the edges, to show that scaling kept
        // the picture's content and did not just crop or blank it.
        const QImage large = LoadPicture(kFixtures + "/" + file, {495, 477});
        EXPECT_EQ(QColor(large.pixel(10, 10)), QColor(Qt::black));
        EXPECT_EQ(QColor(large.pixel(10, 470)), QColor(Qt::white));
    }
}

// How much a fresh process's peak memory grew while it loaded the file, in
// bytes, and what came of it. With room, the process has no more than that
// many MiB of address space to spare for the loading.
std::int64_t GrowthWhileLoading(const std::string& path, QSize bound, std::string& outcome,
                                int roomMiB = 0) {
    // The probe takes an optional "--room N", then the path, then the bound's width and height
    // only when the bound is valid; a default QSize is invalid and so means no bound.
    QStringList arguments;
    if (roomMiB > 0)
        arguments << "--room" << QString::number(roomMiB);
    arguments << QString::fromStdString(path);
    if (bound.isValid())
        arguments << QString::number(bound.width()) << QString::number(bound.height());
    QProcess probe;
    // Under AddressSanitizer, memory refused must come back as null, as it
    // does from the system's allocator, not end the process.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Appended after any options already set, separated by a colon, so those options are kept.
    environment.insert("ASAN_OPTIONS",
                       environment.value("ASAN_OPTIONS") + ":allocator_may_return_null=1");
    probe.setProcessEnvironment(environment);
    probe.start(TARVELIN_PICTURE_PROBE, arguments);
    // A probe that runs past 60 s, or a report with no space, gives -1 and leaves outcome
    // untouched; callers assert that growth is at least 0.
    if (!probe.waitForFinished(60000))
        return -1;
    const std::string report = probe.readAllStandardOutput().trimmed().toStdString();
    const auto space = report.find(' ');
    if (space == std::string::npos)
        return -1;
    outcome = report.substr(space + 1);
    // The report is "<KiB> <outcome>": "51200 loaded" gives 52 428 800 bytes and the outcome
    // "loaded". std::stoll throws if the first word is not a number.
    return std::stoll(report.substr(0, space)) * 1024;
}

// Huge declared pictures must be refused and large ones loaded within a bound, each while the
// process grows by less than 300 MiB.
TEST(LoadPicture, NoPictureTakesMoreThanItsBudgetWhileDecoded) {
    const struct {
        const char* file;
        QSize bound;
        const char* outcome;
    } rows[] = {
        {"huge_progressive.jpg", {}, "túl sok memória kellene"},
        {"huge_progressive_cmyk.jpg", {}, "túl sok memória kellene"},
        {"deep_huge.png", {}, "túl sok memória kellene"},
        {"large.png", {495, 477}, "loaded"},
        {"large_rgb.png", {495, 477}, "loaded"},
        {"large_baseline.jpg", {495, 477}, "loaded"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        std::string outcome;
        const std::int64_t growth =
            GrowthWhileLoading(kFixtures + "/" + row.file, row.bound, outcome);
        ASSERT_GE(growth, 0);
        EXPECT_NE(outcome.find(row.outcome), std::string::npos) << outcome;
        // 300 << 20 is 314 572 800 bytes.
        EXPECT_LT(growth, std::int64_t{300} << 20);
    }
}

// What the loading raised, or a note that it gave a picture.
std::string MessageOf(const std::function<QImage()>& load) {
    // Turns both outcomes into text, so one EXPECT_EQ can compare a refusal message or catch an
    // unexpected success.
    try {
        const QImage image = load();
        return "gave a " + std::to_string(image.width()) + " x " + std::to_string(image.height()) +
               " picture";
    } catch (const toolkit::Error& error) {
        return error.what();
    }
}

// Each kind of refusal says in Hungarian what went wrong and names the file,
// or the data decoded from memory; the library's own words on it, if any,
// follow in parentheses. Numbers of five digits or more are grouped.
TEST(PictureMessages, SayInHungarianWhatWentWrongNamingTheFile) {
    const std::string fixtures = kFixtures + "/";
    const std::string scratch = Scratch() + "/";
    // Returns a closure that holds its own copy of the path, so each row calls it later, inside
    // the loop, after the temporary strings are gone.
    const auto load = [](const std::string& path) {
        return [path] { return MessageOf([&] { return LoadPicture(path); }); };
    };
    const struct {
        const char* name;
        std::function<std::string()> message;
        std::string expected;
    } rows[] = {
        {"no such file", load(fixtures + "missing.bmp"),
         "Nem sikerült megnyitni a(z) \"" + fixtures +
             "missing.bmp\" fájlt (No such file or directory)."},
        {"not a regular file", load(scratch + "device.jpg"),
         "Nem sikerült megnyitni a(z) \"" + scratch +
             "device.jpg\" fájlt: ez nem közönséges fájl, hanem karakteres eszköz."},
        {"refused by libjpeg", load(fixtures + "not_a_jpeg.jpg"),
         "Nem sikerült beolvasni a(z) \"" + fixtures +
             "not_a_jpeg.jpg\" képet (Not a JPEG file: starts with 0x54 0x68)."},
        {"refused by libjpeg after a warning", load(fixtures + "truncated_header.jpg"),
         "Nem sikerült beolvasni a(z) \"" + fixtures +
             "truncated_header.jpg\" képet (Bogus Huffman table definition; Premature end of "
             "JPEG file)."},
        {"refused by Qt", load(fixtures + "broken_header.bmp"),
         "Nem sikerült beolvasni a(z) \"" + fixtures +
             "broken_header.bmp\" képet (Unable to read image data)."},
        {"too many scans", load(fixtures + "scans_501.jpg"),
         "Nem sikerült beolvasni a(z) \"" + fixtures +
             "scans_501.jpg\" képet: a progresszív JPEG több mint 500 menetből áll."},
        {"unknown extension", load(fixtures + "README.txt"),
         "A(z) \"" + fixtures +
             "README.txt\" kép formátuma ismeretlen (.txt): csak JPG, JPEG, BMP, GIF és PNG kép "
             "tölthető be."},
        {"no extension", load(scratch + "picture"),
         "A(z) \"" + scratch +
             "picture\" kép formátuma ismeretlen (nincs kiterjesztése): csak JPG, JPEG, BMP, GIF "
             "és PNG kép tölthető be."},
        {"too large", load(fixtures + "wide_header.bmp"),
         "A(z) \"" + fixtures +
             "wide_header.bmp\" kép túl nagy: 70\u00A0000 x 10 képpont (legfeljebb "
             "100\u00A0000\u00A0000 képpont lehet, oldalanként legfeljebb 65\u00A0500)."},
        {"too large to decode", load(fixtures + "huge_progressive.jpg"),
         "A(z) \"" + fixtures +
             "huge_progressive.jpg\" kép kibontásához túl sok memória kellene: 10\u00A0000 x "
             "10\u00A0000 képpont (egy kép kibontása legfeljebb 256 MiB memóriát foglalhat)."},
        {"not enough memory",
         [&] {
             std::string outcome;
             // A room of 16 MiB leaves too little address space for the full-size JPEG, so the
             // probe reports its out-of-memory message as the outcome.
             GrowthWhileLoading(fixtures + "large_baseline.jpg", {}, outcome, 16);
             return outcome;
         },
         "Nincs elég memória a(z) \"" + fixtures + "large_baseline.jpg\" kép betöltéséhez."},
        {"JPEG data in memory",
         [] { return MessageOf([] { return DecodeJpeg(Bytes("GIF89a"), "About picture"); }); },
         "Nem sikerült beolvasni a(z) \"About picture\" képet (Not a JPEG file: starts with 0x47 "
         "0x49)."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.message(), row.expected);
    }
}

// The rows show the smallest of 1, 2, 4 and 8 whose scaled picture fits in 16 Mi (16 777 216)
// pixels, with 0 when even 8 does not. 4097 x 4096 is 16 781 312 pixels, so it needs 2. 32769 x
// 32768 divided by 8 rounds up to 4097 x 4096, still too many, so it gives 0.
TEST(JpegScaleDenominator, PicksTheLeastScaleThatFits16MiPixels) {
    const struct {
        std::int64_t width, height;
        int denominator;
    } rows[] = {
        {1, 1, 1},         {4096, 4096, 1},   {4097, 4096, 2},   {8192, 8192, 2},
        {8193, 8192, 4},   {16384, 16384, 4}, {16385, 16384, 8}, {32768, 32768, 8},
        {32769, 32768, 0}, {65500, 65500, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.width) + " x " + std::to_string(row.height));
        EXPECT_EQ(toolkit::JpegScaleDenominator(row.width, row.height), row.denominator);
    }
}

} // namespace
