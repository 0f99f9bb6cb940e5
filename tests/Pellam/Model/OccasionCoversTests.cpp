// Occasion folders after a sort and its undo: dressed with a cover from their best photo, undressed and removed only
// when nothing of the user's is left in them.
#include "OccasionModel.h"

#include "Model/FolderCovers.h"
#include "Model/FolderEntries.h"
#include "Model/HistoryKeeping.h"
#include "Model/SortRuns.h"
#include "Model/Undoing.h"

#include "../ScriptedEngine.h"

#include "Files/FinderMarks.h"
#include "Occasions/EventCover.h"
#include "Platform/FolderIcon.h"
#include "Support/Patience.h"
#include "Support/PhotoSeries.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// The name the rules give CoverDesk's pictures from their labels and date, with the language model
// switched off. occasion() looks for the folder under it, so it has to change with the labels, the
// date or the place of the date.
const QString occasionName = u"Party 2024-05-01"_s;

bool exists(const FileUrl &place)
{
    return QFileInfo::exists(place.path());
}

// A cover leaves three traces, and all of them have to be there. False therefore means at least
// one is missing, not that the folder is bare.
bool dressed(const FileUrl &folder)
{
    return exists(folder.appending(QString::fromLatin1(FolderIcon::pictureName))) &&
           exists(folder.appending(u".directory"_s)) && FinderMarks::comment(folder).has_value();
}

// A model whose made-up answers carry the moments of a party on 1 May 2024, with covers asked for in its test
// profile; files are written into "Downloads" a minute old.
struct CoverDesk
{
    CoverDesk()
    {
        // Assigning the new model alone would build it first and destroy the old one after, so for
        // a while two models would share one profile folder. The reset closes the old one first.
        occasions.model.reset();
        auto services = AppModel::Services::test(occasions.home.filePath(u"profile"_s));
        services.engine = test::ScriptedEngine::maker(&script);
        services.arguments = LaunchArguments({{u"covers"_s, u"yes"_s}});
        services.watchesAtStart = false;
        // The desk and the model share one FolderCovers; sortAndCover() can listen to it only
        // because of that.
        services.covers = covers;
        occasions.model = std::make_unique<AppModel>(std::move(services));
        PellamSettings settings = occasions.model->preferences().settings();
        settings.useAppleIntelligence = false;
        occasions.model->preferences().setSettings(settings);
    }
    ~CoverDesk() { script.release(); }

    // Writes the files, each with a moment an hour after the one before; a ".jpg" is a generated photo.
    QList<FileUrl> write(const QStringList &names)
    {
        QList<FileUrl> files;
        for (const QString &name : names) {
            const FileUrl file = downloads.appending(name);
            // The argument is 7 for the first file, 8 for the second, 9 for the third, so the
            // photos aren't made alike.
            if (name.endsWith(u".jpg"_s))
                EXPECT_TRUE(test::scene(quint32(files.size() + 7)).save(file.path(), "JPEG"));
            else
                writeText(file);
            // Setting a time needs an open file and has to follow the writing, which would move
            // the time to now again. ReadWrite opens without emptying the file.
            QFile touched(file.path());
            EXPECT_TRUE(touched.open(QIODevice::ReadWrite));
            touched.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
            // The list still lacks this file, so the first gets 10:00 and the third 12:00. A
            // fifteenth would get hour 24, which is no valid time.
            const QDateTime taken(QDate(2024, 5, 1), QTime(10 + int(files.size()), 0), QTimeZone::systemTimeZone());
            script.moments.insert(file, Moment{taken, std::nullopt, std::nullopt, {u"Balloon"_s, u"cake"_s}, 0, {}});
            files.append(file);
        }
        return files;
    }
    static void writeText(const FileUrl &file)
    {
        QFile text(file.path());
        EXPECT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("Guests and games.\n");
    }
    FileUrl occasion() const { return downloads.appending(Proposal::eventsFolder).appending(occasionName); }
    // Sorts the files at once and waits for the covers.
    void sortAndCover(const QList<FileUrl> &files)
    {
        QSignalSpy done(covers.get(), &FolderCovers::coversDone);
        const SortRuns::SortedNow sorted = test::await(occasions.model->sortRuns().sortNow(files));
        ASSERT_EQ(sorted.sorted, files.size());
        ASSERT_TRUE(done.wait(test::patience()));
    }
    // Starts an undo and waits until every file it names is back and nothing is being undone.
    void undo(const std::function<void()> &start, const QList<HistoryEntry> &back) const
    {
        start();
        // Both halves are needed: nothing being undone is also true before an undo has begun, and
        // a file can be back while the rest of the undo still runs.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return occasions.model->undoing().undoing().isEmpty() &&
                       std::all_of(back.cbegin(), back.cend(),
                                   [](const HistoryEntry &entry) { return exists(entry.from); });
            },
            test::patience()));
    }

    test::OccasionModel occasions;
    mutable test::Script script;
    std::shared_ptr<FolderCovers> covers = std::make_shared<FolderCovers>();
    FileUrl downloads = occasions.folder(u"Downloads"_s);
};

} // namespace

