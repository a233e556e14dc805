// ExportLayout: the style sheet and the preview page written for the whole
// layout.
#pragma once

#include <string>

class LayoutDocument;

namespace exporter {

// Writes the preview page to htmlPath and the style sheet to cssPath for every
// element of the document that has not been removed, with positions as
// percentages of the canvas's size, which is checked before any file is
// touched. The document's current element stays as it is. The two names must not lead to one file.
// Both are written in full before either replaces its file; when anything fails, toolkit::Error is
// raised and both files are as they were, unless the style sheet was already
// replaced when the page could not be, which the message then says.
void ExportLayout(const LayoutDocument& document, const std::string& cssPath,
                  const std::string& htmlPath);

} // namespace exporter
