// Files gathered under a key in order of first appearance, with their count and bytes: the groups the cards of
// subjects, themes, apps, sorts of video and kinds of file list.
#pragma once

#include "Foundation/EnumCases.h"
#include "Insights/InsightFile.h"

#include <QHash>
#include <QList>

#include <algorithm>
#include <array>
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

// The number of cases of a small enumeration; 0 for any other key.
template <typename Key> constexpr std::size_t caseCount()
{
    if constexpr (CaseEnumeration<Key>)
        return Key::count;
    else
        return 0;
}

// The files grouped by `keyOf(file)`, which gives a Key or std::optional<Key> (none leaves the file out), the groups
// in the order their first file came.
template <typename Key, typename KeyOf>
QList<FileGroup<Key>> grouped(const QList<const InsightFile *> &files, KeyOf keyOf)
{
    // Where each key's group is: by case for the small enumerations, which is much cheaper than hashing.
    constexpr bool byCase = CaseEnumeration<Key>;
    std::array<qsizetype, caseCount<Key>()> caseAt;
    caseAt.fill(-1);
    QHash<Key, qsizetype> hashAt;
    QList<FileGroup<Key>> groups;
    for (const InsightFile *file : files) {
        const auto key = keyOf(*file);
        if constexpr (requires { key.has_value(); }) {
            if (!key)
                continue;
        }
        const Key &value = keyIn<Key>(key);
        qsizetype *at = nullptr;
        if constexpr (byCase) {
            at = &caseAt[std::size_t(typename Key::Value(value))];
        } else {
            auto found = hashAt.find(value);
            if (found == hashAt.end())
                found = hashAt.insert(value, -1);
            at = &found.value();
        }
        if (*at < 0) {
            *at = groups.size();
            groups.append({value, {}, 0});
        }
        FileGroup<Key> &group = groups[*at];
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
