// The widgets program on the real QML offscreen: what placed widgets and the gallery show, the timeline, the scheme,
// the click, and the settings file and autostart entry across starts. Every location lies in a temporary home.
#include "PlacedWidgets.h"
#include "WidgetFaceText.h"
#include "WidgetHost.h"
#include "WidgetPalette.h"
#include "WidgetTimeline.h"

#include "Platform/SettingsPortal.h"
#include "Support/Patience.h"
#include "Support/ScopedVariable.h"
#include "Support/TempFolder.h"

#include <QDBusVariant>
#include <QFileSystemWatcher>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// The fixed moment at which the clock of each Desktop starts. Due dates and rebuild times are
// counted from it, so the results don't depend on the day of the run.
const QDateTime built = QDateTime::fromString(u"2026-03-06T12:00:00Z"_s, Qt::ISODate);

// Walks the visual tree depth first, starting with the item itself. Rows and other items made by a
// view are found this way even when they aren't its QObject children. Null goes in and comes out,
// so a missing window or item needs no check in between.
QQuickItem *itemNamed(QQuickItem *under, const QString &name)
{
    if (!under)
        return nullptr;
    if (under->objectName() == name)
        return under;
    for (QQuickItem *child : under->childItems()) {
        if (QQuickItem *found = itemNamed(child, name))
            return found;
    }
    return nullptr;
}

QQuickItem *itemNamed(QQuickWindow *window, const QString &name)
{
    return window ? itemNamed(window->contentItem(), name) : nullptr;
}

// "(none)" tells a missing item from one whose text is empty.
QString textOf(QQuickWindow *window, const QString &name)
{
    const QQuickItem *item = itemNamed(window, name);
    return item ? item->property("text").toString() : u"(none)"_s;
}

// -1 means that there is no such list, 0 that it is there and empty.
qsizetype rowsOf(QQuickWindow *window, const QString &list)
{
    const QQuickItem *item = itemNamed(window, list);
    return item ? item->property("rows").toList().size() : -1;
}

// The window once it shows on the screen: it draws and takes the pointer from then on.
QQuickWindow *shown(QQuickWindow *window)
{
    // A null window or one that never appears fails the test here, but the pointer is handed back
    // either way.
    EXPECT_TRUE(window && QTest::qWaitForWindowExposed(window, test::patience()));
    return window;
}

// In scene coordinates, which are those of the window and what QTest::mouseClick expects.
QPoint centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// Bill n + 1 is due n + 1 days after `built`, so the items are already in order of date.
WidgetSnapshot summary(qint64 waiting, qint64 week, int items)
{
    WidgetSnapshot snapshot{.waiting = waiting, .sortedToday = 1, .sortedThisWeek = week};
    for (int n = 0; n < items; ++n)
        snapshot.comingUp.append({.title = u"Pay bill %1"_s.arg(n + 1), .date = built.addDays(n + 1)});
    return snapshot;
}

// A home of its own for each test: the support folder, the settings file and the autostart entry all lie in it.
struct Desktop
{
    // The folder comes first because the two variables below take their paths from it, and it is
    // destroyed after them.
    test::TempFolder home;
    test::ScopedVariable homeVariable{"HOME", home.path().toUtf8()};
    test::ScopedVariable dataVariable{"XDG_DATA_HOME", home.filePath(u"data"_s).toUtf8()};
    // A test moves this forward to let time pass; the host reads it anew at each call of its
    // clock.
    QDateTime now = built;

    // Looked up through XDG_DATA_HOME at each call, so it is valid only while this Desktop lives.
    FileUrl file() const { return WidgetSnapshot::file(); }
    void write(const WidgetSnapshot &snapshot) const { snapshot.save(file()); }
    std::unique_ptr<WidgetHost> host()
    {
        // The clock keeps a pointer to this Desktop, so the host must be destroyed first. The
        // tests see to that by declaring the host after the desktop.
        return std::make_unique<WidgetHost>(WidgetHost::Places{.now = [this] { return now; }});
    }
};

TEST(WidgetHost, ComingUpShowsThreeItemsInMediumAndUpToEightInLarge)
{
    struct Case
    {
        int items;
        const char *family;
        qsizetype shown;
    };
    // Medium stops at three and large at eight: twelve items give 3 or 8 rows, while five in large
    // and two in medium are all shown.
    for (const Case &row : {Case{5, "medium", 3}, Case{5, "large", 5}, Case{12, "large", 8}, Case{12, "medium", 3},
                            Case{2, "medium", 2}}) {
        // A fresh home for each case, so no widget placed in the last one is read back.
        Desktop desktop;
        desktop.write(summary(4, 9, row.items));
        const auto host = desktop.host();
        QQuickWindow *window = host->place(u"comingUp"_s, QString::fromLatin1(row.family));
        ASSERT_TRUE(window);
        EXPECT_EQ(rowsOf(window, u"comingUpList"_s), row.shown) << row.items << " items, " << row.family;
        EXPECT_EQ(itemNamed(window, u"comingUpList"_s)->property("title").toString(), u"Coming up"_s);
    }
}

