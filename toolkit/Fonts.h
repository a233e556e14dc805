// The fonts the windows are laid out for, added to the program's own font
// database.
#pragma once

#include <QString>
#include <QStringList>

namespace toolkit {

// Where Debian's fonts-wine puts its outline fonts. fontconfig does not scan
// this folder, and must not: it also holds symbol fonts that would stand in
// for ordinary families in other programs.
inline constexpr char kWineFontFolder[] = "/usr/share/wine/fonts";

// The files of the families the windows are laid out for: Tahoma and Tahoma
// Bold, metric-compatible with the fonts the layout was measured in. The
// folder's fixedsys.ttf is left out: it holds a single 15-pixel bitmap, which
// Qt draws at that size where the About box asks for 40 pixels, while the
// platform's monospaced substitute draws the name at its full size.
inline const QStringList kLayoutFontFiles = {"tahoma.ttf", "tahomabd.ttf"};

// Adds each named file of the folder to this program's own font database,
// leaving the system's font configuration alone. Files that are missing or
// that Qt cannot read are passed over, so that the windows fall back to the
// platform's substitutes. A file already added is not added again. Returns
// the families that the files found provide. Needs the application object.
QStringList RegisterFonts(const QString& folder, const QStringList& files);

} // namespace toolkit
