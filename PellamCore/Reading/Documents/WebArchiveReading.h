// Saved web pages in the web-archive format: a property list holding the page's bytes.
#pragma once

#include "Foundation/FileUrl.h"
#include "Records/FileContent.h"

#include <QByteArrayView>
#include <QVariant>

#include <optional>

// Synchronous and stateless: any thread may call these; none throws.
namespace pellam::WebArchiveReading {

// Files of this size and more are not parsed; of the page's data only the first `mostPageBytes` are decoded.
inline constexpr qint64 mostWebArchiveBytes = 50'000'000;
inline constexpr qsizetype mostPageBytes = 2'000'000;

// The page's title (unless empty) and its visible text; nothing when the file can't be read, isn't a regular file or
// isn't a web archive.
std::optional<FileContent> webArchive(const FileUrl &url);

// A binary or XML property list as a tree (see Platform/PropertyList.h); nothing when the bytes are neither.
std::optional<QVariant> propertyList(QByteArrayView bytes);

// `html` with every script, style and head block (any letter case) made a line break.
QString withoutHiddenBlocks(const QString &html);

} // namespace pellam::WebArchiveReading
