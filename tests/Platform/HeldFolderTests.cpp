// Folders held open for moves: never reached through a link, and a move fails once its folder was replaced.
#include "Platform/FileMover.h"
#include "Platform/HeldFolder.h"
#include "Platform/MoveError.h"
#include "Platform/MoveFailure.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using pellam::test::TempFolder;

namespace {

FileUrl url(const QString &path)
{
    return FileUrl::fromPath(path);
}

// Turns a thrown std::system_error into its code so that a table can compare it. A call that
// succeeds gives an empty code, which equals none of the failures expected below; an exception of
// another type passes through and fails the test.
template <typename Call> std::error_code failureOf(Call &&call)
{
    try {
        (void)call();
    } catch (const std::system_error &error) {
        return error.code();
    }
    return {};
}

} // namespace

TEST(HeldFolder, IsNeverReachedThroughALinkOrAFile)
{
    const TempFolder root;
    root.write(u"real/inside/file.txt"_s, "x");
    QFile::link(root.filePath(u"real"_s), root.filePath(u"link"_s));
    // This link lies inside the real folder and leads to a folder inside it too: a link is refused
    // for being one, not for where it leads.
    QFile::link(root.filePath(u"real/inside"_s), root.filePath(u"real/linked"_s));
    const HeldFolder real = HeldFolder::open(url(root.filePath(u"real"_s)));
    struct Case
    {
        const char *what;
        // The calls are kept as functions so that each one runs inside failureOf, where its
        // exception is caught.
        std::function<HeldFolder()> open;
        std::error_code failure;
    };
    const QList<Case> cases{
        {"a link opened as the folder", [&] { return HeldFolder::open(url(root.filePath(u"link"_s))); },
         MoveError::folderIsLink},
        {"a link as a child", [&] { return real.child(u"linked"_s); }, MoveError::folderIsLink},
        {"a link on the way down", [&] { return real.descend(url(root.filePath(u"real/linked/deeper"_s))); },
         MoveError::folderIsLink},
        {"a link on the way down, making folders",
         [&] { return real.descend(url(root.filePath(u"real/linked/deeper"_s)), HeldFolder::Missing::make); },
         MoveError::folderIsLink},
        {"a file as a child", [&] { return real.descend(url(root.filePath(u"real/inside/file.txt"_s))); },
         std::make_error_code(std::errc::not_a_directory)},
        {"a missing child", [&] { return real.child(u"missing"_s); },
         std::make_error_code(std::errc::no_such_file_or_directory)},
        {"a name that leaves the folder", [&] { return real.child(u".."_s); },
         std::make_error_code(std::errc::invalid_argument)},
        {"a path as a name", [&] { return real.child(u"inside/more"_s, HeldFolder::Missing::make); },
         std::make_error_code(std::errc::invalid_argument)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(failureOf(c.open), c.failure) << c.what;
    // The link leads to real/inside, so a descent that followed it while making folders would have
    // left “deeper” there. The refusal has to come before anything is made.
    EXPECT_FALSE(QFileInfo::exists(root.filePath(u"real/inside/deeper"_s)));
    EXPECT_FALSE(QFileInfo::exists(root.filePath(u"real/inside/more"_s)));

    // Neither Bills nor 2024 exists yet: with Missing::make the descent creates each missing level
    // and returns the last one.
    const HeldFolder made = real.descend(url(root.filePath(u"real/Bills/2024"_s)), HeldFolder::Missing::make);
    EXPECT_EQ(made.url(), url(root.filePath(u"real/Bills/2024"_s)));
    EXPECT_TRUE(QFileInfo(root.filePath(u"real/Bills/2024"_s)).isDir());
    EXPECT_TRUE(made.isStillAt());
}

// A folder renamed away and replaced by a link or another folder: the move fails and names why, nothing moves.
TEST(HeldFolder, AMoveFailsOnceItsFolderWasReplaced)
{
    enum class Replacement { link, folder, nothing };
    for (const Replacement replacement : {Replacement::link, Replacement::folder, Replacement::nothing}) {
        // A new root for each round, as the renames below would collide with what the round before
        // left behind.
        const TempFolder root;
        root.write(u"Downloads/scan.pdf"_s, "paper");
        QDir().mkpath(root.filePath(u".ssh"_s));
        const QString downloads = root.filePath(u"Downloads"_s);
        // The folder has to be held before the rename: the test is about a path that stops leading
        // to the folder already open.
        const HeldFolder held = HeldFolder::open(url(downloads));
        ASSERT_TRUE(QDir().rename(downloads, root.filePath(u"Moved away"_s)));
        if (replacement == Replacement::link)
            QFile::link(root.filePath(u".ssh"_s), downloads);
        else if (replacement == Replacement::folder)
            QDir().mkpath(downloads);
        EXPECT_FALSE(held.isStillAt());

        // Source and target name the same held folder, so the failure is worded as a rename.
        try {
            (void)FileMover().move(HeldPlace{held, u"scan.pdf"_s}, HeldPlace{held, u"Bill.pdf"_s});
            ADD_FAILURE() << "moved in a replaced folder";
        } catch (const MoveFailure &failure) {
            // The code is the same for all three rounds, even where nothing stands at the old path
            // and a missing file might be expected.
            EXPECT_EQ(failure.code(), MoveError::folderReplaced);
            EXPECT_STREQ(failure.what(), "“scan.pdf” couldn't be renamed to “Bill.pdf”: its folder was moved or "
                                         "replaced while Quillory was at work.");
        }
        // The scan keeps its name in the folder that was renamed away: the move did not go on
        // through the folder still held open.
        EXPECT_TRUE(QFileInfo::exists(root.filePath(u"Moved away/scan.pdf"_s)));
        EXPECT_TRUE(QDir(root.filePath(u".ssh"_s)).isEmpty());
    }
}
