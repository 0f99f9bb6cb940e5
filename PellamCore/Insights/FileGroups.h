// Files gathered under a key in order of first appearance, with their count and bytes: the groups the cards of
// subjects, themes, apps, sorts of video and kinds of file list.
#pragma once

#include "Insights/InsightFile.h"

#include <QHash>
#include <QList>

#include <algorithm>
#include <functional>

// Pure; any thread. The files are pointers into the caller's list, which must outlive the groups.
namespace pellam::Insights {

template <typename Key> struct FileGroup
{
    Key key;
    QList<const InsightFile *> files; // in the order given
    qint64 bytes = 0;                 // the sum of their sizes
};

// The key itself, from a key or a present optional one.
template <typename Key, typename Given> const Key &keyIn(const Given &given)
{
    if constexpr (requires { given.has_value(); })
        return *given;
    else
        return given;
}

// The files grouped by `keyOf(file)`, which gives a Key or std::optional<Key> (none leaves the file out), the groups
// in the order their first file came.
template <typename Key, typename KeyOf>
QList<FileGroup<Key>> grouped(const QList<const InsightFile *> &files, KeyOf keyOf)
{
    QHash<Key, qsizetype> at;
    QList<FileGroup<Key>> groups;
    for (const InsightFile *file : files) {
        const auto key = keyOf(*file);
        if constexpr (requires { key.has_value(); }) {
            if (!key)
                continue;
        }
        const Key &value = keyIn<Key>(key);
        auto known = at.constFind(value);
        if (known == at.cend()) {
            known = at.insert(value, groups.size());
            groups.append({value, {}, 0});
        }
        FileGroup<Key> &group = groups[*known];
        group.files.append(file);
        group.bytes += file->size;
    }
    return groups;
}

// The files' urls, latest date first; equal dates keep their order.
inline QList<FileUrl> urlsLatestFirst(QList<const InsightFile *> files)
{
    std::stable_sort(files.begin(), files.end(),
                     [](const InsightFile *a, const InsightFile *b) { return a->date > b->date; });
    QList<FileUrl> urls;
    urls.reserve(files.size());
    for (const InsightFile *file : files)
        urls.append(file->url);
    return urls;
}

// The latest date among the files; invalid for none.
inline QDateTime latestDate(const QList<const InsightFile *> &files)
{
    QDateTime found;
    for (const InsightFile *file : files) {
        if (!found.isValid() || file->date > found)
            found = file->date;
    }
    return found;
}

// The first `count` files as a stable sort by `before` would order them; the files must all point into one list, so
// that their addresses give that list's order for ties. Faster than a full sort when few of many are kept.
template <typename Before>
QList<const InsightFile *> firstOf(QList<const InsightFile *> files, qsizetype count, Before before)
{
    const auto middle = files.begin() + std::min(count, files.size());
    std::partial_sort(files.begin(), middle, files.end(), [&](const InsightFile *a, const InsightFile *b) {
        if (before(*a, *b) || before(*b, *a))
            return before(*a, *b);
        return std::less<const InsightFile *>()(a, b);
    });
    files.erase(middle, files.end());
    return files;
}

// The files' urls, in order.
inline QList<FileUrl> urlsOf(const QList<const InsightFile *> &files)
{
    QList<FileUrl> urls;
    urls.reserve(files.size());
    for (const InsightFile *file : files)
        urls.append(file->url);
    return urls;
}

} // namespace pellam::Insights