TEST(WidgetHost, PondIsWideExactlyInTheMediumSize)
{
    Desktop desktop;
    desktop.write(summary(4, 9, 5));
    const auto host = desktop.host();
    QQuickWindow *small = host->place(u"pond"_s, u"small"_s);
    QQuickWindow *medium = host->place(u"pond"_s, u"medium"_s);
    EXPECT_FALSE(itemNamed(small, u"pondFace"_s)->property("wide").toBool());
    EXPECT_TRUE(itemNamed(medium, u"pondFace"_s)->property("wide").toBool());
    EXPECT_EQ(rowsOf(medium, u"dueList"_s), 3);
    EXPECT_EQ(small->size(), QSize(170, 170));
    EXPECT_EQ(medium->size(), QSize(364, 170));
    // A kind in a size it doesn't come in, or a name of neither, places nothing.
    EXPECT_EQ(host->place(u"pond"_s, u"large"_s), nullptr);
    EXPECT_EQ(host->place(u"weather"_s, u"small"_s), nullptr);
    // The two refused calls left nothing behind in the list.
    EXPECT_EQ(host->placed().size(), 2);
}

TEST(WidgetHost, AMissingOrUndecodableSummaryShowsTheEmptyOne)
{
    // No file at all, a file that isn't JSON, and proper JSON whose count is a string. All three
    // must end in the same empty summary.
    for (const std::optional<QByteArray> &contents :
         {std::optional<QByteArray>(), std::optional<QByteArray>("not a summary"),
          std::optional<QByteArray>(R"({"waiting":"3","sortedToday":0,"sortedThisWeek":0,"comingUp":[]})")}) {
        Desktop desktop;
        if (contents) {
            // The folder is made by hand because the bytes are written directly: save could not
            // produce these contents.
            QDir().mkpath(desktop.file().parent().path());
            QFile file(desktop.file().path());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(*contents);
        }
        const auto host = desktop.host();
        QQuickWindow *pond = host->place(u"pond"_s, u"small"_s);
        QQuickWindow *list = host->place(u"comingUp"_s, u"medium"_s);
        EXPECT_EQ(textOf(pond, u"waitingCount"_s), u"0"_s);
        EXPECT_EQ(textOf(pond, u"waitingLine"_s), u"files waiting"_s);
        EXPECT_TRUE(itemNamed(list, u"emptyText"_s)->isVisible());
        EXPECT_EQ(textOf(list, u"emptyText"_s), u"Nothing due. Bills and renewals Quillory reads appear here."_s);
        // The entry itself is the empty summary, so the zero isn't just something the view puts in
        // for a missing value.
        EXPECT_EQ(host->timeline().entry().snapshot, WidgetSnapshot{});
    }
}

TEST(WidgetHost, PlacedWidgetsNeverShowTheSampleTheGalleryAlwaysDoes)
{
    Desktop desktop;
    const auto host = desktop.host();
    QQuickWindow *pond = host->place(u"pond"_s, u"medium"_s);
    host->showGallery();
    QQuickWindow *gallery = host->galleryWindow();
    ASSERT_TRUE(gallery);
    // No summary was written, so the placed widget shows zero and no rows, while the preview of
    // the same kind and size shows the sample's 12.
    EXPECT_EQ(textOf(pond, u"waitingCount"_s), u"0"_s);
    EXPECT_EQ(rowsOf(pond, u"dueList"_s), 0);
    const QQuickItem *preview = itemNamed(gallery, u"preview-pond-medium"_s);
    ASSERT_TRUE(preview);
    EXPECT_EQ(itemNamed(const_cast<QQuickItem *>(preview), u"waitingCount"_s)->property("text").toString(), u"12"_s);

    // With a summary written, the gallery still shows the sample.
    desktop.write(summary(5, 6, 1));
    // Called directly, so the check doesn't have to wait for the file watcher to notice the
    // change.
    host->timeline().rebuild();
    EXPECT_EQ(textOf(pond, u"waitingCount"_s), u"5"_s);
    EXPECT_EQ(itemNamed(const_cast<QQuickItem *>(preview), u"waitingCount"_s)->property("text").toString(), u"12"_s);
}

