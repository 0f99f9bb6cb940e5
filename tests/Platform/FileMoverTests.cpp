// Moving and renaming without replacing, across drives, copies for a source that stays, letter-case renames, file
// identity and finding moved files.
#include "Platform/ExtendedAttributes.h"
#include "Platform/FileIdentity.h"
#include "Platform/FileLocator.h"
#include "Platform/FileMover.h"
#include "Platform/MoveError.h"
#include "Platform/VerifiedCopy.h"
#include "Support/AtPaths.h"
#include "Support/LogCapture.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using pellam::test::TempFolder;

namespace {

// Runs moves, copies and searches on real temporary folders, with single system calls replaced so
// that a refusal, a failure or a change by another program comes at a chosen moment. The helpers
// take a FileSystemCalls set, wrap its rename or unlink and return it, so they can be stacked
// before a FileMover gets the result. Tests then compare the outcome or the thrown code with what
// is on the disk. An identity taken before the call tells a moved file from a copied one, and full
// folder listings reveal temporary names left behind.
QByteArray contents(const QString &path)
{
    QFile file(path);
    // A file that can't be opened gives a marker text, so it is not mistaken for an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool exists(const QString &path)
{
    struct stat status = {};
    // lstat looks at the entry itself, so a link that leads nowhere still counts as there.
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

// Every entry of a folder, hidden ones included, sorted.
QStringList entries(const QString &folder)
{
    // QDir::System keeps links to nowhere in the list; without it the dangling link of a test
    // below would be missing.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

FileUrl url(const QString &path)
{
    return FileUrl::fromPath(path);
}

// The error a call throws, or an empty code when it throws nothing.
template <typename Call> std::error_code failureOf(Call &&call)
{
    // Only std::system_error is caught; an exception of another kind goes on and fails the test.
    try {
        call();
    } catch (const std::system_error &error) {
        return error.code();
    }
    // An empty code equals none of the expected errors, so a call that succeeds where it should
    // fail is noticed.
    return {};
}

// Fails every rename, whatever its names and flags, so a file has to reach its new name without
// this call. EINVAL is what Linux answers when a file system doesn't know a rename flag, ENOSYS
// when the kernel lacks the call.
FileSystemCalls refusingTheFlag(int error = EINVAL)
{
    FileSystemCalls calls = FileSystemCalls::systemCalls();
    calls.rename = test::atFolders([error](const char *, const char *, unsigned) {
        errno = error;
        return -1;
    });
    return calls;
}

// The real calls, with every rename's two names written down.
FileSystemCalls loggingRenames(FileSystemCalls calls, std::shared_ptr<QStringList> log)
{
    calls.rename =
        test::atFolders([real = test::byPaths(calls.rename), log](const char *from, const char *to, unsigned flags) {
            // Written down before the real call, so refused renames are in the log too. Only the
            // last part of each path is kept. The log is shared because the mover holds its own
            // copy of the calls while the test reads the list.
            log->append(QFile::decodeName(from).section(u'/', -1) + u" > "_s + QFile::decodeName(to).section(u'/', -1));
            return real(from, to, flags);
        });
    return calls;
}

// Renames as on a file system that ignores letter case: a name that differs from an existing one only in case is
// taken by that file.
FileSystemCalls caseBlind(FileSystemCalls calls = FileSystemCalls::systemCalls())
{
    calls.rename =
        test::atFolders([real = test::byPaths(calls.rename)](const char *from, const char *to, unsigned flags) {
            const QString source = QFile::decodeName(from);
            const QString target = QFile::decodeName(to);
            // The refusal rests on the two names alone, not on what is on the disk, since the
            // folder under test may well tell case apart. Identical names and all others go to the
            // wrapped rename.
            if (source != target && source.compare(target, Qt::CaseInsensitive) == 0) {
                errno = EEXIST;
                return -1;
            }
            return real(from, to, flags);
        });
    return calls;
}

// Real calls except that unlinking `path` fails with `error`.
FileSystemCalls failingUnlinkOf(const QString &path, int error, FileSystemCalls calls = FileSystemCalls::systemCalls())
{
    calls.unlink = test::atFolders(
        [real = test::byPaths(calls.unlink), target = QFile::encodeName(path), error](const char *victim) {
            // Only this one path is refused. Other unlinks still work, so a mover can remove a new
            // name or a temporary copy while the old name is stuck.
            if (target == victim) {
                errno = error;
                return -1;
            }
            return real(victim);
        });
    return calls;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Within one drive

TEST(FileMover, MovesAndRenamesWithinADrive)
{
    struct Case
    {
        const char *what;
        QString from;
        QString to;
        // When set, every rename is refused with EINVAL, and the move has to manage without it. No
        // folder is in such a case; a later test covers that.
        bool refuseFlag;
    };
    const QList<Case> cases{
        {"rename in place", u"in/scan.pdf"_s, u"in/Bill 2024.pdf"_s, false},
        {"into another folder", u"in/scan.pdf"_s, u"Bills/2024/Bill.pdf"_s, false},
        {"a folder", u"in/Trip"_s, u"Photos/Trip"_s, false},
        {"rename, flag refused", u"in/scan.pdf"_s, u"in/Bill.pdf"_s, true},
        {"into another folder, flag refused", u"in/scan.pdf"_s, u"Bills/Bill.pdf"_s, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const TempFolder root;
        // A source without the .pdf ending is made as a folder, by writing one file inside it.
        const bool isFolder = !c.from.endsWith(u".pdf"_s);
        const QString from =
            isFolder ? QFileInfo(root.write(c.from + u"/inside.txt"_s, "x")).path() : root.write(c.from, "bill");
        const QString to = root.filePath(c.to);
        QDir().mkpath(QFileInfo(to).path());
        // Taken before the move, because afterwards the old path no longer leads to the file.
        const auto before = FileIdentity::of(url(from));
        ASSERT_TRUE(before);

        const FileMover mover(c.refuseFlag ? refusingTheFlag() : FileSystemCalls::systemCalls());
        const MoveOutcome outcome = mover.move(url(from), url(to));

        EXPECT_FALSE(exists(from));
        EXPECT_EQ(contents(isFolder ? to + u"/inside.txt"_s : to), isFolder ? QByteArray("x") : QByteArray("bill"));
        EXPECT_FALSE(outcome.keptSource());
        EXPECT_EQ(outcome.identity, *FileIdentity::of(url(to)));
        // The same inode as before shows that the file itself went to the new name. A copy would
        // have the same contents but fail here, and that holds for the refused flag as well.
        EXPECT_TRUE(outcome.identity.sharesInode(*before));
    }
}

TEST(FileMover, TheSamePathIsLeftAlone)
{
    const TempFolder root;
    const QString file = root.write(u"a.pdf"_s, "a");
    const MoveOutcome outcome = FileMover().move(url(file), url(file));
    // Even when nothing has to be done, the caller gets the identity of the file as it is.
    EXPECT_EQ(outcome.identity, *FileIdentity::of(url(file)));
    EXPECT_EQ(entries(root.path()), QStringList{u"a.pdf"_s});
}

TEST(FileMover, AMissingSourceFailsWithNoSuchFile)
{
    const TempFolder root;
    const auto failure =
        failureOf([&] { (void)FileMover().move(url(root.filePath("gone.pdf")), url(root.filePath("b.pdf"))); });
    EXPECT_EQ(failure, std::errc::no_such_file_or_directory);
    EXPECT_TRUE(entries(root.path()).isEmpty());
}

TEST(FileMover, NeverReplacesATakenName)
{
    // Three kinds of taker, each tried with the flag accepted and refused, make six rounds. A
    // plain rename would replace the file or the link without a word.
    enum class Taker { file, emptyFolder, danglingLink };
    for (const bool refuseFlag : {false, true}) {
        for (const Taker taker : {Taker::file, Taker::emptyFolder, Taker::danglingLink}) {
            SCOPED_TRACE(testing::Message() << "flag refused " << refuseFlag << ", taker " << int(taker));
            const TempFolder root;
            const QString from = root.write(u"scan.pdf"_s, "mine");
            const QString to = root.filePath(u"Bill.pdf"_s);
            if (taker == Taker::file)
                root.write(u"Bill.pdf"_s, "theirs");
            else if (taker == Taker::emptyFolder)
                QDir().mkdir(to);
            else
                ASSERT_EQ(::symlink("nowhere", QFile::encodeName(to).constData()), 0);

            const FileMover mover(refuseFlag ? refusingTheFlag() : FileSystemCalls::systemCalls());
            // The answer is file_exists for all three takers, so a caller needs only this one code
            // to know that the name is taken.
            EXPECT_EQ(failureOf([&] { (void)mover.move(url(from), url(to)); }), std::errc::file_exists);

            EXPECT_EQ(contents(from), "mine");
            // Exactly these two names: a failed attempt may leave no third entry.
            EXPECT_EQ(entries(root.path()), (QStringList{u"Bill.pdf"_s, u"scan.pdf"_s}));
            if (taker == Taker::file) {
                EXPECT_EQ(contents(to), "theirs");
            }
            if (taker == Taker::danglingLink) {
                // The link leads nowhere, so a check that follows links would call the name free.
                // Qt gives the target as a full path, hence the comparison with a path in the
                // folder.
                EXPECT_EQ(QFileInfo(to).symLinkTarget(), root.filePath(u"nowhere"_s));
            }
        }
    }
}

TEST(FileMover, RefusedFlagNeverMovesAFolderWithoutIt)
{
    // A folder can't get a second name through a hard link, so there is no other way to move it
    // without the risk of replacing something. The refusal itself reaches the caller, with its own
    // error number.
    for (const int refusal : {EINVAL, ENOSYS}) {
        const TempFolder root;
        const QString from = QFileInfo(root.write(u"Trip/a.jpg"_s, "a")).path();
        const FileMover mover(refusingTheFlag(refusal));
        EXPECT_EQ(failureOf([&] { (void)mover.move(url(from), url(root.filePath("Photos"))); }).value(), refusal);
        EXPECT_EQ(entries(root.path()), QStringList{u"Trip"_s});
    }
}

TEST(FileMover, RefusedFlagTakesTheNewNameBackWhenTheOldCannotGo)
{
    const TempFolder root;
    const QString from = root.write(u"scan.pdf"_s, "mine");
    // Two failures stacked: rename is refused, and then the old name can't be unlinked. Unlinking
    // Bill.pdf still works, which lets the mover take back the name it had just made.
    const FileMover mover(failingUnlinkOf(from, EACCES, refusingTheFlag()));
    EXPECT_EQ(failureOf([&] { (void)mover.move(url(from), url(root.filePath("Bill.pdf"))); }),
              std::errc::permission_denied);
    // Without that step back, the one file would be left with two names after a move that reports
    // failure.
    EXPECT_EQ(entries(root.path()), QStringList{u"scan.pdf"_s});
    EXPECT_EQ(contents(from), "mine");
}

// ---------------------------------------------------------------------------------------------------------------
// Letter case

TEST(FileMover, RecognisesChangesOfLetterCaseOnly)
{
    // The same word in two normal forms: é as one character, or as e followed by a combining
    // accent. Both forms have to be brought together before case is compared; otherwise the pair
    // that differs in form and case would look like two unrelated names.
    const QString nfc = QString::fromUtf8("r\u00E9sum\u00E9.pdf");
    const QString nfdUpper = QString::fromUtf8("RE\u0301SUME\u0301.pdf");
    const QString nfd = QString::fromUtf8("re\u0301sume\u0301.pdf");
    struct Case
    {
        QString from;
        QString to;
        // True only when the folder is exactly the same and the names differ in case once their
        // form is set aside. Equal names are no change.
        bool caseOnly;
    };
    const QList<Case> cases{
        {u"/a/invoice.pdf"_s, u"/a/Invoice.pdf"_s, true},
        {u"/a/"_s + nfc, u"/a/"_s + nfdUpper, true},
        {u"/a/"_s + nfc, u"/a/"_s + nfd, false}, // the same name in another normal form
        {u"/a/invoice.pdf"_s, u"/a/invoice.pdf"_s, false},
        {u"/a/invoice.pdf"_s, u"/a/bill.pdf"_s, false},
        {u"/a/invoice.pdf"_s, u"/b/Invoice.pdf"_s, false},
        {u"/a/invoice.pdf"_s, u"/A/Invoice.pdf"_s, false}, // another folder on Linux
    };
    for (const Case &c : cases)
        EXPECT_EQ(FileMover::isCaseOnlyChange(url(c.from), url(c.to)), c.caseOnly)
            << c.from.toStdString() << " > " << c.to.toStdString();
}

TEST(FileMover, CaseOnlyRenameIsOnePlainRenameWhereCaseCounts)
{
    for (const bool refuseFlag : {false, true}) {
        SCOPED_TRACE(refuseFlag ? "flag refused" : "flag kept");
        const TempFolder root;
        const QString from = root.write(u"invoice.pdf"_s, "bill");
        const auto log = std::make_shared<QStringList>();
        // The log is the outer layer, so it sees a rename even when the inner one refuses it.
        const FileMover mover(loggingRenames(refuseFlag ? refusingTheFlag() : FileSystemCalls::systemCalls(), log));

        const MoveOutcome outcome = mover.move(url(from), url(root.filePath("Invoice.pdf")));

        EXPECT_EQ(entries(root.path()), QStringList{u"Invoice.pdf"_s});
        EXPECT_EQ(contents(root.filePath("Invoice.pdf")), "bill");
        EXPECT_EQ(outcome.identity, *FileIdentity::of(url(root.filePath("Invoice.pdf"))));
        // One entry in both rounds: where case counts, no temporary name is needed. With the flag
        // refused, the logged rename is the one that failed, and the file gets its name without
        // another.
        EXPECT_EQ(*log, QStringList{u"invoice.pdf > Invoice.pdf"_s});
    }
}

TEST(FileMover, CaseOnlyRenamePassesThroughATemporaryNameWhereCaseIsIgnored)
{
    const TempFolder root;
    const QString from = root.write(u"invoice.pdf"_s, "bill");
    const auto log = std::make_shared<QStringList>();
    // The log goes around the case-blind rename, not inside it, so that the refused first attempt
    // is counted as well.
    const FileMover mover(loggingRenames(caseBlind(), log));

    const MoveOutcome outcome = mover.move(url(from), url(root.filePath("Invoice.pdf")));

    EXPECT_EQ(entries(root.path()), QStringList{u"Invoice.pdf"_s});
    EXPECT_EQ(contents(root.filePath("Invoice.pdf")), "bill");
    EXPECT_EQ(outcome.identity, *FileIdentity::of(url(root.filePath("Invoice.pdf"))));
    // Three steps: the direct rename, refused with EEXIST; the move to a temporary name; and the
    // move from there to the new name. The temporary name differs in more than case, so neither of
    // its steps is refused.
    ASSERT_EQ(log->size(), 3);
    EXPECT_TRUE(log->at(1).startsWith(u"invoice.pdf > .pellam-"_s));
    EXPECT_TRUE(log->at(2).endsWith(u" > Invoice.pdf"_s));
}

TEST(FileMover, CaseOnlyRenameComesBackWhenTheNewNameFails)
{
    // Another file holding the new name, and a failing second step: either way the file ends under its old name.
    for (const bool otherFile : {true, false}) {
        SCOPED_TRACE(otherFile ? "another file has the new name" : "second step fails");
        const TempFolder root;
        const QString from = root.write(u"invoice.pdf"_s, "mine");
        if (otherFile)
            root.write(u"Invoice.pdf"_s, "theirs");
        // In the first round a real second file holds the name and the real calls refuse it. In
        // the second the name is free on the disk and only the wrapped calls make trouble.
        FileSystemCalls calls = otherFile ? FileSystemCalls::systemCalls() : caseBlind();
        if (!otherFile) {
            calls.rename =
                test::atFolders([real = test::byPaths(calls.rename)](const char *from, const char *to, unsigned flags) {
                    // Only the step from the temporary name to the new one fails. The comparison
                    // minds case, so the way back to invoice.pdf stays open.
                    if (QByteArray(to).endsWith("/Invoice.pdf") && QByteArray(from).contains("/.pellam-")) {
                        errno = EIO;
                        return -1;
                    }
                    return real(from, to, flags);
                });
        }
        const auto failure =
            failureOf([&] { (void)FileMover(calls).move(url(from), url(root.filePath("Invoice.pdf"))); });

        // The caller hears why the new name failed, although the way back went well.
        EXPECT_EQ(failure, otherFile ? std::errc::file_exists : std::errc::io_error);
        EXPECT_EQ(contents(from), "mine");
        // The capital letter sorts first, because QDir::Name minds case unless told otherwise.
        const QStringList expected =
            otherFile ? QStringList{u"Invoice.pdf"_s, u"invoice.pdf"_s} : QStringList{u"invoice.pdf"_s};
        EXPECT_EQ(entries(root.path()), expected);
        if (otherFile) {
            EXPECT_EQ(contents(root.filePath("Invoice.pdf")), "theirs");
        }
    }
}

TEST(FileMover, CaseOnlyRenameThatCannotComeBackSaysWhereTheFileIs)
{
    const TempFolder root;
    const QString from = root.write(u"invoice.pdf"_s, "mine");
    FileSystemCalls calls = caseBlind();
    calls.rename =
        test::atFolders([real = test::byPaths(calls.rename)](const char *from, const char *to, unsigned flags) {
            // Every rename away from a temporary name fails, so both the second step and the way
            // back are closed. The first step, into the temporary name, still works and leaves the
            // file there.
            if (QFile::decodeName(from).section(u'/', -1).startsWith(u".pellam-"_s)) {
                errno = EIO;
                return -1;
            }
            return real(from, to, flags);
        });
    try {
        (void)FileMover(calls).move(url(from), url(root.filePath("Invoice.pdf")));
        FAIL() << "the move should fail";
    } catch (const std::system_error &error) {
        const QStringList left = entries(root.path());
        // The file still exists, under a name its user has never seen. That is why the error text
        // has to carry this name.
        ASSERT_EQ(left.size(), 1);
        EXPECT_TRUE(left[0].startsWith(u".pellam-"_s));
        EXPECT_EQ(error.code(), std::errc::io_error);
        EXPECT_TRUE(QString::fromStdString(error.what()).contains(left[0]));
        EXPECT_FALSE(QString::fromStdString(error.what()).contains(root.path())) << "names, not paths";
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Across drives

class CrossDrive : public testing::Test
{
protected:
    // Makes the second folder and compares device numbers. When both folders are on one device, or
    // either can't be examined, the test is skipped: a move would be a plain rename there and show
    // nothing about copying.
    void SetUp() override
    {
        there = std::make_unique<QTemporaryDir>(u"/dev/shm/quillory-test-XXXXXX"_s);
        const auto a = FileIdentity::of(url(here.path()));
        const auto b = there->isValid() ? FileIdentity::of(url(there->path())) : std::nullopt;
        if (!a || !b || a->device == b->device)
            GTEST_SKIP() << "needs two file systems: " << here.path().toStdString()
                         << " and /dev/shm are not on different devices here";
    }

    QString destination(const QString &name) const { return there->filePath(name); }
    // Nothing but `expected` in the destination folder: no copy left under a temporary name.
    void expectDestinationHolds(const QStringList &expected) const { EXPECT_EQ(entries(there->path()), expected); }

    TempFolder here;
    // Made anew in SetUp for each test and removed with its contents at the end, so no test sees
    // another's files.
    std::unique_ptr<QTemporaryDir> there;
};

TEST_F(CrossDrive, MovesDataModeTimesAndAttributes)
{
    QByteArray data(3 * 1024 * 1024 + 17, Qt::Uninitialized); // more than one chunk of the copy
    // A pattern that repeats every 251 bytes: position 0 gives 0, position 1 gives 7919 % 251 =
    // 138. As 251 is an odd prime, neighbouring blocks of a power of two in size never look alike,
    // and a block lost or written twice shows.
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = char(i * 7919 % 251);
    for (const bool refuseFlag : {false, true}) {
        SCOPED_TRACE(refuseFlag ? "flag refused" : "flag kept");
        // Written again in each round, as the round before moved the file away.
        const QString from = here.write(u"scan.pdf"_s, data);
        ::chmod(QFile::encodeName(from).constData(), 0640);
        // The access time comes first, the modification time second. The nanoseconds in the second
        // would be lost by a copy that keeps whole seconds only.
        const struct timespec times[2] = {{1'000'000'000, 5}, {981'173'106, 123'456'789}};
        ::utimensat(AT_FDCWD, QFile::encodeName(from).constData(), times, AT_SYMLINK_NOFOLLOW);
        // False where this file system takes no user attributes; the check of the tags is then
        // left out.
        const bool tagged = xattr::set(url(from), "user.xdg.tags", "Bills,2024");
        const auto before = *FileIdentity::of(url(from));

        const FileMover mover(refuseFlag ? refusingTheFlag() : FileSystemCalls::systemCalls());
        const QString to = destination(u"Bill.pdf"_s);
        const MoveOutcome outcome = mover.move(url(from), url(to));

        EXPECT_FALSE(outcome.keptSource());
        EXPECT_FALSE(exists(from));
        expectDestinationHolds({u"Bill.pdf"_s});
        EXPECT_EQ(contents(to), data);
        const auto after = *FileIdentity::of(url(to));
        EXPECT_EQ(outcome.identity, after);
        EXPECT_EQ(after.modified, before.modified);
        // The opposite of a move within a drive: the file at the new place has to be another one.
        EXPECT_FALSE(after.sharesInode(before));
        struct stat status = {};
        ASSERT_EQ(::stat(QFile::encodeName(to).constData(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0640u);
        // The destination may refuse user attributes as well. A second attribute is tried first,
        // so that missing tags count as a failure only where they could have been stored.
        if (tagged && xattr::set(url(to), "user.quillory.probe", "1")) {
            EXPECT_EQ(xattr::get(url(to), "user.xdg.tags"), QByteArray("Bills,2024"));
        }
        // Frees the name for the second round, which would otherwise fail with file_exists.
        QFile::remove(to);
    }
}

TEST_F(CrossDrive, ATakenNameLeavesNoCopyBehind)
{
    const QString from = here.write(u"scan.pdf"_s, "mine");
    const QString to = destination(u"Bill.pdf"_s);
    QFile taken(to);
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly) && taken.write("theirs") == 6);
    taken.close();

    EXPECT_EQ(failureOf([&] { (void)FileMover().move(url(from), url(to)); }), std::errc::file_exists);
    EXPECT_EQ(contents(from), "mine");
    EXPECT_EQ(contents(to), "theirs");
    // Bill.pdf alone: a copy made before the name turned out to be taken must be gone again.
    expectDestinationHolds({u"Bill.pdf"_s});
}

TEST_F(CrossDrive, ASourceThatCannotBeRemovedIsReportedAsKept)
{
    const QString from = here.write(u"scan.pdf"_s, "mine");
    const QString to = destination(u"Bill.pdf"_s);

    // The copy is complete when removing the original fails. The move therefore returns an outcome
    // with the reason in sourceKept and does not throw, and both files stay.
    const MoveOutcome outcome = FileMover(failingUnlinkOf(from, EACCES)).move(url(from), url(to));

    EXPECT_TRUE(outcome.keptSource());
    EXPECT_EQ(outcome.sourceKept, std::errc::permission_denied);
    EXPECT_EQ(outcome.identity, *FileIdentity::of(url(to)));
    EXPECT_EQ(contents(from), "mine");
    EXPECT_EQ(contents(to), "mine");
    expectDestinationHolds({u"Bill.pdf"_s});
}

// Appends to a file, as another program still writing to it would.
void append(const QString &path, const QByteArray &data)
{
    QFile file(path);
    if (file.open(QIODevice::Append))
        file.write(data);
}

TEST_F(CrossDrive, AFailedCopyLeavesNothingBehind)
{
    const QString from = here.filePath(u"scan.pdf"_s);
    struct Case
    {
        const char *what;
        // Stands in for ::write and has to keep its contract: the number of bytes written, or -1
        // with errno set.
        std::function<ssize_t(int, const void *, size_t)> write;
        std::error_code expected;
        QByteArray sourceAfter;
    };
    const QList<Case> cases{
        {"a byte changes on the way",
         [](int fd, const void *data, size_t size) {
             QByteArray changed(static_cast<const char *>(data), qsizetype(size));
             // Turns the m of "mine" into M. The full size is still reported, so the write looks
             // like a success, and only comparing the data can reveal the change.
             changed[0] = char(changed[0] ^ 0x20);
             return ::write(fd, changed.constData(), size);
         },
         MoveError::copyDiffers, "mine"},
        {"the original changes while it is copied",
         [from, changed = std::make_shared<bool>(false)](int fd, const void *data, size_t size) {
             // The append happens at the first write only. The flag is shared, because a
             // std::function may be copied and each copy would otherwise start anew and append
             // again.
             if (!std::exchange(*changed, true))
                 append(from, "!");
             return ::write(fd, data, size);
         },
         MoveError::copyDiffers, "mine!"},
        {"the drive is full",
         [](int, const void *, size_t) -> ssize_t {
             errno = ENOSPC;
             return -1;
         },
         std::make_error_code(std::errc::no_space_on_device), "mine"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the four bytes back for each case, since the one before may have left "mine!"
        // behind.
        here.write(u"scan.pdf"_s, "mine");
        FileSystemCalls calls = FileSystemCalls::systemCalls();
        calls.write = c.write;
        EXPECT_EQ(failureOf([&] { (void)FileMover(calls).move(url(from), url(destination("Bill.pdf"))); }), c.expected);
        // The original keeps its contents in every case, including the "!" that came from outside.
        EXPECT_EQ(contents(from), c.sourceAfter);
        expectDestinationHolds({});
    }
}

TEST_F(CrossDrive, AnOriginalChangedAfterItsCopyIsLeftAlone)
{
    for (const bool copyRemovable : {true, false}) {
        SCOPED_TRACE(copyRemovable ? "the copy is taken back" : "the copy can't be taken back");
        const QString from = here.write(u"scan.pdf"_s, "mine");
        const QString to = destination(u"Bill.pdf"_s);
        // In the second round the finished copy can't be unlinked, so the mover has no way to undo
        // its work.
        FileSystemCalls calls = copyRemovable ? FileSystemCalls::systemCalls() : failingUnlinkOf(to, EBUSY);
        calls.rename = test::atFolders(
            [real = test::byPaths(calls.rename), from](const char *temporary, const char *target, unsigned flags) {
                // The rename from the temporary name to the final one is the moment to interfere:
                // the copy is already written, while the original has not been removed. The
                // original grows just before the real rename runs.
                if (QFile::decodeName(temporary).contains(u"/.quillory-copy-"_s))
                    append(from, "!");
                return real(temporary, target, flags);
            });
        const FileMover mover(calls);

        // Same change, two endings. If the copy can be removed, the move throws and the
        // destination is empty. If not, it returns an outcome whose sourceKept says copyDiffers,
        // so the caller learns that both files exist.
        if (copyRemovable) {
            EXPECT_EQ(failureOf([&] { (void)mover.move(url(from), url(to)); }), MoveError::copyDiffers);
            expectDestinationHolds({});
        } else {
            const MoveOutcome outcome = mover.move(url(from), url(to));
            EXPECT_EQ(outcome.sourceKept, MoveError::copyDiffers);
            EXPECT_EQ(contents(to), "mine");
            QFile::remove(to);
        }
        // What was appended survives either way; unlinking the original here would have lost it.
        EXPECT_EQ(contents(from), "mine!");
    }
}

TEST_F(CrossDrive, OnlyPlainFilesCrossDrives)
{
    const QString folder = QFileInfo(here.write(u"Trip/a.jpg"_s, "a")).path();
    const QString link = here.filePath(u"link.pdf"_s);
    ASSERT_EQ(::symlink("Trip/a.jpg", QFile::encodeName(link).constData()), 0);
    // Both must be refused before anything is made at the destination. The link leads to a plain
    // file, so this also shows that it isn't followed.
    for (const QString &from : {folder, link}) {
        SCOPED_TRACE(from.toStdString());
        EXPECT_EQ(failureOf([&] { (void)FileMover().move(url(from), url(destination("moved"))); }),
                  MoveError::notAFile);
        EXPECT_TRUE(exists(from));
        expectDestinationHolds({});
    }
    EXPECT_FALSE(FileMover::onSameDrive(url(here.path()), url(there->path())));
    // A folder below the first one is on the same device, so the comparison doesn't need equal
    // paths.
    EXPECT_TRUE(FileMover::onSameDrive(url(here.path()), url(folder)));
}

// ---------------------------------------------------------------------------------------------------------------
// Copies for a source that stays

namespace {

// The copy functions take an opened folder and a name within it instead of a path, and this makes
// one from the other.
HeldPlace heldPlace(const QString &folder, const QString &name)
{
    return HeldPlace{HeldFolder::open(FileUrl::fromPath(folder)), name};
}

// The folders to copy into: beside the source, and on another file system when this machine has one.
QStringList destinations(const TempFolder &here, const QTemporaryDir &shm)
{
    QDir(here.path()).mkpath(u"copies"_s);
    // This folder is always in the list, so unlike the CrossDrive tests the copy test also runs on
    // a machine with a single file system.
    QStringList folders{here.filePath(u"copies"_s)};
    const auto a = FileIdentity::of(FileUrl::fromPath(here.path()));
    const auto b = shm.isValid() ? FileIdentity::of(FileUrl::fromPath(shm.path())) : std::nullopt;
    if (a && b && a->device != b->device)
        folders.append(shm.path());
    return folders;
}

} // namespace

TEST(UnflushedCopy, KeepsDataModeTimesAndAttributesAndLeavesTheSource)
{
    const TempFolder here;
    const QTemporaryDir shm(u"/dev/shm/quillory-test-XXXXXX"_s);
    QByteArray data(3 * 1024 * 1024 + 17, Qt::Uninitialized); // more than one piece of a copy through memory
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = char(i * 7919 % 251);
    const QString from = here.write(u"card/IMG_0001.JPG"_s, data);
    ::chmod(QFile::encodeName(from).constData(), 06640);
    const struct timespec times[2] = {{1'000'000'000, 5}, {981'173'106, 123'456'789}};
    ::utimensat(AT_FDCWD, QFile::encodeName(from).constData(), times, AT_SYMLINK_NOFOLLOW);
    const bool tagged = xattr::set(FileUrl::fromPath(from), "user.xdg.tags", "Trip");
    // Taken after the mode, times and tags are set, so that later comparisons show only what
    // copying changed.
    const auto before = *FileIdentity::of(FileUrl::fromPath(from));

    for (const QString &folder : destinations(here, shm)) {
        SCOPED_TRACE(folder.toStdString());
        const HeldPlace target = heldPlace(folder, u"IMG_0001.JPG"_s);
        // Made for the target folder before the copy starts; flush() follows the copy and must
        // return 0. The copy doesn't wait for the disk itself, so a caller can copy many files and
        // flush once.
        const FileSystemWrites writes(target.folder);
        const CopiedFile copied = copyUnflushed(heldPlace(here.filePath(u"card"_s), u"IMG_0001.JPG"_s), target,
                                                FileSystemCalls::systemCalls());
        EXPECT_EQ(writes.flush(), 0);

        const QString to = folder + u"/IMG_0001.JPG"_s;
        EXPECT_EQ(contents(to), data);
        EXPECT_EQ(copied.original, before);
        // Both identities come back with the copy. They must match the disk, since a caller can
        // compare against them later without looking again.
        EXPECT_EQ(copied.copy, *FileIdentity::of(FileUrl::fromPath(to)));
        EXPECT_EQ(copied.copy.modified, before.modified);
        struct stat status = {};
        ASSERT_EQ(::stat(QFile::encodeName(to).constData(), &status), 0);
        // The source has mode 06640. The mask 07777 keeps the special bits in view, so a copy that
        // kept them would fail.
        EXPECT_EQ(status.st_mode & 07777, 0640u) << "no set-user-ID or set-group-ID on a copy";
        if (tagged && xattr::set(FileUrl::fromPath(to), "user.quillory.probe", "1"))
            EXPECT_EQ(xattr::get(FileUrl::fromPath(to), "user.xdg.tags"), QByteArray("Trip"));
        EXPECT_EQ(*FileIdentity::of(FileUrl::fromPath(from)), before) << "the source is only read";
    }
}

TEST(UnflushedCopy, NeverReplacesAndCopiesOnlyPlainFiles)
{
    const TempFolder here;
    const QString from = here.write(u"card/IMG_0001.JPG"_s, "new photo");
    const QString taken = here.write(u"copies/IMG_0001.JPG"_s, "older photo");
    ASSERT_EQ(::symlink("IMG_0001.JPG", QFile::encodeName(here.filePath(u"card/link.JPG"_s)).constData()), 0);
    const HeldPlace card = heldPlace(here.filePath(u"card"_s), u"IMG_0001.JPG"_s);

    EXPECT_EQ(failureOf([&] {
                  // The name is already taken in the target folder, and the older photo has to
                  // win.
                  copyUnflushed(card, heldPlace(here.filePath(u"copies"_s), u"IMG_0001.JPG"_s),
                                FileSystemCalls::systemCalls());
              }),
              std::errc::file_exists);
    EXPECT_EQ(contents(taken), "older photo");

    for (const QString &name : {u"link.JPG"_s, u"DCIM"_s}) {
        SCOPED_TRACE(name.toStdString());
        QDir(here.filePath(u"card"_s)).mkpath(u"DCIM"_s);
        EXPECT_EQ(failureOf([&] {
                      copyUnflushed(heldPlace(here.filePath(u"card"_s), name),
                                    heldPlace(here.filePath(u"copies"_s), name), FileSystemCalls::systemCalls());
                  }),
                  MoveError::notAFile);
        // The copies folder has an IMG_0001.JPG too, so even a link copied as a link would lead
        // somewhere and be noticed.
        EXPECT_FALSE(QFileInfo::exists(here.filePath(u"copies/"_s + name))) << "nothing left behind";
    }
    EXPECT_EQ(contents(from), "new photo");
}

// ---------------------------------------------------------------------------------------------------------------
// Identity and free names

TEST(FileIdentity, FollowsTheFileNotTheName)
{
    const TempFolder root;
    EXPECT_FALSE(FileIdentity::of(url(root.filePath("gone.pdf"))));

    const QString first = root.write(u"a.pdf"_s, "one");
    const FileIdentity recorded = *FileIdentity::of(url(first));
    const QString second = root.filePath(u"b.pdf"_s);
    // A plain rename changes the name only, so the recorded identity must fit the new path and no
    // longer the old one.
    ASSERT_EQ(::rename(QFile::encodeName(first).constData(), QFile::encodeName(second).constData()), 0);
    EXPECT_EQ(*FileIdentity::of(url(second)), recorded);
    EXPECT_TRUE(recorded.isAt(url(second)));
    EXPECT_FALSE(recorded.isAt(url(first)));

    root.write(u"a.pdf"_s, "one"); // the same name and size, another file
    // The first file still exists as b.pdf and keeps its inode number, so the new file can't have
    // been given the same one.
    EXPECT_FALSE(recorded.isAt(url(first)));

    // UTIME_OMIT leaves the access time as it is; only the modification time moves.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {1'000'000, 0}};
    ::utimensat(AT_FDCWD, QFile::encodeName(second).constData(), times, 0);
    const FileIdentity touched = *FileIdentity::of(url(second));
    // Three degrees of sameness: == also wants the same modification time, isSameFile allows that
    // to differ but not the size, and sharesInode allows both to differ. The file is first touched
    // and then made longer to show each step.
    EXPECT_TRUE(touched.isSameFile(recorded));
    EXPECT_NE(touched, recorded);

    QFile grown(second);
    ASSERT_TRUE(grown.open(QIODevice::Append));
    grown.write("more");
    grown.close();
    const FileIdentity longer = *FileIdentity::of(url(second));
    EXPECT_TRUE(longer.sharesInode(recorded));
    EXPECT_FALSE(longer.isSameFile(recorded));
    // isAt refuses the longer file although the inode is the same, so growth alone is enough to
    // lose a recorded file.
    EXPECT_FALSE(recorded.isAt(url(second)));
}

TEST(FileIdentity, FollowsALinkOnlyWhenAsked)
{
    const TempFolder root;
    const QString target = root.write(u"bill.pdf"_s, "bill");
    const QString link = root.filePath(u"link.pdf"_s);
    ASSERT_TRUE(QFile::link(target, link));

    const FileIdentity file = *FileIdentity::of(url(target));
    // Followed, the link gives the identity of its target; by default it gives its own, which has
    // another inode.
    EXPECT_EQ(FileIdentity::of(url(link), Links::follow), file);
    const auto itself = FileIdentity::of(url(link));
    ASSERT_TRUE(itself);
    EXPECT_FALSE(itself->sharesInode(file));
}

TEST(FileIdentity, LogsOnlyFailuresOtherThanAbsence)
{
    const TempFolder root;
    const QString file = root.write(u"bill.pdf"_s, "bill");
    const QString loop = root.filePath(u"loop"_s);
    // A link to itself can be examined but not followed: following it ends in an error, not in
    // absence.
    ASSERT_EQ(::symlink("loop", QFile::encodeName(loop).constData()), 0);
    struct Case
    {
        const char *what;
        QString path;
        Links links;
        // An absent file is an ordinary answer and stays out of the log. A name of 300 characters
        // is over the usual limit of 255 and the loop can't be resolved; both are real failures
        // and give one line that names the path.
        bool logged;
    };
    const QList<Case> cases{
        {"nothing there", root.filePath(u"gone.pdf"_s), Links::dontFollow, false},
        {"a file taken for a folder", file + u"/inside.pdf"_s, Links::dontFollow, false},
        {"a name longer than any file system takes", root.filePath(QString(300, u'n')), Links::dontFollow, true},
        {"a link to itself, followed", loop, Links::follow, true},
    };
    for (const Case &c : cases) {
        // A new capture for each case, so the count holds only this case's lines.
        test::LogCapture log;
        EXPECT_FALSE(FileIdentity::of(url(c.path), c.links)) << c.what;
        const QStringList lines = log.messages("pellam.platform");
        EXPECT_EQ(lines.size(), c.logged ? 1 : 0) << c.what;
        if (c.logged && !lines.isEmpty())
            EXPECT_TRUE(lines.first().contains(c.path)) << c.what;
    }
    EXPECT_TRUE(FileIdentity::of(url(loop))) << "the link itself is there";
}

TEST(FileMover, FreeNames)
{
    const TempFolder root;
    const QString moving = root.write(u"invoice.pdf"_s, "mine");
    const QString other = root.write(u"Bill.pdf"_s, "theirs");
    const QString hardLink = root.filePath(u"second name.pdf"_s);
    // A second name for the same inode, not a copy.
    ASSERT_EQ(::link(QFile::encodeName(moving).constData(), QFile::encodeName(hardLink).constData()), 0);
    const QString dangling = root.filePath(u"dangling.pdf"_s);
    ASSERT_EQ(::symlink("nowhere", QFile::encodeName(dangling).constData()), 0);

    struct Case
    {
        const char *what;
        QString candidate;
        // The file that is about to move. It is recognised by what it is and not by its name: its
        // hard link counts as free too, while BILL.pdf, which names nothing here, doesn't excuse
        // Bill.pdf.
        std::optional<FileUrl> ignoring;
        bool free;
    };
    const QList<Case> cases{
        {"nothing there", root.filePath(u"new.pdf"_s), url(moving), true},
        {"nothing there, in a folder not made yet", root.filePath(u"Bills/new.pdf"_s), {}, true},
        {"the moving file itself", moving, url(moving), true},
        {"another name of the moving file", hardLink, url(moving), true},
        {"another file", other, url(moving), false},
        {"another file, nothing ignored", other, {}, false},
        {"only the letter case differs from another file", root.filePath(u"bill.pdf"_s), url(moving), true},
        {"another file differing in case from the moving one", other, url(root.filePath(u"BILL.pdf"_s)), false},
        {"a dangling link", dangling, url(moving), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FileMover::isFree(url(c.candidate), c.ignoring), c.free) << c.what;
}

// ---------------------------------------------------------------------------------------------------------------
// Finding a file again

TEST(FileLocator, FindsAMovedFileByItsIdentity)
{
    const TempFolder watched;
    const TempFolder elsewhere;
    const QString to = watched.write(u"Bills/Bill.pdf"_s, "bill");
    const FileIdentity identity = *FileIdentity::of(url(to));
    // The folder without the file comes first, so the search has to go on after finding nothing
    // there.
    const QList<FileUrl> folders{url(elsewhere.path()), url(watched.path())};

    // Nothing has moved yet: the recorded place still holds the file and is the answer.
    EXPECT_EQ(FileLocator::whereIsNow(url(to), identity, folders), url(to));

    const QString moved = watched.filePath(u"Archive/2024/Paid bill.pdf"_s);
    QDir().mkpath(QFileInfo(moved).path());
    ASSERT_TRUE(QFile::rename(to, moved));
    // Folder and name have both changed; only the identity leads to the file.
    EXPECT_EQ(FileLocator::whereIsNow(url(to), identity, folders), url(moved));

    // Another file under the recorded name is not the file.
    watched.write(u"Bills/Bill.pdf"_s, "bill");
    EXPECT_EQ(FileLocator::whereIsNow(url(to), identity, folders), url(moved));

    ASSERT_TRUE(QFile::remove(moved));
    // Bills/Bill.pdf still exists with the same contents, but it is another file and must not be
    // offered instead.
    EXPECT_EQ(FileLocator::whereIsNow(url(moved), identity, folders), std::nullopt);

    // Without an identity only the recorded place counts.
    EXPECT_EQ(FileLocator::whereIsNow(url(to), std::nullopt, folders), url(to));
    EXPECT_EQ(FileLocator::whereIsNow(url(moved), std::nullopt, folders), std::nullopt);
}

TEST(FileLocator, RefusesAnUnrelatedFileWithTheSameInodeNumber)
{
    const TempFolder watched;
    const QString unrelated = watched.write(u"Photos/beach.jpg"_s, "a photo");
    // What a deleted file's record looks like once its inode number went to this photo: same number, other size.
    FileIdentity recorded = *FileIdentity::of(url(unrelated));
    // Device and inode still agree, and the size alone tells the two apart.
    recorded.size += 100;
    EXPECT_EQ(FileLocator::whereIsNow(url(watched.filePath("Bills/Bill.pdf")), recorded, {url(watched.path())}),
              std::nullopt);
    // Even with the photo at the recorded path itself, the other size rules it out.
    EXPECT_EQ(FileLocator::whereIsNow(url(unrelated), recorded, {url(watched.path())}), std::nullopt);
}

TEST(FileLocator, StaysWithinItsBounds)
{
    const TempFolder watched;
    // Three folders lie between the top and the file, which is why a depth of 3 reaches it and a
    // depth of 2 does not.
    const QString deep = watched.write(u"a/b/c/deep.pdf"_s, "deep");
    // With the folder a and the link below, the top holds 22 entries. A limit of 20 therefore runs
    // out before the file is reached, while 100 covers the whole tree of 25.
    for (int i = 0; i < 20; ++i)
        watched.write(u"filler %1.txt"_s.arg(i), "x");
    // A link back to the top is not followed, and a folder given twice is searched once.
    ASSERT_EQ(::symlink(".", QFile::encodeName(watched.filePath("loop")).constData()), 0);
    const FileIdentity identity = *FileIdentity::of(url(deep));
    const QList<FileUrl> folders{url(watched.path()), url(watched.path())};
    const FileUrl nowhere = url(watched.filePath(u"gone.pdf"_s));

    EXPECT_EQ(FileLocator::whereIsNow(nowhere, identity, folders, {.depth = 3, .entries = 100}), url(deep));
    EXPECT_EQ(FileLocator::whereIsNow(nowhere, identity, folders, {.depth = 2, .entries = 100}), std::nullopt);
    EXPECT_EQ(FileLocator::whereIsNow(nowhere, identity, folders, {.depth = 3, .entries = 20}), std::nullopt);
    // A folder that isn't there ends the search with no result instead of an error.
    EXPECT_EQ(FileLocator::find(identity, {url(watched.filePath("missing folder"))}), std::nullopt);
}
