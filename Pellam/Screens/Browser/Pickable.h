// The picking rules of an entry in the browser's grid and list: a click with or without Ctrl and Shift, the double
// click, and what a drag of the entry carries.
#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <optional>

// Pure functions over values; any thread. The selection itself belongs to the browser: these only say what it
// becomes. Ctrl stands where other desktops hold Command.
namespace pellam::Pickable {

enum class Pick {
    only,   // no modifier: the selection becomes this entry alone
    toggle, // Ctrl, with or without Shift: the entry goes in or out
    add,    // Shift alone: the entry goes in, nothing comes out (no ranges)
};

Pick pickFor(Qt::KeyboardModifiers modifiers);

// The selection after a click on `url`; equal to `selection` when the click changes nothing.
template <typename Url> QSet<Url> picked(QSet<Url> selection, const Url &url, Qt::KeyboardModifiers modifiers)
{
    switch (pickFor(modifiers)) {
    case Pick::toggle:
        if (!selection.remove(url))
            selection.insert(url);
        return selection;
    case Pick::add:
        selection.insert(url);
        return selection;
    case Pick::only:
        break;
    }
    return QSet<Url>{url};
}

// What a double click opens: a folder is entered; a file is looked at among the files of its layout, in their order,
// folders skipped.
template <typename Url> struct Opening
{
    Url url;
    bool enters = false;
    QList<Url> among;
};

template <typename Item> auto opening(const Item &item, const QList<Item> &all) -> Opening<decltype(item.url)>
{
    Opening<decltype(item.url)> result{item.url, item.isFolder, {}};
    if (!item.isFolder) {
        for (const Item &entry : all) {
            if (!entry.isFolder)
                result.among.append(entry.url);
        }
    }
    return result;
}

// The drag of one entry, whatever else is selected: its file URL as "text/uri-list" and the mark that tells the
// application's own windows the drag began inside it.
QVariantMap dragData(const QUrl &fileUrl);

// The MIME type of that mark; its value is the application's identifier.
inline constexpr const char *insideMark = "application/x-quillory-inside";

} // namespace pellam::Pickable
