// What the file system says about one file. Made only by the file inspector; lives in memory, never stored.
#pragma once

#include "Foundation/FileUrl.h"
#include "Records/ContentType.h"

#include <QDateTime>
#include <QStringList>

#include <optional>

namespace pellam {

struct FileFacts
{
    FileUrl url;
    QString name;          // last path component, extension included
    QString baseName;      // name without its extension
    QString fileExtension; // as written, no dot; empty when the name has none
    std::optional<ContentType> type;
    qint64 size = 0;
    QDateTime created;
    QDateTime modified;
    QStringList origins; // hosts and other origins recorded by the browser or mail program
    bool isScreenshot = false;

    friend bool operator==(const FileFacts &, const FileFacts &) = default;
};

size_t qHash(const FileFacts &facts, size_t seed = 0) noexcept;

} // namespace pellam

template <> struct std::hash<pellam::FileFacts>
{
    size_t operator()(const pellam::FileFacts &facts) const noexcept { return pellam::qHash(facts); }
};
