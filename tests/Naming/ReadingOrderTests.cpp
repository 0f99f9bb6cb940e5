// The order a folder's files are read in, and the proposals of duplicates.
#include "Naming/Pellamer.h"
#include "Support/TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;
using namespace pellam;

namespace {

// In milliseconds, as the engine compares dates.
qint64 statusChanged(const QString &path)
{
    struct stat status
    {
    };
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    return qint64(status.st_ctim.tv_sec) * 1000 + status.st_ctim.tv_nsec / 1000000;
}

// Writes the files in order, each added to the folder after the one before: two quick writes may share one
// millisecond, so each file's status is changed again until its time has moved past the last one.
QList<FileUrl> writtenInOrder(const test::TempFolder &folder, const QStringList &names)
{
    QList<FileUrl> urls;
    qint64 last = 0;
    for (const QString &name : names) {
        const QString path = folder.write(name, "x");
        while (statusChanged(path) <= last)
            QFile::setPermissions(path, QFile::permissions(path) ^ QFile::ExeOther);
        last = statusChanged(path);
        urls.append(FileUrl::fromPath(path));
    }
    return urls;
}

QStringList names(const QList<FileUrl> &urls)
{
    QStringList list;
    for (const FileUrl &url : urls)
        list.append(url.fileName());
    return list;
}

} // namespace

TEST(ReadingOrder, CheapestFirstThenNewestAmongEquals)
{
    const test::TempFolder folder;
    const QList<FileUrl> written = writtenInOrder(
        folder, {u"movie.mp4"_s, u"photo.jpg"_s, u"song.mp3"_s, u"paper.pdf"_s, u"notes.txt"_s, u"later.csv"_s});
    EXPECT_EQ(names(Pellamer::readingOrder(written)), (QStringList{u"later.csv"_s, u"notes.txt"_s, u"paper.pdf"_s,
                                                                   u"photo.jpg"_s, u"song.mp3"_s, u"movie.mp4"_s}));
}

TEST(ReadingOrder, FilesThatCantBeLookedAtComeLastAmongTheCheapest)
{
    const test::TempFolder folder;
    QList<FileUrl> files = writtenInOrder(folder, {u"a.txt"_s, u"b.pdf"_s});
    const FileUrl gone = FileUrl::fromPath(folder.filePath(u"gone.mov"_s));
    const FileUrl alsoGone = FileUrl::fromPath(folder.filePath(u"also gone.txt"_s));
    files.prepend(gone);
    files.append(alsoGone);
    // Gone files rank as cheap and oldest, and keep their order among themselves.
    EXPECT_EQ(names(Pellamer::readingOrder(files)),
              (QStringList{u"a.txt"_s, u"gone.mov"_s, u"also gone.txt"_s, u"b.pdf"_s}));
    EXPECT_TRUE(Pellamer::readingOrder({}).isEmpty());
}

TEST(DuplicateProposal, GoesUnrenamedToDuplicatesAndIsSure)
{
    const test::TempFolder folder;
    const FileUrl watched = FileUrl::fromPath(folder.path());
    const FileUrl original = FileUrl::fromPath(folder.write(u"invoice.pdf"_s, "%PDF-1.4\n"));
    const FileUrl copy = FileUrl::fromPath(folder.write(u"invoice 2.pdf"_s, "%PDF-1.4\n"));
    const Proposal proposal = Pellamer::duplicate(copy, original, watched);
    EXPECT_EQ(proposal.original(), copy);
    EXPECT_EQ(proposal.newName, u"invoice 2.pdf"_s);
    EXPECT_EQ(proposal.destinationFolder, watched.appending(u"Duplicates"_s));
    EXPECT_EQ(proposal.summary, u"Same as \u201Cinvoice.pdf\u201D"_s);
    EXPECT_EQ(proposal.source, Proposal::Source::unchanged);
    EXPECT_EQ(proposal.category, FileCategory::document);
    EXPECT_TRUE(proposal.sure);
    EXPECT_FALSE(proposal.sharpens);
    EXPECT_TRUE(proposal.why.isEmpty());
    EXPECT_TRUE(proposal.doubts.isEmpty());
    EXPECT_FALSE(proposal.rule);

    // A type that settles its category keeps it.
    const FileUrl installer = FileUrl::fromPath(folder.write(u"setup (1).deb"_s, "!<arch>\n"));
    EXPECT_EQ(Pellamer::duplicate(installer, FileUrl::fromPath(folder.filePath(u"setup.deb"_s)), watched).category,
              FileCategory::installer);
}
