// Tags and comments over the freedesktop "user.xdg.tags" and "user.xdg.comment" attributes.
#include "Files/FinderMarks.h"

#include "Foundation/UnicodeText.h"
#include "Platform/ExtendedAttributes.h"

#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

namespace pellam {
namespace {

constexpr const char *tagsAttribute = "user.xdg.tags";
constexpr const char *commentAttribute = "user.xdg.comment";
constexpr QChar tagSeparator = u',';

// User attributes can't sit on a link itself, so the marks belong to the file the link leads to.
QString markedPath(const FileUrl &file)
{
    const QFileInfo info(file.path());
    if (!info.isSymLink())
        return file.path();
    const QString target = info.canonicalFilePath();
    return target.isEmpty() ? file.path() : target;
}

// The attribute as text; nothing when it is missing, empty or not UTF-8.
std::optional<QString> readText(const FileUrl &file, const char *name)
{
    const std::optional<QByteArray> bytes = xattr::get(markedPath(file), name);
    if (!bytes || bytes->isEmpty())
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(*bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

bool hasTag(const QStringList &entries, const QString &tag)
{
    return std::any_of(entries.begin(), entries.end(),
                       [&](const QString &entry) { return canonicallyEqual(entry, tag); });
}

} // namespace

QStringList FinderMarks::tagEntries(const FileUrl &file)
{
    const std::optional<QString> text = readText(file, tagsAttribute);
    if (!text)
        return {};
    return text->split(tagSeparator, Qt::SkipEmptyParts);
}

bool FinderMarks::setTagEntries(const QStringList &entries, const FileUrl &file)
{
    if (entries.isEmpty())
        return xattr::remove(markedPath(file), tagsAttribute);
    return xattr::set(markedPath(file), tagsAttribute, entries.join(tagSeparator).toUtf8());
}

QStringList FinderMarks::tags(const FileUrl &file)
{
    return tagEntries(file);
}

bool FinderMarks::addTag(const QString &tag, const FileUrl &file)
{
    if (tag.isEmpty() || tag.contains(tagSeparator))
        return false;
    QStringList entries = tagEntries(file);
    if (hasTag(entries, tag))
        return false;
    entries.append(tag);
    return setTagEntries(entries, file);
}

void FinderMarks::removeTag(const QString &tag, const FileUrl &file)
{
    QStringList entries = tagEntries(file);
    if (!hasTag(entries, tag))
        return;
    entries.removeIf([&](const QString &entry) { return canonicallyEqual(entry, tag); });
    setTagEntries(entries, file);
}

std::optional<QString> FinderMarks::comment(const FileUrl &file)
{
    return readText(file, commentAttribute);
}

bool FinderMarks::addComment(const QString &text, const FileUrl &file)
{
    if (comment(file))
        return false;
    return xattr::set(markedPath(file), commentAttribute, text.toUtf8());
}

void FinderMarks::removeComment(const FileUrl &file)
{
    xattr::remove(markedPath(file), commentAttribute);
}

} // namespace pellam