TEST(WidgetHost, TheGalleryNamesBothWidgetsAndPlacesThem)
{
    Desktop desktop;
    const auto host = desktop.host();
    const QVariantList kinds = host->gallery();
    ASSERT_EQ(kinds.size(), 2);
    const QVariantMap pond = kinds[0].toMap();
    const QVariantMap comingUp = kinds[1].toMap();
    EXPECT_EQ(pond[u"name"_s], u"Pond"_s);
    EXPECT_EQ(pond[u"description"_s], u"Files waiting to be sorted, and how many Quillory sorted this week."_s);
    EXPECT_EQ(comingUp[u"name"_s], u"Coming Up"_s);
    EXPECT_EQ(comingUp[u"description"_s], u"Bills to pay and papers to renew, read from your files."_s);
    // Collects the size codes in the order the gallery lists them, which the comparisons below
    // depend on.
    const auto families = [](const QVariantMap &kind) {
        QStringList codes;
        for (const QVariant &family : kind[u"families"_s].toList())
            codes.append(family.toMap()[u"code"_s].toString());
        return codes;
    };
    EXPECT_EQ(families(pond), QStringList({u"small"_s, u"medium"_s}));
    EXPECT_EQ(families(comingUp), QStringList({u"medium"_s, u"large"_s}));

    host->showGallery();
    QQuickWindow *gallery = shown(host->galleryWindow());
    // Tall enough to show the large size without scrolling.
    const int tall = gallery->property("fullHeight").toInt();
    // The spy is set up before the resize so that no change is missed. The window system may apply
    // the new height later or in steps, so the loop goes on until the content has it, and gives up
    // when a wait runs out.
    QSignalSpy grown(gallery->contentItem(), &QQuickItem::heightChanged);
    gallery->resize(gallery->width(), tall);
    while (gallery->contentItem()->height() != tall && grown.wait(test::patience())) {
    }
    QQuickItem *add = itemNamed(gallery, u"add-comingUp-large"_s);
    ASSERT_TRUE(add);
    // The click lands on the button's centre, so the layout must already have its final height
    // here.
    QTest::mouseClick(gallery, Qt::LeftButton, {}, centreOf(add));
    ASSERT_EQ(host->placed().size(), 1);
    EXPECT_EQ(host->placed()[0].kind, WidgetKind::comingUp);
    EXPECT_EQ(host->placed()[0].family, WidgetFamily::large);
    // 364 by 382 is the large size, so the button placed the family it is named after.
    EXPECT_EQ(host->windows()[0]->size(), QSize(364, 382));
}

TEST(WidgetHost, TheNextRebuildIsAnHourAfterTheEntryWasBuilt)
{
    Desktop desktop;
    // The clock reads `desktop.now` by reference, so each rebuild below happens at the time the
    // test has just set. With no file yet, the first entry holds the empty summary.
    WidgetTimeline timeline(Provider(desktop.file()), [&desktop] { return desktop.now; });
    EXPECT_EQ(timeline.entry().date, built);
    EXPECT_EQ(timeline.reloadAfter(), built.addSecs(3600));

    desktop.write(summary(3, 4, 2));
    desktop.now = built.addSecs(125);
    timeline.rebuild();
    EXPECT_EQ(timeline.entry().snapshot.waiting, 3);
    // Counted from the new entry, not from the first: 125 + 3600 is 3725 seconds after `built`.
    EXPECT_EQ(timeline.reloadAfter(), built.addSecs(125 + 3600));

    // A failed read plans the same hour.
    QFile broken(desktop.file().path());
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A lone brace isn't valid JSON. The rebuild must then drop the summary of three waiting
    // files, not keep it, and plan the next one for 4200 seconds after `built`.
    broken.write("{");
    broken.close();
    desktop.now = built.addSecs(600);
    timeline.rebuild();
    EXPECT_EQ(timeline.entry(), (Entry{built.addSecs(600), WidgetSnapshot{}}));
    EXPECT_EQ(timeline.reloadAfter(), built.addSecs(600 + 3600));

    // The broken file is still in place. The placeholder and the preview, asked for with `true`,
    // give the sample whatever the file holds; `false` reads the file and gets the empty summary.
    const Provider provider(desktop.file());
    EXPECT_EQ(provider.placeholder(built).snapshot, WidgetSnapshot::sample());
    EXPECT_EQ(provider.snapshot(true, built).snapshot, WidgetSnapshot::sample());
    EXPECT_EQ(provider.snapshot(false, built).snapshot, WidgetSnapshot{});
}

