// What the full-window viewer shows: the file, the list its previous and next controls step through, and where a
// film or recording starts.
#pragma once

#include "Foundation/FileUrl.h"

#include <QList>
#include <QMetaType>
#include <QUrl>
#include <QVariant>

#include <optional>

namespace pellam {

// A plain value, equal field by field. QML reads it as a gadget: `url`, `among` (list of URLs), `at` (seconds, or
// undefined from the beginning), `position` (-1 when the file is not in the list) and `count`.
struct Previewing
{
    Q_GADGET
    Q_PROPERTY(QUrl url READ shownUrl)
    Q_PROPERTY(QList<QUrl> among READ amongUrls)
    Q_PROPERTY(QVariant at READ startAt)
    Q_PROPERTY(int position READ shownPosition)
    Q_PROPERTY(int count READ count)

public:
    FileUrl url;
    QList<FileUrl> among;
    std::optional<double> at;

    // The viewer opened on `file` from the list the caller shows: the list unchanged when it holds the file (which
    // keeps its place), else the file followed by the whole list.
    static Previewing opened(const FileUrl &file, const QList<FileUrl> &among, std::optional<double> at);
    // The file `step` places on in the list, wrapping around at both ends, with no start time; none when the file is
    // not in its list or the list holds fewer than two files.
    std::optional<Previewing> stepped(int step) const;
    // The first entry of the list equal to the file; none when it is not there.
    std::optional<qsizetype> position() const;
    int count() const { return int(among.size()); }
    // More than one file to step through.
    bool several() const { return among.size() >= 2; }

    QUrl shownUrl() const { return QUrl::fromLocalFile(url.path()); }
    QList<QUrl> amongUrls() const;
    QVariant startAt() const { return at ? QVariant(*at) : QVariant(); }
    int shownPosition() const { return int(position().value_or(-1)); }

    friend bool operator==(const Previewing &, const Previewing &) = default;
};

} // namespace pellam

Q_DECLARE_METATYPE(pellam::Previewing)
