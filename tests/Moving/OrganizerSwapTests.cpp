// Folders swapped for links to a hidden folder while files are sorted or put back: nothing lands in the hidden folder.
#include "Moving/Organizer.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio.h>

#include <atomic>
#include <thread>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using pellam::test::TempFolder;

namespace {

constexpr int tries = 200;
constexpr int filesPerTry = 4;

FileUrl url(const QString &path)
{
    return FileUrl::fromPath(path);
}

PellamSettings unmarked()
{
    PellamSettings settings;
    settings.tagsFiles = false;
    settings.notesForSpotlight = false;
    return settings;
}

// Every entry below `folder`, links not followed, as paths relative to it.
std::string everythingIn(const QString &folder)
{
    QStringList found;
    QDirIterator walk(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    while (walk.hasNext())
        found.append(QDir(folder).relativeFilePath(walk.next()));
    found.sort();
    return found.join(u", "_s).toStdString();
}

// The names of the plain files below `folder`, links not followed.
QStringList filesIn(const QString &folder)
{
    QStringList found;
    QDirIterator walk(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (walk.hasNext())
        found.append(QFileInfo(walk.next()).fileName());
    found.sort();
    return found;
}

// Exchanges a folder with a link to the hidden folder, over and over, until stopped; then puts the folder back.
class Swapper
{
public:
    Swapper(const QString &folder, const QString &link)
        : m_folder(QFile::encodeName(folder)), m_link(QFile::encodeName(link))
    {
        m_thread = std::thread([this] {
            while (!m_stop)
                exchange();
        });
    }
    ~Swapper()
    {
        m_stop = true;
        m_thread.join();
        if (QFileInfo(QFile::decodeName(m_folder)).isSymLink())
            exchange();
    }
    Swapper(const Swapper &) = delete;
    Swapper &operator=(const Swapper &) = delete;

private:
    void exchange() { EXPECT_EQ(::renameat2(AT_FDCWD, m_folder, AT_FDCWD, m_link, RENAME_EXCHANGE), 0); }

    QByteArray m_folder;
    QByteArray m_link;
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

// A watched folder with files to sort into "Bills", and a hidden folder that a link beside it points to.
struct Tree
{
    TempFolder root;
    QString watched = root.filePath(u"Downloads"_s);
    QString hidden = root.filePath(u".ssh"_s);
    QString link = root.filePath(u"swap"_s);
    QList<Proposal> proposals;

    Tree()
    {
        QDir().mkpath(hidden + u"/Bills"_s);
        QDir().mkpath(watched + u"/Bills"_s);
        QFile::link(hidden, link);
        for (int number = 0; number < filesPerTry; ++number) {
            const FileUrl file = url(root.write(u"Downloads/scan%1.pdf"_s.arg(number), "paper"));
            proposals.append(Proposal(file, u"Bill %1.pdf"_s.arg(number), url(watched + u"/Bills"_s),
                                      FileCategory::invoice, u"A bill"_s, Proposal::Source::basicRules, {}));
        }
    }

    QList<HistoryEntry> sort() const
    {
        QList<HistoryEntry> entries;
        Organizer::apply(proposals, QUuid::createUuid(), unmarked(), FileMover(), url(watched), {},
                         [&](qsizetype, Organizer::Attempt attempt) {
                             if (attempt.applied)
                                 entries.append(attempt.applied->entry);
                         });
        return entries;
    }
};

} // namespace

// The folder checked is the folder written: a swap makes a move fail or leaves it in the real folder, never in the
// hidden one, and no file is lost on the way.
TEST(OrganizerSwap, NothingMovesIntoAHiddenFolderSwappedInDuringASortOrAnUndo)
{
    const struct
    {
        const char *what;
        QString swapped; // below the watched folder
        bool duringUndo;
    } cases[] = {
        {"the watched folder during a sort", {}, false},
        {"a destination folder during a sort", u"Bills"_s, false},
        {"the watched folder during an undo", {}, true},
        {"a destination folder during an undo", u"Bills"_s, true},
    };
    for (const auto &c : cases) {
        for (int attempt = 0; attempt < tries; ++attempt) {
            const Tree tree;
            const std::string hiddenBefore = everythingIn(tree.hidden);
            const QString folder = c.swapped.isEmpty() ? tree.watched : tree.watched + u'/' + c.swapped;
            if (c.duringUndo) {
                const QList<HistoryEntry> entries = tree.sort();
                ASSERT_EQ(entries.size(), filesPerTry);
                const Swapper swapper(folder, tree.link);
                (void)Organizer::undo(entries);
            } else {
                const Swapper swapper(folder, tree.link);
                (void)tree.sort();
            }
            ASSERT_EQ(everythingIn(tree.hidden), hiddenBefore) << c.what << ", try " << attempt;
            ASSERT_EQ(filesIn(tree.watched).size(), filesPerTry) << c.what << ", try " << attempt;
        }
    }
}
