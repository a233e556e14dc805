// Where the program's own data files, the handle bitmaps, are read from.
#pragma once

#include <QString>

#include <string>

namespace toolkit {

// Where to read one of the program's own data files, such as the handle
// bitmaps: from the working folder when a regular file of the name is there
// (a link to one included), so that a copy of the user's own takes
// precedence; else from the installed data folder; else the bare name, so
// that reading it fails as it would in the working folder. Anything else of
// the name, such as a pipe or a folder, counts as missing. The result is a
// path for toolkit::ReadOnlyFile.
std::string DataFilePath(const std::string& name, const QString& installedFolder);

// DataFilePath with the installed data folder, found relative to the
// executable as the install lays it out (<bin>/../share/tarvelin), so that
// the program finds its files wherever the whole tree is installed.
std::string DataFilePath(const std::string& name);
QString InstalledDataFolder();

} // namespace toolkit