TEST(OccasionCovers, ASortedOccasionIsDressedOnlyWhenItHoldsAPhoto)
{
    const struct
    {
        const char *name;
        QStringList files;
        bool dressed;
    } rows[] = {
        {"three photos", {u"p0.jpg"_s, u"p1.jpg"_s, u"p2.jpg"_s}, true},
        {"no photo among the files", {u"n0.txt"_s, u"n1.txt"_s, u"n2.txt"_s}, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        CoverDesk desk;
        desk.sortAndCover(desk.write(row.files));
        // Shows that the files did reach the occasion folder; otherwise the row without photos
        // would pass for a folder that isn't there.
        ASSERT_TRUE(exists(desk.occasion().appending(u"Named "_s + row.files[0])));
        EXPECT_EQ(dressed(desk.occasion()), row.dressed);
        // dressed() is false as soon as one trace is missing, so the row without photos also
        // counts the entries: three, one for each file sorted.
        if (row.dressed)
            EXPECT_TRUE(FinderMarks::comment(desk.occasion()).value_or(QString()).startsWith(u"3 photos"_s));
        else
            EXPECT_EQ(FolderEntries::names(desk.occasion())->size(), 3);
    }
}

TEST(OccasionCovers, APartialUndoKeepsTheFolderAndAFullOneRemovesIt)
{
    CoverDesk desk;
    desk.sortAndCover(desk.write({u"p0.jpg"_s, u"p1.jpg"_s, u"p2.jpg"_s}));
    ASSERT_TRUE(dressed(desk.occasion()));
    const HistoryKeeping::Batch batch = desk.occasions.model->historyKeeping().batches().first();
    ASSERT_EQ(batch.entries.size(), 3);

    desk.undo([&] { desk.occasions.model->undoing().undo(batch.entries[0]); }, {batch.entries[0]});
    EXPECT_TRUE(dressed(desk.occasion()));

    // The files can be back before the whole undo has ended, so its callback is waited for too
    // before the folder is looked at.
    bool undone = false;
    desk.undo(
        [&] {
            // Read again from the history, as the copy above was taken before the first undo. That
            // copy still serves as the list of files to wait for, the one already back included.
            desk.occasions.model->undoing().undo(desk.occasions.model->historyKeeping().batches().first(),
                                                 [&undone] { undone = true; });
        },
        batch.entries);
    ASSERT_TRUE(QTest::qWaitFor([&] { return undone; }, test::patience()));
    EXPECT_FALSE(exists(desk.occasion()));
    EXPECT_TRUE(exists(desk.occasion().parent())) << "the Events folder is the user's to keep";
}

TEST(OccasionCovers, UndressingLeavesAloneWhatIsNotOnlyTheCover)
{
    // Each later row changes one thing in the first, the only one whose folder goes, so a failing
    // row names the rule that broke.
    const struct
    {
        const char *name;
        QStringList userFiles;
        QByteArray ownDirectory; // a ".directory" the user wrote; empty: the cover's own
        bool underEvents;
        bool removed;
    } rows[] = {
        {"only the cover's files", {}, {}, true, true},
        {"a file of the user's left", {u"kept.jpg"_s}, {}, true, false},
        {"a hidden file of the user's left", {u".notes"_s}, {}, true, false},
        {"a folder of the user's left", {u"inner/"_s}, {}, true, false},
        {"a .directory of the user's", {}, "[Desktop Entry]\nIcon=folder-red\n", true, false},
        {"not an occasion folder", {}, {}, false, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        test::TempFolder home;
        const QString parent = row.underEvents ? Proposal::eventsFolder : u"Trips"_s;
        const FileUrl folder = FileUrl::fromPath(home.filePath(parent + u"/Party 2024-05-01"_s));
        QDir().mkpath(folder.path());
        const FileUrl photo = FileUrl::fromPath(home.filePath(u"cover.jpg"_s));
        ASSERT_TRUE(test::scene(3).save(photo.path(), "JPEG"));
        // Has to be on disk before the cover is applied, so that the cover meets a .directory it
        // didn't write.
        if (!row.ownDirectory.isEmpty()) {
            QFile directory(folder.appending(u".directory"_s).path());
            ASSERT_TRUE(directory.open(QIODevice::WriteOnly));
            directory.write(row.ownDirectory);
        }
        // With no icon store answering, a .directory of the user's leaves the icon untaken; the picture and the
        // comment are written all the same.
        EventCover::apply(folder, photo, u"3 photos"_s);
        for (const QString &name : row.userFiles) {
            if (name.endsWith(u'/'))
                QDir().mkpath(folder.appending(name.chopped(1)).path());
            else
                CoverDesk::writeText(folder.appending(name));
        }
        // Nothing was sorted here, so the entry is made by hand. Its `to` is what leads to the
        // folder; p0.jpg itself is never written.
        const HistoryEntry entry{.id = QUuid::createUuid(),
                                 .batch = QUuid::createUuid(),
                                 .date = QDateTime::currentDateTimeUtc(),
                                 .from = FileUrl::fromPath(home.filePath(u"p0.jpg"_s)),
                                 .to = folder.appending(u"p0.jpg"_s)};

        // The same folder is named twice, as after undoing two files of one occasion; the second
        // mention must not trip over a folder already removed.
        FolderCovers().uncover({entry, entry});

        EXPECT_EQ(!exists(folder), row.removed);
        // Undressing is all or nothing: a folder that stays keeps its picture and comment too.
        if (!row.removed) {
            EXPECT_TRUE(exists(folder.appending(QString::fromLatin1(FolderIcon::pictureName))));
            EXPECT_TRUE(FinderMarks::comment(folder).has_value());
        }
        if (!row.ownDirectory.isEmpty()) {
            QFile directory(folder.appending(u".directory"_s).path());
            ASSERT_TRUE(directory.open(QIODevice::ReadOnly));
            EXPECT_EQ(directory.readAll(), row.ownDirectory);
        }
    }
}