TEST(WidgetHost, ReplacingTheSummaryByRenameRebuildsTheEntry)
{
    // The support folder doesn't exist at first: the application's first write makes it.
    Desktop desktop;
    const auto host = desktop.host();
    QQuickWindow *pond = host->place(u"pond"_s, u"small"_s);
    QSignalSpy rebuilt(&host->timeline(), &WidgetTimeline::entryChanged);
    // The first round makes the folder and the file, the second replaces a file that is already
    // there.
    for (const qint64 waiting : {7, 42}) {
        desktop.write(summary(waiting, 8, 0));
        // The text is checked before each wait, as the change may have arrived already. A signal
        // may also come before the new count is shown, so one alone isn't enough.
        while (textOf(pond, u"waitingCount"_s) != QString::number(waiting) && rebuilt.wait(test::patience())) {
        }
        EXPECT_EQ(textOf(pond, u"waitingCount"_s), QString::number(waiting));
        // The folder is watched, not the file: a rename puts a new file in place, which a watch on
        // the old one wouldn't follow.
        EXPECT_EQ(host->timeline().watched(), QStringList{desktop.file().parent().path()});
    }
}

TEST(WidgetHost, TheDarkSchemeTakesTheDarkPaper)
{
    Desktop desktop;
    const auto host = desktop.host();
    QQuickWindow *pond = shown(host->place(u"pond"_s, u"small"_s));
    QQuickWindow *list = shown(host->place(u"comingUp"_s, u"large"_s));
    // Back to light at the end, so the change is tried in both directions.
    for (const bool dark : {false, true, false}) {
        // The value comes wrapped in a QDBusVariant; 1 asks for dark and 0 states no preference.
        host->applySetting(SettingsPortal::appearanceGroup, SettingsPortal::colorSchemeKey,
                           QVariant::fromValue(QDBusVariant(dark ? 1u : 0u)));
        EXPECT_EQ(host->dark(), dark);
        for (QQuickWindow *window : {pond, list}) {
            const QImage image = window->grabWindow();
            EXPECT_EQ(image.pixelColor(1, 1), WidgetPalette::tone(WidgetPalette::PaperTop, dark)) << dark;
            // The last row of pixels has the bottom tone, so the gradient must span the full
            // height of both sizes.
            EXPECT_EQ(image.pixelColor(1, image.height() - 1).rgb(),
                      WidgetPalette::tone(WidgetPalette::PaperBottom, dark).rgb())
                << dark;
        }
    }
    // Other settings leave the scheme.
    host->applySetting(SettingsPortal::appearanceGroup, u"accent-color"_s, 1u);
    EXPECT_FALSE(host->dark());
}

TEST(WidgetHost, AClickStartsTheApplicationWithTheOpenLink)
{
    Desktop desktop;
    const test::TempFolder bin;
    const QString record = bin.filePath(u"arguments"_s);
    // The stub stands in for the application and writes down its arguments, one to a line. It
    // writes to a side file and renames it, so once the record exists it is complete. `arg` fills
    // in each %1 and leaves the %s to printf.
    const QString stub =
        bin.write(u"quillory"_s,
                  u"#!/bin/sh\nprintf '%s\\n' \"$@\" > \"%1.part\"\nmv \"%1.part\" \"%1\"\n"_s.arg(record).toUtf8());
    // Without the execute bit the stub couldn't be started as a program.
    QFile::setPermissions(stub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The stub's folder comes first, so that its `quillory` is found before an installed one. The
    // system folders stay because the script needs `mv`.
    const test::ScopedVariable path("PATH", (bin.path() + u":/usr/bin:/bin"_s).toUtf8());
    const auto host = desktop.host();

    for (const char *kind : {"pond", "comingUp"}) {
        // The record of the last round would otherwise be taken for this one's.
        QFile::remove(record);
        QQuickWindow *window = shown(host->place(QString::fromLatin1(kind), u"medium"_s));
        // Set up before the click so that no change is missed. The side file changes the folder as
        // well, so the loop looks for the record itself and not just for a signal.
        QFileSystemWatcher watcher({bin.path()});
        QSignalSpy changed(&watcher, &QFileSystemWatcher::directoryChanged);
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(120, 90));
        while (!QFile::exists(record) && changed.wait(test::patience())) {
        }
        QFile written(record);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << kind;
        // The `--` ends the options, so the link after it can't be read as one.
        EXPECT_EQ(written.readAll(), "--\nquillory://open\n");
    }
}

