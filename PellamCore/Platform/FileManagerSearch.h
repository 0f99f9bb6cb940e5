// A search for typed words in the desktop's file manager, where the file manager takes one as an address.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace pellam::FileManagerSearch {

// The program to start and its arguments: the search goes as one argument of its own, never through a shell.
struct Launch
{
    QString program;
    QStringList arguments;
    friend bool operator==(const Launch &, const Launch &) = default;
};

// How the file manager `desktopId` (DefaultApp::folderApplication()) searches for `question` from `home`: Dolphin takes
// a "filenamesearch:" address (names and contents); GNOME Files and any other take none, and nothing is returned. The
// question goes as written, percent-encoded inside the address. Pure.
std::optional<Launch> launch(const QString &desktopId, const QString &question, const QString &home);

} // namespace pellam::FileManagerSearch
