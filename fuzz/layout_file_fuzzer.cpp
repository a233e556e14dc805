// Feeds arbitrary bytes to the layout file's reader, as a whole layout and as
// one element. Refusing them with a FormatError is fine; anything else thrown
// is a fault. What the reader takes must be written and read back equal, and
// writing that again must give the same text.

#include "document/LayoutFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Relative paths are joined to it, and paths below it written relative again.
const std::string kFolder = "/home/anna/tervek";

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "layout_file_fuzzer: %s\n", what);
    std::abort();
}

void LayoutRoundTrip(std::string_view text) {
    layoutfile::Layout layout;
    try {
        layout = layoutfile::Read(text, kFolder);
    } catch (const layoutfile::FormatError&) {
        return;
    }
    for (const std::string& folder : {kFolder, std::string()}) {
        const std::string written = layoutfile::Write(layout, folder);
        const layoutfile::Layout read = layoutfile::Read(written, folder);
        if (!(read == layout))
            Fail("a layout read back differs from the one written");
        if (layoutfile::Write(read, folder) != written)
            Fail("a layout read back is written differently");
    }
}

void ElementRoundTrip(std::string_view text) {
    layoutfile::Element element;
    try {
        element = layoutfile::ReadElement(text);
    } catch (const layoutfile::FormatError&) {
        return;
    }
    const std::string written = layoutfile::WriteElement(element);
    if (!(layoutfile::ReadElement(written) == element))
        Fail("an element read back differs from the one written");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    LayoutRoundTrip(text);
    ElementRoundTrip(text);
    return 0;
}
