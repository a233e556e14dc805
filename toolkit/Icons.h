// Icons whose pictures are read or drawn only when first asked for.
#pragma once

#include <QIcon>
#include <QStringList>

#include <functional>

namespace toolkit {

// An icon made of picture files, one per size, that reads the files only when
// a picture of the icon is first asked for. It then draws exactly as an icon
// given the same files with QIcon::addFile, in the same order; it is null
// only when it has no files, since whether they can be read is not yet known.
//
// A window's icon is set while start-up builds the window, but many platforms
// (Wayland, the offscreen platform) never draw it, and decoding every size at
// once would cost start-up a few milliseconds for nothing.
QIcon IconFromFiles(const QStringList& files);

// An icon that `make` builds when a picture of it is first asked for; until
// then it is not null.
QIcon DeferredIcon(std::function<QIcon()> make);

} // namespace toolkit
