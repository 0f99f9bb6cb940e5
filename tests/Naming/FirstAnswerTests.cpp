// The engine's first answer: which files are read, the crash suspects, the user's rules and the time limits.
#include "Naming/Pellamer.h"
#include "Naming/SampleFiles.h"
#include "Reading/ContentCache.h"
#include "Reading/Pictures/WarmUp.h"
#include "Reading/ReadingGuard.h"
#include "Support/AsyncTest.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace pellam;

namespace {

// The proposal a task gives; test::await needs a value that can be made empty.
QCoro::Task<std::optional<Proposal>> optional(QCoro::Task<Proposal> task)
{
    co_return co_await task;
}

Proposal awaited(QCoro::Task<Proposal> task)
{
    return *test::await(optional(std::move(task)));
}

// With onlyUnclearNames on, a file whose name already says enough isn't renamed, which can spare
// its reading. Tests that need the reading regardless pass false. Apple Intelligence is off, so
// the answers don't depend on whether the machine has it.
PellamSettings settingsWith(bool renameFiles, bool sortIntoFolders, bool onlyUnclearNames = true)
{
    PellamSettings settings;
    settings.renameFiles = renameFiles;
    settings.sortIntoFolders = sortIntoFolders;
    settings.onlyUnclearNames = onlyUnclearNames;
    settings.useAppleIntelligence = false;
    return settings;
}

class FirstAnswers : public testing::Test
{
protected:
    // The content cache and the stopwatch switch belong to the whole process, so each test has to
    // set them itself. Without the switch nothing would be timed, and wasRead() would have no
    // labels to look for.
    void SetUp() override
    {
        // Text is recognised in this process; the reader tool is not built beside the tests.
        qputenv("QUILLORY_IN_PROCESS", "1");
        ContentCache::shared().use(std::nullopt);
        Stopwatch::on = true;
    }
    void TearDown() override
    {
        // The shared guard would otherwise carry one test's crash suspects into the next.
        ReadingGuard::setShared(nullptr);
        Stopwatch::on = false;
    }

    FileUrl write(const QString &name, const QByteArray &bytes) const
    {
        return FileUrl::fromPath(folder.write(name, bytes));
    }
    FileUrl watched() const { return FileUrl::fromPath(folder.path()); }
    // Whether the last answer read its file: every reading is timed under a label of its reader.
    bool wasRead() const { return reading.report().contains(u"read"_s); }

    // The stopwatch and the cache are cleared before each answer. Content left in the cache by an
    // earlier call could be used without a reading, and old timings would make wasRead() true for
    // a file that wasn't read. The context points at the fixture's stopwatch, which stays valid
    // because the task is awaited before returning.
    Proposal answer(const PellamSettings &settings, const FileUrl &file)
    {
        reading.reset();
        ContentCache::shared().use(std::nullopt);
        Pellamer::Context context;
        context.operation.stopwatch = &reading;
        return awaited(Pellamer(settings, Lessons()).firstAnswer(file, watched(), context));
    }

    test::TempFolder folder;
    Stopwatch reading;
};

} // namespace

TEST_F(FirstAnswers, FilesWhoseTypeSettlesThemAreNotRead)
{
    const FileUrl code = write(u"tool.py"_s, "print('hello')\n");
    const FileUrl package = write(u"tool.deb"_s, test::samples::installer());
    // Clear names are open to renaming here, so it is the file type alone that spares the reading.
    const PellamSettings settings = settingsWith(true, true, false);
    for (const FileUrl &file : {code, package}) {
        const Proposal proposal = answer(settings, file);
        EXPECT_FALSE(wasRead()) << file.fileName().toStdString();
        EXPECT_EQ(proposal.newName, file.fileName());
        EXPECT_EQ(proposal.source, Proposal::Source::unchanged);
        EXPECT_TRUE(proposal.sure);
        EXPECT_FALSE(proposal.sharpens);
        EXPECT_TRUE(proposal.why.isEmpty() && proposal.doubts.isEmpty());
        // Sorting needs no reading either: the category known from the type is enough to pick the
        // folder.
        EXPECT_EQ(proposal.destinationFolder, watched().appending(*settings.folderName(proposal.category)));
        // This second answer resets the stopwatch, so wasRead() has to be checked before it.
        EXPECT_FALSE(answer(settingsWith(true, false), file).destinationFolder);
    }
    EXPECT_EQ(answer(settings, code).category, FileCategory::code);
    EXPECT_EQ(answer(settings, package).category, FileCategory::installer);
}

