// Where the program's own data files, the handle bitmaps, are read from.
#pragma once

#include <QString>

#include <string>

namespace toolkit {

// Where to read one of the program's own data files, such as the handle
// bitmaps: from the working folder when the file is there, so that a copy
// of the user's own takes precedence; else from the installed data folder;
// else the bare name, so that reading it fails as it would in the working
// folder. The result is a path for fopen.
std::string DataFilePath(const std::string& name, const QString& installedFolder);

// DataFilePath with the installed data folder, found relative to the
// executable as the install lays it out (<bin>/../share/tarvelin), so that
// the program finds its files wherever the whole tree is installed.
std::string DataFilePath(const std::string& name);
QString InstalledDataFolder();

} // namespace toolkit