TEST(WidgetHost, PlacesAreKeptAcrossStartsAndTheAutostartEntryLastsWhileAWidgetIsPlaced)
{
    Desktop desktop;
    const FileUrl autostart = PlacedWidgets::standardAutostart();
    // `.qttest/config` is where QStandardPaths puts the settings in its test mode, here below the
    // temporary home.
    EXPECT_EQ(autostart.path(), desktop.home.filePath(u".qttest/config/autostart/com.quillory.app.Widgets.desktop"_s));
    {
        const auto host = desktop.host();
        // Starting the host alone writes no autostart entry; placing the first widget does.
        EXPECT_FALSE(QFile::exists(autostart.path()));
        QQuickWindow *pond = host->place(u"pond"_s, u"small"_s);
        QFile entry(autostart.path());
        ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
        EXPECT_TRUE(entry.readAll().contains("\nExec=quillory-widgets\n"));
        host->place(u"comingUp"_s, u"large"_s);
        // The mask compares these three flags and lets the window have others besides.
        EXPECT_EQ(pond->flags() & (Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint | Qt::Tool),
                  Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint | Qt::Tool);
        // Two widgets never start on top of each other.
        EXPECT_FALSE(QRect(host->placed()[0].position, QSize(170, 170))
                         .intersects(QRect(host->placed()[1].position, QSize(364, 382))));
        // The move has to be stored by the time the host goes away at the end of this block, since
        // the next one knows the position only from the settings file.
        pond->setPosition(40, 60);
    }
    const auto again = desktop.host();
    again->showPlaced();
    ASSERT_EQ(again->placed().size(), 2);
    // Kind, size and moved position all come back, in the order the widgets were placed.
    EXPECT_EQ(again->placed()[0], (PlacedWidget{WidgetKind::pond, WidgetFamily::small, QPoint(40, 60)}));
    EXPECT_EQ(again->placed()[1].kind, WidgetKind::comingUp);
    EXPECT_EQ(again->windows()[0]->position(), QPoint(40, 60));

    // Removed through the right-click menu, one after the other; the entry goes with the last.
    QSignalSpy emptied(again.get(), &WidgetHost::emptied);
    // `left` is the number of widgets that should remain after the round. The last one placed goes
    // first: after it one is left and the entry stays; after the pond none is left and the entry
    // is gone.
    for (int left = 1; left >= 0; --left) {
        QQuickWindow *window = shown(again->windows().back());
        QTest::mouseClick(window, Qt::RightButton, {}, QPoint(20, 20));
        QQuickItem *menu = itemNamed(window, u"widgetMenu"_s);
        ASSERT_TRUE(menu && menu->isVisible());
        EXPECT_EQ(textOf(window, u"removeWidget"_s), u"Remove Widget"_s);
        // Clicks the middle of the menu, which has to fall on its remove entry for the count below
        // to drop.
        QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(menu));
        EXPECT_EQ(again->placed().size(), left);
        EXPECT_EQ(QFile::exists(autostart.path()), left > 0);
    }
    // Sent once, for the last widget, and not for each one removed.
    EXPECT_EQ(emptied.size(), 1);
    EXPECT_TRUE(PlacedWidgets::read(PlacedWidgets::standardFile()).isEmpty());
}

TEST(PlacedWidgets, ASettingsFileSpelledWrongKeepsTheWidgetsItCanRead)
{
    const test::TempFolder folder;
    // The layout of a QSettings array: entries numbered from 1, with their count in `size`. The
    // second is a pond in a size it doesn't come in and the third a kind that doesn't exist. Both
    // are passed over without ending the reading, so the fourth is still found, and its x of -20
    // is kept as it is.
    const QString file = folder.write(u"widgets.conf"_s, "[widgets]\n"
                                                         "1\\kind=pond\n1\\family=small\n1\\x=5\n1\\y=6\n"
                                                         "2\\kind=pond\n2\\family=large\n2\\x=0\n2\\y=0\n"
                                                         "3\\kind=clock\n3\\family=small\n3\\x=0\n3\\y=0\n"
                                                         "4\\kind=comingUp\n4\\family=medium\n4\\x=-20\n4\\y=9\n"
                                                         "size=4\n");
    EXPECT_EQ(PlacedWidgets::read(FileUrl::fromPath(file)),
              (QList<PlacedWidget>{{WidgetKind::pond, WidgetFamily::small, {5, 6}},
                                   {WidgetKind::comingUp, WidgetFamily::medium, {-20, 9}}}));
    // A missing file reads as no widgets, not as an error.
    EXPECT_TRUE(PlacedWidgets::read(FileUrl::fromPath(folder.filePath(u"missing.conf"_s))).isEmpty());
}

} // namespace
