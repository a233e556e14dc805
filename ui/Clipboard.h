// The clipboard as the editor uses it: one element, carried between windows
// and between running editors under a type of its own, with its style rule
// as the plain text other programs take.
#pragma once

#include "document/LayoutFile.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <optional>
#include <string>
#include <utility>
#include <vector>

class MyItem;

class ElementClipboard : public QObject {
    Q_OBJECT
public:
    // The layout file's element object, as layoutfile::WriteElement gives it.
    static constexpr char kMimeType[] = "application/x-tarvelin-element";
    // No element the editor copies comes near this: more is not parsed.
    static constexpr qsizetype kMaxBytes = qsizetype{1} << 20;

    // Follows the system's clipboard from now on.
    ElementClipboard();

    // Puts the elements on the clipboard, bottom first, and as its plain
    // text their style rules as the export writes them. Pastes of them count
    // from one again. More than kMaxBytes in all raises toolkit::Error,
    // leaving the clipboard as it was.
    void Copy(const std::vector<const MyItem*>& elements);

    // What a paste adds: the element on the clipboard, and how many steps
    // from the place it was copied from it lands, one more with each paste
    // of the same content on end.
    struct Pasted {
        std::vector<layoutfile::Element> elements; // bottom first
        int steps = 0;
    };
    // None when the clipboard holds no element: our type with bytes the
    // layout reader refuses, a deleted slot, more than kMaxBytes, or anything
    // else, plain text included, is refused without a word and counts as no
    // element.
    std::optional<Pasted> Take();
    // Whether the clipboard holds an element that a paste would take.
    bool HoldsElement() const { return holds; }

    // What the user is told of a pasted picture that could not be read.
    static QString UnreadablePicture(const std::string& path);

signals:
    // Whether the clipboard holds an element has changed.
    void Changed();

private:
    // The elements on the clipboard with their bytes, or none.
    std::optional<std::pair<QByteArray, std::vector<layoutfile::Element>>> Read() const;
    void Follow(bool holdsNow);

    bool holds = false;
    // The content pasted last, and how many times on end.
    QByteArray lastPasted;
    int pastes = 0;
};

// The element's style rule as the export writes it, from its selector to its
// closing brace, without the line ends that part it from the rule before.
// Raises toolkit::Error when the canvas has no area to take percentages of.
std::string CssRule(const MyItem& element);
