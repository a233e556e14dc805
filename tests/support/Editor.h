#pragma once

#include "support/ScriptedDesktop.h"
#include "support/Workdir.h"
#include "ui/Unit1.h"

#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>

// A main window built in a fresh working directory with both bitmaps, and a
// scripted desktop for whatever it asks the user.
class EditorTest : public ::testing::Test {
protected:
    void SetUp() override { form = std::make_unique<TForm1>(); }

    MyItem& Item(int index) { return *form->items.at(index); }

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
