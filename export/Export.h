#pragma once

#include <memory>
#include <string>
#include <vector>

class MyItem;
class QWidget;

namespace exporter {

// The first lines of the preview page, up to the opening of its title.
extern const char* const kPageHead;

// Raises toolkit::Error when the canvas has no area: element positions are
// percentages of it.
void RequireCanvasArea(const QWidget& canvas);

// Writes the preview page to htmlPath and the style sheet to cssPath for every
// element of the table that has not been removed. The two names must not lead
// to one file. Both are written in full
// before either replaces its file; when anything fails, toolkit::Error is
// raised and both files are as they were, unless the style sheet was already
// replaced when the page could not be, which the message then says.
void ExportLayout(const std::vector<std::unique_ptr<MyItem>>& items, const QWidget& canvas,
                  const std::string& cssPath, const std::string& htmlPath);

} // namespace exporter
