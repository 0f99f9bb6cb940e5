// Finished files put at their name or the first free one beside it, never over anything there.
#include "Moving/FreePlace.h"
#include "Platform/MoveFailure.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using pellam::test::TempFolder;

namespace {

// Runs FreePlace::take on real files in a temporary folder and then reads the disk to see what
// became of them. The first test takes rows of a table, fills the wanted names with holders,
// places a finished file, and checks the answered place, the bytes there and the holders. The
// second gives take a FileMover whose rename fails, and expects a MoveFailure with the finished
// file still at its first path. Contents are compared as well as paths, since a path that exists
// could hold the wrong file.
FileUrl url(const QString &path)
{
    return FileUrl::fromPath(path);
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

TEST(FreePlace, TakesTheNameOrTheFirstFreeOneAndKeepsWhatIsThere)
{
    enum class Held { file, folder, danglingLink };
    const struct
    {
        const char *what;
        QList<Held> held; // what the first names of the sequence hold
        QString placed;
    } cases[] = {
        {"nothing there", {}, u"Tax pack 2025.zip"_s},
        {"a file of the user's", {Held::file}, u"Tax pack 2025 2.zip"_s},
        {"a folder", {Held::folder}, u"Tax pack 2025 2.zip"_s},
        {"a link to nothing", {Held::danglingLink}, u"Tax pack 2025 2.zip"_s},
        {"two taken", {Held::file, Held::folder}, u"Tax pack 2025 3.zip"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const TempFolder folder;
        // Runs in step with held, so a row with more than two holders needs more names here. With
        // both taken, the file lands at the name numbered 3.
        const QStringList names{u"Tax pack 2025.zip"_s, u"Tax pack 2025 2.zip"_s};
        for (qsizetype index = 0; index < c.held.size(); ++index) {
            const QString place = folder.filePath(names[index]);
            if (c.held[index] == Held::file)
                folder.write(names[index], "the user's");
            else if (c.held[index] == Held::folder)
                ASSERT_TRUE(QDir().mkpath(place + u"/inside"_s));
            else
                ASSERT_TRUE(QFile::link(folder.filePath(u"gone"_s), place));
        }
        const QString finished = folder.write(u".Tax pack 2025.zip.part"_s, "new");

        EXPECT_EQ(FreePlace::take(url(finished), url(folder.filePath(u"Tax pack 2025.zip"_s))),
                  url(folder.filePath(c.placed)));

        EXPECT_EQ(contents(folder.filePath(c.placed)), "new");
        EXPECT_FALSE(QFileInfo::exists(finished));
        // A link to nothing is checked with isSymLink, which looks at the link itself; exists
        // would follow it and answer false.
        for (qsizetype index = 0; index < c.held.size(); ++index) {
            const QString place = folder.filePath(names[index]);
            if (c.held[index] == Held::file)
                EXPECT_EQ(contents(place), "the user's");
            else if (c.held[index] == Held::folder)
                EXPECT_TRUE(QFileInfo(place + u"/inside"_s).isDir());
            else
                EXPECT_TRUE(QFileInfo(place).isSymLink());
        }
    }
}

TEST(FreePlace, AFailureOtherThanATakenNameLeavesTheFinishedFileWhereItWas)
{
    const TempFolder folder;
    const QString finished = folder.write(u".Trip journal.pdf-1.partial"_s, "new");
    FileSystemCalls calls = FileSystemCalls::systemCalls();
    calls.rename = [](int, const char *, int, const char *, unsigned) {
        errno = EIO;
        return -1;
    };
    try {
        (void)FreePlace::take(url(finished), url(folder.filePath(u"Trip journal.pdf"_s)), FileMover(calls));
        ADD_FAILURE() << "placed although the drive failed";
    } catch (const MoveFailure &failure) {
        EXPECT_EQ(failure.code(), std::errc::io_error);
    }
    EXPECT_EQ(contents(finished), "new");
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(u"Trip journal.pdf"_s)));
}
