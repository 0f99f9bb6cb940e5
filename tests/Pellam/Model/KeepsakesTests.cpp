// Keepsakes through the pill's model: one at a time, written into the occasion folder, replacing nothing, and shown
// in the file manager outside a test profile.
#include "OccasionModel.h"

#include "Model/Keepsakes.h"
#include "Model/UserMessage.h"
#include "Screens/FolderView/Card/KeepsakeButtonModel.h"

#include "Naming/NameBuilder.h"
#include "Platform/ExtendedAttributes.h"
#include "Support/Patience.h"
#include "Support/PhotoSeries.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// An occasion folder "Events/Party" of the model's home with three generated photos and a hidden picture, and the
// two pills over it.
struct KeepsakeDesk
{
    // Passing 0 for `photos` leaves the hidden picture alone in the folder, which is how the
    // failure cases get a folder without usable pictures. The checks in here are EXPECT because
    // googletest's ASSERT macros return from the function and can't be used in a constructor.
    explicit KeepsakeDesk(bool testProfile = true, int photos = 3) : occasions(testProfile)
    {
        for (int index = 0; index < photos; ++index)
            EXPECT_TRUE(
                test::scene(quint32(index + 11)).save(folder.appending(u"p%1.jpg"_s.arg(index)).path(), "JPEG"));
        EXPECT_TRUE(test::scene(99).save(folder.appending(u".hidden.jpg"_s).path(), "JPEG"));
        // Both pills get the same Keepsakes object, so work started by one is seen by the other as
        // a reason to be blocked.
        for (KeepsakeButtonModel *pill : {&reel, &journal}) {
            pill->setKeepsakes(&occasions.model->keepsakes());
            pill->setFolder(QUrl::fromLocalFile(folder.path()));
            pill->setTitle(u"Party"_s);
        }
        // Only this pill is given a kind. The other keeps its default, which the tests expect to
        // produce "Party highlights.mp4".
        journal.setKind(u"journal"_s);
    }

    // Clicks the pill and waits until the keepsake is made or has failed.
    void make(KeepsakeButtonModel &pill) const
    {
        // The call returns while the work is still going on, so the wait below has to run the
        // event loop until the marker is empty. A failed ASSERT leaves only this helper; the
        // calling test carries on with its own checks.
        pill.make();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !occasions.model->keepsakes().makingKeepsake(); }, test::patience(300'000)));
    }
    FileUrl file(const QString &name) const { return folder.appending(name); }
    // Reads at most `size` bytes from the start. A file that can't be opened gives an empty array,
    // so a missing output shows up as a failed comparison.
    static QByteArray head(const FileUrl &file, qint64 size)
    {
        QFile opened(file.path());
        return opened.open(QIODevice::ReadOnly) ? opened.read(size) : QByteArray();
    }

    // Must stay the first member: the initializer of `folder` calls into it. Members are destroyed
    // in reverse order, so the pills, which were handed a pointer into this model, also go before
    // it does.
    test::OccasionModel occasions;
    FileUrl folder = occasions.folder(u"Events/Party"_s);
    KeepsakeButtonModel reel;
    KeepsakeButtonModel journal;
};

} // namespace