TEST_F(FirstAnswers, WithNothingWantedNothingIsRead)
{
    // The content is an invoice, but with renaming and sorting both off it isn't looked at. The
    // category asserted below is therefore the general document.
    const FileUrl paper = write(u"scan 7.pdf"_s, test::samples::invoice());
    const Proposal proposal = answer(settingsWith(false, false), paper);
    EXPECT_FALSE(wasRead());
    EXPECT_EQ(proposal.newName, u"scan 7.pdf"_s);
    EXPECT_FALSE(proposal.destinationFolder);
    EXPECT_EQ(proposal.category, FileCategory::document);
    EXPECT_TRUE(proposal.sure);

    // A recording's folder doesn't depend on what it holds.
    const FileUrl recording = write(u"memo.wav"_s, test::samples::recording(0.5));
    const Proposal heard = answer(settingsWith(false, true), recording);
    EXPECT_FALSE(wasRead());
    EXPECT_EQ(heard.category, FileCategory::audio);
    EXPECT_TRUE(heard.destinationFolder.has_value());
}

// A file is read when a wanted result depends on its content. The clearly named invoice shows both
// sides: its name needs no work, but its folder depends on what kind of paper it is, so turning
// sorting on is what causes the reading.
TEST_F(FirstAnswers, WhatIsReadFollowsWhatIsWanted)
{
    test::samples::writeMovie(folder.filePath(u"clip.mov"_s));
    const FileUrl movie = FileUrl::fromPath(folder.filePath(u"clip.mov"_s));
    const FileUrl clear = write(u"Northwind invoice March 2024.pdf"_s, test::samples::invoice());
    const FileUrl screenshot = write(u"Screenshot 2024-05-03 at 10.22.11.png"_s, test::samples::screenshotPicture());
    struct Case
    {
        const char *what;
        FileUrl file;
        PellamSettings settings;
        bool read;
    };
    const Case cases[] = {
        {"a video's folder depends on its kind", movie, settingsWith(false, true), true},
        {"a video wanting neither name nor folder", movie, settingsWith(false, false), false},
        {"a clearly named paper when only its folder is wanted", clear, settingsWith(true, true), true},
        {"a clearly named paper when neither is wanted", clear, settingsWith(true, false), false},
        {"a screenshot is always named from what it shows", screenshot, settingsWith(true, false), true},
    };
    for (const Case &c : cases) {
        const Proposal proposal = answer(c.settings, c.file);
        EXPECT_EQ(wasRead(), c.read) << c.what;
        EXPECT_EQ(proposal.original(), c.file) << c.what;
    }
}

// A file suspected of having crashed an earlier reading gets the same proposal that waiting()
// gives, and is not opened.
TEST_F(FirstAnswers, ACrashSuspectWaitsUnread)
{
    const FileUrl paper = write(u"scan 9.pdf"_s, test::samples::invoice());
    const test::TempFolder support;
    ReadingGuard::setShared(std::make_shared<ReadingGuard>(FileUrl::fromPath(support.filePath(u"reading-now.log"_s)),
                                                           QSet<QString>{paper.path()}));
    PellamSettings settings = settingsWith(true, true, false);
    // The paper is an invoice, so this rule would apply once its content was known. An unset rule
    // in the proposal shows that the category was not found out.
    settings.rules = {
        Rule(u"Invoices to Bills"_s, {FileCategory::invoice}, {}, {}, {}, Rule::Action::move, u"Bills"_s)};
    const Proposal proposal = answer(settings, paper);
    EXPECT_FALSE(wasRead());
    EXPECT_EQ(proposal, Pellamer(settings, Lessons()).waiting(paper, watched()));
    EXPECT_FALSE(proposal.sure);
    EXPECT_FALSE(proposal.rule);
}

