// ElementClipboard: the element on the system's clipboard, in and out.

#include "ui/Clipboard.h"

#include "document/LayoutDocument.h"
#include "document/MyItem.h"
#include "toolkit/Error.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string_view>

namespace {

// A stream writing into memory, for a writer that takes a FILE*.
class MemoryStream {
public:
    // open_memstream keeps buffer and size current as it writes; a null stream is reported as
    // std::bad_alloc.
    MemoryStream() : file(open_memstream(&buffer, &size)) {
        if (!file)
            throw std::bad_alloc();
    }
    // The stream is closed here only if Text has not closed it already; the buffer is freed in
    // either case.
    ~MemoryStream() {
        if (file)
            std::fclose(file);
        std::free(buffer);
    }
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    std::FILE* File() const { return file; }
    // Everything written, once the stream is closed.
    std::string Text() {
        // Only after the stream is closed do buffer and size hold all that was written; file is
        // cleared so that the destructor does not close it a second time.
        std::fclose(file);
        file = nullptr;
        return std::string(buffer, size);
    }

private:
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* file;
};

} // namespace

std::string CssRule(const MyItem& element) {
    MemoryStream stream;
    element.WriteCss(stream.File());
    std::string rule = stream.Text();
    // WriteCss starts a rule with the line ends that part it from the rule before; these are cut,
    // and a text of line ends alone becomes empty.
    rule.erase(0, rule.find_first_not_of('\n'));
    return rule;
}

ElementClipboard::ElementClipboard() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // dataChanged comes for any change, another program's included; the clipboard is read again,
    // and Follow signals only when the answer differs.
    connect(clipboard, &QClipboard::dataChanged, this, [this] { Follow(Read().has_value()); });
    holds = Read().has_value();
}

void ElementClipboard::Copy(const std::vector<const MyItem*>& elements) {
    if (elements.empty())
        return;
    std::vector<layoutfile::Element> copied;
    copied.reserve(elements.size());
    for (const MyItem* element : elements)
        copied.push_back(LayoutDocument::Copied(*element));
    // The limit applies to the bytes of all elements together, checked before the clipboard is
    // touched.
    const std::string bytes = layoutfile::WriteElements(copied);
    // No editor would paste it: the clipboard stays as it is, and a cut
    // keeps the elements.
    if (bytes.size() > static_cast<std::size_t>(kMaxBytes)) {
        const QString what = elements.size() == 1
                                 ? QString("A(z) %1. elem").arg(elements.front()->Index())
                                 : QString("A kijelölt %1 elem").arg(elements.size());
        throw toolkit::Error(QString("%1 túl nagy a vágólaphoz: %2 bájt, és legfeljebb %3 bájt "
                                     "(1 MiB) fér el. A Kettőzés vágólap nélkül is lemásolja.")
                                 .arg(what)
                                 .arg(bytes.size())
                                 .arg(kMaxBytes)
                                 .toStdString());
    }
    auto data = std::make_unique<QMimeData>();
    data->setData(kMimeType, QByteArray::fromStdString(bytes));
    // Without a canvas area there are no percentages for a rule: the
    // elements go to the clipboard alone.
    try {
        // Rules are joined by one blank line: two elements give "rule1\n\nrule2". An error from
        // any element leaves the plain text unset for all of them.
        std::string rules;
        for (const MyItem* element : elements)
            rules += (rules.empty() ? "" : "\n\n") + CssRule(*element);
        data->setText(QString::fromStdString(rules));
    } catch (const toolkit::Error&) {
    }
    // A new copy starts the count again, so its first paste lands one step away even when its
    // bytes match those pasted before.
    lastPasted.clear();
    pastes = 0;
    // The unique_ptr owns the data until here, so an exception before this line frees it;
    // setMimeData takes it over.
    QGuiApplication::clipboard()->setMimeData(data.release());
}

std::optional<ElementClipboard::Pasted> ElementClipboard::Take() {
    std::optional<std::pair<QByteArray, std::vector<layoutfile::Element>>> read = Read();
    // Take reads the clipboard anew and updates holds through Follow, which may emit Changed.
    Follow(read.has_value());
    if (!read)
        return std::nullopt;
    // The same bytes as the last paste add a step: pasting one copy three times gives steps 1, 2
    // and 3, and other content starts again at 1.
    pastes = read->first == lastPasted ? pastes + 1 : 1;
    lastPasted = std::move(read->first);
    return Pasted{std::move(read->second), pastes};
}

std::optional<std::pair<QByteArray, std::vector<layoutfile::Element>>>
ElementClipboard::Read() const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // Another program's data is never fetched: only the list of its types.
    if (!data || !data->hasFormat(kMimeType))
        return std::nullopt;
    QByteArray bytes = data->data(kMimeType);
    // Bytes over the limit are never handed to the reader.
    if (bytes.size() > kMaxBytes)
        return std::nullopt;
    try {
        std::vector<layoutfile::Element> elements =
            layoutfile::ReadElements(std::string_view(bytes.constData(), bytes.size()));
        // A single deleted element refuses the whole content.
        for (const layoutfile::Element& element : elements)
            if (element.deleted)
                return std::nullopt;
        return std::pair(std::move(bytes), std::move(elements));
    } catch (const toolkit::Error&) {
        return std::nullopt;
    }
}

void ElementClipboard::Follow(bool holdsNow) {
    if (holdsNow == holds)
        return;
    holds = holdsNow;
    emit Changed();
}

QString ElementClipboard::UnreadablePicture(const std::string& path) {
    // The path is turned back from the platform's file-name encoding for display.
    return "A(z) \"" + QFile::decodeName(path.c_str()) +
           "\" képet nem sikerült beolvasni, ezért nem látszik a vásznon. Az elem megtartja, "
           "így az exportált stíluslap is megnevezi.";
}