// Nothing runs the event loop between the first click and the wait, so the checks in between see
// the state while the journal is still being made.
TEST(Keepsakes, TheMarkerTellsWhichIsMadeAndASecondRequestIsDropped)
{
    KeepsakeDesk desk;
    const Keepsakes &keepsakes = desk.occasions.model->keepsakes();
    QSignalSpy changed(&keepsakes, &Keepsakes::makingKeepsakeChanged);
    desk.journal.make();
    // The marker is the folder with the kind appended, not the path of the file being written.
    // That lets a pill tell its own work (busy) from the other pill's (blocked).
    EXPECT_EQ(keepsakes.makingKeepsake(), desk.folder.appending(u"journal"_s)) << "set before the work starts";
    EXPECT_TRUE(desk.journal.busy());
    EXPECT_FALSE(desk.reel.busy());
    EXPECT_TRUE(desk.reel.blocked());
    // Asks for the reel while the journal is under way. The request is dropped, not queued: the
    // marker keeps its value, and no film exists once the journal is done.
    desk.reel.make();
    EXPECT_EQ(keepsakes.makingKeepsake(), desk.folder.appending(u"journal"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !keepsakes.makingKeepsake(); }, test::patience(60'000)));
    // One change when the marker is set and one when it is cleared. A dropped request that touched
    // the marker would add to this count.
    EXPECT_EQ(changed.size(), 2);
    EXPECT_FALSE(desk.reel.blocked());
    EXPECT_TRUE(QFileInfo::exists(desk.file(u"Party journal.pdf"_s).path()));
    EXPECT_FALSE(QFileInfo::exists(desk.file(u"Party highlights.mp4"_s).path())) << "the dropped request made nothing";
    EXPECT_EQ(desk.occasions.model->userMessage().message(), std::nullopt);
}

// Calls the static name choice directly, without a model. Each row gets a fresh home, so files
// from one row can't shift the numbers of the next.
TEST(Keepsakes, TheOutputTakesTheFirstNameFree)
{
    enum class Held { nothing, users, ours, link };
    const struct
    {
        const char *name;
        // The first element is put at the plain name, the second at "Party journal 2.pdf", and so
        // on. With {users, ours} both are taken, so the output is number 3.
        QList<Held> held; // what the first names of the sequence hold
        QString output;
        QString title = u"Party"_s;
    } rows[] = {
        {"nothing there", {}, u"Party journal.pdf"_s},
        {"a keepsake made here", {Held::ours}, u"Party journal 2.pdf"_s},
        {"a file of the user's", {Held::users}, u"Party journal 2.pdf"_s},
        {"the user's, then one made here", {Held::users, Held::ours}, u"Party journal 3.pdf"_s},
        {"two of the user's", {Held::users, Held::users}, u"Party journal 3.pdf"_s},
        {"a link", {Held::link}, u"Party journal 2.pdf"_s},
        {"a title that climbs out", {}, u"Party journal.pdf"_s, u"../Party"_s},
        {"a title of dots", {}, u"Party journal.pdf"_s, u".."_s},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        test::TempFolder home;
        QDir().mkpath(home.filePath(u"Party"_s));
        const FileUrl folder = FileUrl::fromPath(home.filePath(u"Party"_s));
        for (qsizetype index = 0; index < row.held.size(); ++index) {
            const FileUrl place = NameBuilder::numbered(folder.appending(u"Party journal.pdf"_s), index + 1);
            if (row.held[index] == Held::link) {
                // The link's target is never created. A check that follows links would call this
                // name free, yet it has to count as taken.
                ASSERT_TRUE(QFile::link(home.filePath(u"elsewhere.pdf"_s), place.path()));
                continue;
            }
            QFile file(place.path());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("%PDF-1.4\n");
            file.close();
            // The marker is the sole difference between a file made here and one of the user's.
            // Both kinds push the output on to the next number.
            if (row.held[index] == Held::ours)
                ASSERT_TRUE(xattr::set(place, Keepsakes::marker, QByteArrayLiteral("1")));
        }
        const FileUrl output = Keepsakes::output(Keepsakes::Kind::journal, folder, row.title);
        // Holds for the title "../Party" too: a title must not move the output out of the folder.
        // For the title ".." the word "Party" can only come from the folder's own name.
        EXPECT_EQ(output.parent(), folder);
        EXPECT_EQ(output.fileName(), row.output);
    }
}

TEST(Keepsakes, AFilmNeverReplacesAFileNotEvenOneMadeHere)
{
    KeepsakeDesk desk;
    const FileUrl usersOwn = desk.file(u"Party highlights.mp4"_s);
    const FileUrl earlier = desk.file(u"Party highlights 2.mp4"_s);
    for (const FileUrl &film : {usersOwn, earlier}) {
        QFile file(film.path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Each file holds its own name, so a file that was overwritten or swapped with the other
        // would be noticed below.
        file.write("a film of " + film.fileName().toUtf8());
    }
    // Only the second file gets the marker, so the film meets one of the user's files and one made
    // here, and has to pass both.
    ASSERT_TRUE(xattr::set(earlier, Keepsakes::marker, QByteArrayLiteral("1")));

    desk.make(desk.reel);

    EXPECT_EQ(desk.occasions.model->userMessage().message(), std::nullopt);
    EXPECT_EQ(KeepsakeDesk::head(usersOwn, 64), "a film of Party highlights.mp4");
    EXPECT_EQ(KeepsakeDesk::head(earlier, 64), "a film of Party highlights 2.mp4");
    const FileUrl made = desk.file(u"Party highlights 3.mp4"_s);
    // An MP4 file starts with a four-byte box size followed by the box type, so "ftyp" stands at
    // bytes 4 to 7.
    EXPECT_EQ(KeepsakeDesk::head(made, 12).mid(4, 4), "ftyp");
    EXPECT_TRUE(xattr::get(made, Keepsakes::marker).has_value());
    EXPECT_TRUE(desk.occasions.shown->isEmpty()) << "nothing shown in a test profile";
}

TEST(Keepsakes, AJournalIsWrittenAndShownOutsideATestProfile)
{
    for (const bool testProfile : {true, false}) {
        SCOPED_TRACE(testProfile ? "test profile" : "the user's profile");
        KeepsakeDesk desk(testProfile);
        desk.make(desk.journal);
        const FileUrl made = desk.file(u"Party journal.pdf"_s);
        ASSERT_TRUE(QFileInfo::exists(made.path())) << desk.occasions.model->userMessage().text().toStdString();
        EXPECT_EQ(KeepsakeDesk::head(made, 5), "%PDF-");
        EXPECT_TRUE(xattr::get(made, Keepsakes::marker).has_value());
        // Outside a test profile exactly one URL is shown, that of the new file; in a test profile
        // the list stays empty.
        EXPECT_EQ(*desk.occasions.shown, testProfile ? QList<QUrl>() : QList<QUrl>{QUrl::fromLocalFile(made.path())});
    }
}

TEST(Keepsakes, WithoutPicturesTheMessageSaysWhy)
{
    const struct
    {
        const char *name;
        bool journal;
        QStringList files;
        QString message;
    } rows[] = {
        {"a journal of notes",
         true,
         {u"notes.txt"_s},
         u"Quillory couldn\u2019t make the journal: \u201Cnotes.txt\u201D is no longer there."_s},
        {"a film of a hidden picture alone",
         false,
         {},
         u"Quillory couldn\u2019t make the highlight reel: \u201CParty highlights.mp4\u201D is no longer there."_s},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // No photos, so the folder starts with ".hidden.jpg" only. Both rows therefore also show
        // that a hidden picture doesn't count as material.
        KeepsakeDesk desk(true, 0);
        for (const QString &name : row.files) {
            QFile note(desk.file(name).path());
            ASSERT_TRUE(note.open(QIODevice::WriteOnly));
            note.write("Guests and games.\n");
        }
        desk.make(row.journal ? desk.journal : desk.reel);
        // The journal's message names the file found in the folder, while the film's names the
        // output that was not made.
        EXPECT_EQ(desk.occasions.model->userMessage().text(), row.message);
        // A failure has to clear the marker as well, or both pills would stay blocked for later
        // requests.
        EXPECT_FALSE(desk.occasions.model->keepsakes().makingKeepsake());
    }
}
