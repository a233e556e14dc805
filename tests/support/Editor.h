// Fixtures for tests that drive the main window, alone or with the dialogs.
#pragma once

#include "support/ScriptedDesktop.h"
#include "support/Texts.h"
#include "support/Workdir.h"
#include "ui/Unit1.h"
#include "ui/oldal_B.h"
#include "ui/stats.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// Replaces a field's text from the keyboard, as the user does, so that the
// field counts as changed by the user (QLineEdit::isModified).
inline void Type(QLineEdit* field, const QString& text) {
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    // One key a character, carrying the character as its text: QTest's own
    // keyClicks only knows the keys of ASCII characters.
    for (const char32_t character : text.toUcs4())
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString::fromUcs4(&character, 1),
                            Qt::NoModifier);
}

// Replaces a field's text as pasting over it does; this also gives the field
// characters no key types, such as a tab.
inline void Paste(QLineEdit* field, const QString& text) {
    field->selectAll();
    field->insert(text);
}

// Puts the document into states it never reaches by itself, to show that the
// window's commands stay safe there.
struct LayoutDocumentProbe {
    static void SetCurrent(LayoutDocument& document, int index) { document.current = index; }
};

// A main window built in a fresh working directory with both bitmaps, and a
// scripted desktop for whatever it asks the user.
class EditorTest : public ::testing::Test {
protected:
    void SetUp() override { form = std::make_unique<TForm1>(); }

    MyItem& Item(int index) { return form->Document().Element(index); }

    // What the property panel shows: the caption, the four geometry fields
    // and the name.
    QStringList Panel() const {
        return {form->Label2->text(), form->Edit1->text(), form->Edit2->text(),
                form->Edit3->text(),  form->Edit4->text(), form->Edit5->text()};
    }

    Workdir workdir;
    ScriptedDesktop desktop;
    std::unique_ptr<TForm1> form;
};

// The editor on screen at 0, 0, with elements added through "Hozzáadás" so
// that their controls carry the real handlers.
class ShownEditorTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        form->move(0, 0);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    MyItem& Add(const QString& kind = "Div") {
        form->ComboBox1->setEditText(kind);
        form->Button1->click();
        return Item(form->Document().lastIndex());
    }
};

// The shown editor with its two non-modal dialogs, as start-up makes them and
// reachable through the globals the handlers use.
class WholeEditorTest : public ShownEditorTest {
protected:
    void SetUp() override {
        ShownEditorTest::SetUp();
        settings = std::make_unique<TForm3>(*form);
        page = std::make_unique<TForm4>();
        Form1 = form.get();
        Form3 = settings.get();
        Form4 = page.get();
    }
    void TearDown() override {
        Form4 = nullptr;
        Form3 = nullptr;
        Form1 = nullptr;
    }

    std::unique_ptr<TForm3> settings;
    std::unique_ptr<TForm4> page;
};
