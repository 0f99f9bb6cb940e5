// Tags and comments over the freedesktop "user.xdg.tags" and "user.xdg.comment" attributes.
#include "Files/FinderMarks.h"

#include "Foundation/Logging.h"
#include "Foundation/UnicodeText.h"
#include "Platform/ExtendedAttributes.h"

#include <QStringDecoder>

#include <algorithm>

namespace pellam::FinderMarks {
namespace {

constexpr const char *tagsAttribute = "user.xdg.tags";
constexpr const char *commentAttribute = "user.xdg.comment";
constexpr QChar tagSeparator = u',';

// The attribute as text; nothing when it is missing, empty or not UTF-8.
std::optional<QString> readText(const FileUrl &file, const char *name)
{
    // User attributes can't sit on a link itself, so the marks belong to the file the link leads to.
    const std::optional<QByteArray> bytes = xattr::get(file, name, Links::follow);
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

bool setTagEntries(const QStringList &entries, const FileUrl &file)
{
    if (entries.isEmpty())
        return xattr::remove(file, tagsAttribute, Links::follow);
    return xattr::set(file, tagsAttribute, entries.join(tagSeparator).toUtf8(), Links::follow);
}

// Marks are added after a move and removed after an undo, which count as done whether or not the mark changed.
void logFailure(const char *step, const FileUrl &file)
{
    const int error = errno;
    qCWarning(logFiles) << step << "of" << file.path() << "failed:" << qt_error_string(error);
}

} // namespace

QStringList tags(const FileUrl &file)
{
    const std::optional<QString> text = readText(file, tagsAttribute);
    if (!text)
        return {};
    return text->split(tagSeparator, Qt::SkipEmptyParts);
}

bool addTag(const QString &tag, const FileUrl &file)
{
    if (tag.isEmpty() || tag.contains(tagSeparator))
        return false;
    QStringList entries = tags(file);
    if (hasTag(entries, tag))
        return false;
    entries.append(tag);
    if (setTagEntries(entries, file))
        return true;
    logFailure("Tagging", file);
    return false;
}

void removeTag(const QString &tag, const FileUrl &file)
{
    QStringList entries = tags(file);
    if (!hasTag(entries, tag))
        return;
    entries.removeIf([&](const QString &entry) { return canonicallyEqual(entry, tag); });
    if (!setTagEntries(entries, file))
        logFailure("Removing a tag", file);
}

std::optional<QString> comment(const FileUrl &file)
{
    return readText(file, commentAttribute);
}

bool addComment(const QString &text, const FileUrl &file)
{
    if (comment(file))
        return false;
    if (xattr::set(file, commentAttribute, text.toUtf8(), Links::follow))
        return true;
    logFailure("Commenting", file);
    return false;
}

void removeComment(const FileUrl &file)
{
    if (!xattr::remove(file, commentAttribute, Links::follow))
        logFailure("Removing the comment", file);
}

} // namespace pellam::FinderMarks