TEST_F(FirstAnswers, TheUsersRulesDecideLast)
{
    const FileUrl code = write(u"tool.py"_s, "print('hello')\n");
    PellamSettings settings = settingsWith(true, true);
    // The rule matches by extension, which works without a reading. Sorting is on and would give
    // the script a folder; leaveAlone takes that away.
    settings.rules = {Rule(u"Scripts stay"_s, {}, {}, {u"py"_s}, {}, Rule::Action::leaveAlone, {})};
    const Proposal proposal = answer(settings, code);
    EXPECT_EQ(proposal.rule, u"Scripts stay"_s);
    EXPECT_FALSE(proposal.destinationFolder);
}

TEST_F(FirstAnswers, TimeRunningOutGivesTheWaitingProposalOrNothing)
{
    const FileUrl paper = write(u"scan 4.pdf"_s, test::samples::invoice());
    const Pellamer engine(settingsWith(true, true, false), Lessons());

    // The file waits for its reading, unrenamed, and a closer look reads it again.
    Proposal awaiting = engine.waiting(paper, watched());
    awaiting.reading = Proposal::Reading::waiting;
    awaiting.doubts = {u"Waiting for its reading"_s};
    awaiting.sharpens = true;
    // With no time at all, firstAnswer still returns a proposal, whereas proposal() returns
    // nothing. Callers of the latter have to handle the empty result.
    EXPECT_EQ(awaited(engine.firstAnswer(paper, watched(), 0.0)), awaiting);
    EXPECT_FALSE(test::await(engine.proposal(paper, watched(), 0.0)));

    // Emptied so that the untimed answer comes from a reading of its own and not from something
    // the timed calls left behind.
    ContentCache::shared().use(std::nullopt);
    const Proposal untimed = awaited(engine.firstAnswer(paper, watched()));
    EXPECT_EQ(awaited(engine.firstAnswer(paper, watched(), 60.0)), untimed);
    EXPECT_EQ(test::await(engine.proposal(paper, watched(), 60.0)), untimed);
    // Makes the comparisons above mean something: had both calls merely given the waiting
    // proposal, they would have been equal too.
    EXPECT_NE(untimed, engine.waiting(paper, watched()));
}

TEST_F(FirstAnswers, TheCallerCancellingEndsTheTimedWorkEarly)
{
    const FileUrl paper = write(u"scan 5.pdf"_s, test::samples::invoice());
    const Pellamer engine(settingsWith(true, true, false), Lessons());
    Pellamer::Context context;
    // Cancelled before the work begins, so the outcome doesn't depend on how fast the machine
    // reads.
    context.operation.cancel.cancel();
    // A cancelled reading keeps nothing in the cache, and the answer still comes.
    const Proposal proposal = awaited(engine.firstAnswer(paper, watched(), 60.0, context));
    EXPECT_EQ(proposal.original(), paper);
    // Looking in the cache is how a kept reading shows; a half-finished one stored here would be
    // served to later answers.
    EXPECT_FALSE(test::await(ContentCache::shared().content(paper)));
}

// Last in this program: nothing before it warms the words lane up.
TEST_F(FirstAnswers, TextRecognitionDoesNotWaitForItsWarmUp)
{
    const FileUrl screenshot = write(u"Screenshot 2024-05-03 at 10.22.11.png"_s, test::samples::screenshotPicture());
    const Pellamer engine(settingsWith(true, true), Lessons());
    // The lane has never answered: the first answer reads no words rather than wait, and so keeps no reading. It is
    // not named from nothing: it waits for its reading.
    const Proposal first = awaited(engine.firstAnswer(screenshot, watched()));
    EXPECT_FALSE(test::await(ContentCache::shared().content(screenshot)));
    EXPECT_EQ(first.reading, Proposal::Reading::waiting);
    EXPECT_EQ(first.newName, screenshot.fileName());
    EXPECT_TRUE(first.sharpens);

    // Once the lane answers, the reading is tried again and the words come.
    test::await(PictureReading::warmUp());
    // Starts from the waiting proposal and must end in the inTime state, which shows that a file
    // put off once isn't stuck there.
    const Proposal again = awaited(engine.readAgain(first, watched(), false));
    EXPECT_EQ(again.reading, Proposal::Reading::inTime);
    // The cache lookup below must now succeed, where the same lookup after the first answer found
    // nothing.
    awaited(engine.firstAnswer(screenshot, watched()));
    const std::optional<FileContent> read = test::await(ContentCache::shared().content(screenshot));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->text.contains(u"Settings saved"_s)) << read->text.toStdString();
}
