// The edits of a layout, each one step of its undo history.
#pragma once

#include "document/MyItem.h"

#include <QString>
#include <QUndoCommand>

#include <cstddef>
#include <string>
#include <vector>

class LayoutDocument;

// Every change of a layout is one of these, recorded on the document's undo
// stack. Each kind of change is a small class that holds the element it
// changes and its value before and after, and nothing else; a step made of
// several changes ("Ment" changing the place and the name, say) is a Step
// holding them as its children.
//
// The document makes each change itself, with the element's own operations,
// and then records it: the first redo(), which QUndoStack::push() runs, finds
// it made and does nothing. Every later undo() and redo() sets the values
// again, from memory, and makes the element current, so that the panel shows
// what changed; a part of a step leaves that to its step.
namespace edits {

class Edit : public QUndoCommand {
public:
    void undo() final;
    void redo() final;
    // The memory the edit holds: itself, what it owns, and its children.
    virtual std::size_t MemSize() const;
    // The change has been made already: the first redo() leaves it as it is.
    void MarkMade() { made = true; }

protected:
    // An edit of the element, with the name the undo menu shows; with a
    // parent it is a part of that step.
    Edit(LayoutDocument& document, int element, const QString& name, QUndoCommand* parent);
    // Gives the element its value after the change, or before it.
    virtual void Put(bool after) = 0;
    // The element current once the change is made or taken back.
    virtual int CurrentAfter(bool after) const;
    MyItem& Element() const;
    // A text's heap memory, beyond the string object itself.
    static std::size_t HeldBy(const std::string& text);

    LayoutDocument& document;
    const int element;

private:
    bool made = false;
    const bool step; // a step of its own, not a part of one
};

// Several changes of one element as one step; they are its children.
class Step final : public Edit {
public:
    Step(LayoutDocument& document, int element, const QString& name);
    std::size_t MemSize() const override;

private:
    void Put(bool after) override;
};

// The place and size of the element's box, handles, caption and picture.
class SetGeometry final : public Edit {
public:
    // Where the change came from: the mouse's drags each make a step of
    // their own; the keys' steps of one element merge while they follow one
    // another, a move with moves and a resize with resizes.
    enum class Source { kMove, kResize, kMoveKey, kResizeKey, kPanel };
    SetGeometry(LayoutDocument& document, int element, const MyItem::Geometry& before,
                const MyItem::Geometry& after, Source source, QUndoCommand* parent = nullptr);
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;
    std::size_t MemSize() const override { return sizeof(*this); }

private:
    void Put(bool after) override;

    MyItem::Geometry from;
    MyItem::Geometry to;
    Source source;
};

class SetFill final : public Edit {
public:
    SetFill(LayoutDocument& document, int element, toolkit::TColor before, toolkit::TColor after,
            QUndoCommand* parent);
    std::size_t MemSize() const override { return sizeof(*this); }

private:
    void Put(bool after) override;

    toolkit::TColor from;
    toolkit::TColor to;
};

// One of the element's texts: which one is the setter the edit is made with.
class SetText final : public Edit {
public:
    using Setter = void (MyItem::*)(const std::string&);
    SetText(LayoutDocument& document, int element, Setter setter, std::string before,
            std::string after, QUndoCommand* parent);
    std::size_t MemSize() const override;

private:
    void Put(bool after) override;

    Setter set;
    std::string from;
    std::string to;
};

// A picture attached: taking it back takes it off the canvas and makes the
// element's earlier picture, or none, current again. While taken back the
// picture's control is the edit's, and goes with it.
class SetPicture final : public Edit {
public:
    SetPicture(LayoutDocument& document, int element, MyItem::PictureState before,
               MyItem::PictureState after);
    ~SetPicture() override;
    std::size_t MemSize() const override;

private:
    void Put(bool after) override;

    MyItem::PictureState from;
    MyItem::PictureState to;
    bool attached = true;
};

// A step made on several elements at once, its changes as its children.
// Taking it back or making it again marks those elements again, and makes
// its key, the element current when it was made, current again; a key
// deleted by it hands current on as a deleted element does.
class GroupStep final : public Edit {
public:
    GroupStep(LayoutDocument& document, int key, std::vector<int> marked, const QString& name);
    std::size_t MemSize() const override;
    // A step of one change merges as that change does, on the same marks.
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    void Put(bool after) override;
    int CurrentAfter(bool after) const override;

    std::vector<int> marked;
};

// Every marked element moved by one offset, as a drag or a key moves them
// together: the box with its handles, caption and current picture.
class ShiftElements final : public Edit {
public:
    // Where the move came from: a drag is a step of its own; the keys' steps
    // merge while they follow one another on the same elements.
    enum class Source { kDrag, kKey };
    ShiftElements(LayoutDocument& document, std::vector<int> moved, QPoint by, Source source,
                  QUndoCommand* parent);
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;
    std::size_t MemSize() const override;

private:
    void Put(bool after) override;

    std::vector<int> moved;
    QPoint by;
    Source source;
};

// How the slots stack, bottom first: the whole order before and after.
class SetStacking final : public Edit {
public:
    SetStacking(LayoutDocument& document, int key, std::vector<int> before, std::vector<int> after,
                const QString& name, QUndoCommand* parent);
    std::size_t MemSize() const override;

private:
    void Put(bool after) override;

    std::vector<int> from;
    std::vector<int> to;
};

// An element added or deleted: off the canvas it keeps its slot, and current
// falls back from it as from a deleted element. The undo menu names it after
// the change unless given a name of the command that made it ("beillesztés").
class SetOnCanvas final : public Edit {
public:
    enum class Change { kAdd, kDelete };
    SetOnCanvas(LayoutDocument& document, int element, Change change,
                const QString& name = QString(), QUndoCommand* parent = nullptr);
    std::size_t MemSize() const override { return sizeof(*this); }

private:
    void Put(bool after) override;
    int CurrentAfter(bool after) const override;
    bool OnCanvas(bool after) const { return after == (change == Change::kAdd); }

    Change change;
};

} // namespace edits
