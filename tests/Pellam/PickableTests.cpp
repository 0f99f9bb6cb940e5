// The picking rules of the browser's entries: clicks with Ctrl and Shift, the double click and the drag.
#include "Foundation/ByteCount.h"
#include "Screens/Browser/Pickable.h"

#include <QUrl>
#include <gtest/gtest.h>

using namespace pellam;

namespace {

// Only what the calls to Pickable::opening below need: an address and whether it is a folder.
// isFolder starts as false, so an entry written with a url alone, like {"/f/a.pdf"}, is a file.
struct Entry
{
    QString url;
    bool isFolder = false;
};

QSet<QString> set(std::initializer_list<const char *> names)
{
    QSet<QString> result;
    for (const char *name : names)
        result.insert(QString::fromLatin1(name));
    return result;
}

} // namespace

TEST(Pickable, ClicksFollowTheModifierKeys)
{
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Qt::KeyboardModifiers both = Qt::ControlModifier | Qt::ShiftModifier;
    // Each row carries its own selection from before the click, so no row depends on another and
    // they may stand in any order. An empty {} means nothing is selected.
    const struct
    {
        const char *what;
        QSet<QString> before;
        const char *clicked;
        Qt::KeyboardModifiers modifiers;
        QSet<QString> after;
    } rows[] = {
        {"plain click on nothing selected", {}, "a", none, set({"a"})},
        {"plain click in a multiple selection", set({"a", "b", "c"}), "b", none, set({"b"})},
        {"plain click on the sole selected entry", set({"a"}), "a", none, set({"a"})},
        {"ctrl-click adds an unselected entry", set({"a"}), "b", ctrl, set({"a", "b"})},
        {"ctrl-click removes a selected entry", set({"a", "b"}), "a", ctrl, set({"b"})},
        {"ctrl-click on the only entry empties", set({"a"}), "a", ctrl, {}},
        {"ctrl-shift-click toggles like ctrl", set({"a", "b"}), "b", both, set({"a"})},
        {"ctrl-shift-click adds like ctrl", set({"a"}), "c", both, set({"a", "c"})},
        {"shift-click adds only that entry", set({"a"}), "d", shift, set({"a", "d"})},
        {"shift-click on a selected entry keeps it", set({"a", "b"}), "b", shift, set({"a", "b"})},
        {"alt changes nothing of a plain click", set({"a", "b"}), "a", Qt::AltModifier, set({"a"})},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        // The answer is the whole new selection, not the difference: {a, b} with a ctrl-click on a
        // gives {b}.
        EXPECT_EQ(Pickable::picked(row.before, QString::fromLatin1(row.clicked), row.modifiers), row.after);
    }
}

TEST(Pickable, DoubleClickEntersFoldersAndLooksAtFilesAmongTheLayoutsFiles)
{
    const QList<Entry> all{{"/f/Inbox/", true}, {"/f/a.pdf"}, {"/f/Old/", true}, {"/f/b.jpg"}, {"/f/c.txt"}};

    // For a folder, among stays empty although the list holds three files.
    const auto folder = Pickable::opening(all.at(2), all);
    EXPECT_TRUE(folder.enters);
    EXPECT_EQ(folder.url, "/f/Old/");
    EXPECT_TRUE(folder.among.isEmpty());

    const auto file = Pickable::opening(all.at(3), all);
    EXPECT_FALSE(file.enters);
    EXPECT_EQ(file.url, "/f/b.jpg");
    // The folders at 0 and 2 drop out, the files keep the order of the list, and the file opened
    // is itself among them.
    EXPECT_EQ(file.among, (QList<QString>{"/f/a.pdf", "/f/b.jpg", "/f/c.txt"}));
}

TEST(Pickable, DragCarriesThisEntryAloneMarkedAsFromInside)
{
    // The name has an accent and a space to force encoding: é becomes its two UTF-8 bytes, %C3%A9,
    // and the space %20.
    const QUrl url = QUrl::fromLocalFile(QStringLiteral("/home/u/Résumé 2024.pdf"));
    const QVariantMap data = Pickable::dragData(url);
    EXPECT_EQ(data.value(QStringLiteral("text/uri-list")).toString(),
              QStringLiteral("file:///home/u/R%C3%A9sum%C3%A9%202024.pdf\r\n"));
    EXPECT_EQ(data.value(QString::fromLatin1(Pickable::insideMark)).toString(), "com.quillory.app");
    // The address and the mark are all the data there is; a further format would fail here.
    EXPECT_EQ(data.size(), 2);
}

TEST(ByteCount, FileStyleWritesDecimalUnits)
{
    const struct
    {
        // Units step by 1000, and rounding may carry into the next one: 999,499 stays at 999 KB,
        // while 999,999 would round to 1000 KB and so reads 1 MB. Kilobytes are whole, 3.4 MB
        // keeps one decimal and 1.23 GB two, and 2 MB shows no trailing zero.
        qint64 bytes;
        const char *text;
    } rows[] = {
        {0, "Zero KB"},        {1, "1 byte"},       {532, "532 bytes"},         {999, "999 bytes"},
        {1000, "1 KB"},        {12'345, "12 KB"},   {999'499, "999 KB"},        {999'999, "1 MB"},
        {3'400'000, "3.4 MB"}, {2'000'000, "2 MB"}, {1'234'567'890, "1.23 GB"}, {1'500'000'000'000, "1.5 TB"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.bytes);
        EXPECT_EQ(ByteCount::fileStyle(row.bytes), QString::fromLatin1(row.text));
    }
}
