// The answer cache: one run per key, keys by content or identity, and the book kept readable by its owner alone.
#include "LanguageModel/AnswerBook.h"
#include "LanguageModel/Engine.h"
#include "Platform/PropertyList.h"
#include "Support/AsyncTest.h"
#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <QCoroSignal>
#include <QSignalSpy>

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace pellam;

namespace {

// A question that ends when the test lets it, counting its runs.
class Question : public QObject
{
    Q_OBJECT

public:
    // Goes up before the work first suspends, so a run that is still waiting is counted as well.
    // An unchanged count means the answer came from the book.
    int runs = 0;
    // Left unset, the work ends with nullopt, which is how a test asks a question that has no
    // answer.
    std::optional<Judgement> answer;

    // The lambda holds only `this`, so the Question must outlive each task made from it. The task
    // stays open until finish() is called, which lets a test place a second ask while the first
    // run is under way.
    AnswerBook::Work work()
    {
        return [this]() -> QCoro::Task<std::optional<Judgement>> {
            ++runs;
            // Only an emission that comes after this line is reached wakes the task. An earlier
            // finish() would be lost and the run would wait on.
            co_await qCoro(this, &Question::answered);
            co_return std::optional<Judgement>(answer); // a copy: the test compares with it
        };
    }
    // Ends without suspending, for tests where no two asks have to overlap.
    AnswerBook::Work at_once()
    {
        return [this]() -> QCoro::Task<std::optional<Judgement>> {
            ++runs;
            co_return std::optional<Judgement>(answer);
        };
    }
    void finish() { emit answered(); }

signals:
    void answered();
};

Judgement titled(const QString &title)
{
    Judgement judgement;
    judgement.title = title;
    judgement.summary = u"A paper"_s;
    return judgement;
}

// Sets just the url, the name and, if the path has an extension, the type. The file needn't exist:
// one key test below passes a path with nothing behind it.
FileFacts factsOf(const QString &path)
{
    FileFacts facts;
    facts.url = FileUrl::fromPath(path);
    facts.name = facts.url.fileName();
    const QString extension = facts.url.pathExtension();
    if (!extension.isEmpty())
        facts.type = ContentType::forExtension(extension);
    return facts;
}

FileContent withText(const QString &text)
{
    FileContent content;
    content.text = text;
    return content;
}

// Long enough for the key to go by the text: the key test expects "kind:text:" for it, but
// "kind:file:" for "Short note".
const QString longText =
    u"Invoice number 4471 from Acme Supplies for the repair of the office heating, due in March."_s;

class AnswerBooks : public testing::Test
{
protected:
    // The "support" folder isn't there at first. Tests that write the file themselves make it with
    // mkpath, while the others rely on the book's save to do so.
    FileUrl store() const { return FileUrl::fromPath(folder.filePath(u"support/answers.plist"_s)); }

    test::TempFolder folder;
};

} // namespace

TEST_F(AnswerBooks, TwoAsksForOneKeyShareOneRun)
{
    AnswerBook book;
    Question question;
    question.answer = titled(u"Acme invoice"_s);
    auto first = book.answer(u"k"_s, question.work());
    auto second = book.answer(u"k"_s, question.work());
    // Both asks are already made here, so the second has joined the open run. Awaiting either task
    // before this line would stall, since nothing else ends the run.
    question.finish();
    EXPECT_EQ(test::await(std::move(first)), question.answer);
    EXPECT_EQ(test::await(std::move(second)), question.answer);
    EXPECT_EQ(question.runs, 1);
    EXPECT_EQ(book.reused(), 1);
    // By now the run is over, so this ask is met by the kept answer. reused() counts both ways of
    // sharing: 1 for the joined run, then 2.
    EXPECT_EQ(test::await(book.answer(u"k"_s, question.at_once())), question.answer);
    EXPECT_EQ(question.runs, 1);
    EXPECT_EQ(book.reused(), 2);
}

TEST_F(AnswerBooks, NoAnswerIsNeverKept)
{
    AnswerBook book;
    Question question;
    EXPECT_EQ(test::await(book.answer(u"k"_s, question.at_once())), std::nullopt);
    const AnswerBook::Work throws = []() -> QCoro::Task<std::optional<Judgement>> {
        throw std::runtime_error("the model failed");
        // Never reached, but it makes the lambda a coroutine. Without it the exception would leave
        // the plain call instead of being held in the task.
        co_return std::nullopt;
    };
    EXPECT_EQ(test::await(book.answer(u"k"_s, throws)), std::nullopt);
    question.answer = titled(u"Later"_s);
    EXPECT_EQ(test::await(book.answer(u"k"_s, question.at_once())), question.answer);
    // One run for the ask without an answer and one for the last ask; the throwing work counts
    // nothing here. Neither an empty result nor a failure blocks a later answer under the same
    // key.
    EXPECT_EQ(question.runs, 2);
}

TEST_F(AnswerBooks, TheBookOutlivesTheProgramReadableByItsOwnerAlone)
{
    {
        // The block ends this book's life before the second one opens the file, so what `again`
        // knows can only have come from disk.
        AnswerBook book;
        book.use(store());
        Question question;
        question.answer = titled(u"Acme invoice"_s);
        question.answer->date = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, Qt::UTC);
        EXPECT_TRUE(test::await(book.answer(u"kind:text:abc"_s, question.at_once())));
        test::await(book.save());
    }
    struct stat status
    {
    };
    ASSERT_EQ(::stat(store().path().toLocal8Bit().constData(), &status), 0);
    // The mask drops the file type bits. 0600 is read and write for the owner and nothing for
    // group or others.
    EXPECT_EQ(status.st_mode & 0777, 0600);
    const QVariantMap tree = plist::read(store())->toMap();
    EXPECT_EQ(tree.value(u"engine"_s).toLongLong(), Engine::version);

    AnswerBook again;
    again.use(store());
    // Has no answer to give, so a book that missed the key would return nullopt and fail the test
    // below.
    Question never;
    const std::optional<Judgement> kept = test::await(again.answer(u"kind:text:abc"_s, never.at_once()));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->title, u"Acme invoice"_s);
    EXPECT_EQ(kept->date->toMSecsSinceEpoch(), 1'700'000'000'000);
    EXPECT_EQ(never.runs, 0);
}

TEST_F(AnswerBooks, ABookOfAnotherEngineOrWithABadAnswerIsNotRead)
{
    QDir().mkpath(folder.filePath(u"support"_s));
    const QVariantMap answers{{u"k"_s, titled(u"Old"_s).saved()}};
    // Two stored books to turn away. The first has another engine number; the second has the right
    // one, but its "bad" entry lacks "saw", without which a judgement can't be read. That one
    // entry costs the whole book, so even the sound "k" is asked afresh.
    for (const QVariantMap &stored :
         {QVariantMap{{u"engine"_s, qint64(7)}, {u"answers"_s, answers}},
          QVariantMap{{u"engine"_s, qint64(Engine::version)},
                      {u"answers"_s, QVariantMap{{u"k"_s, titled(u"Old"_s).saved()},
                                                 {u"bad"_s, QVariantMap{{u"summary"_s, u"x"_s}}}}}}}) {
        ASSERT_TRUE(plist::write(store(), stored));
        AnswerBook book;
        book.use(store());
        Question question;
        question.answer = titled(u"New"_s);
        EXPECT_EQ(test::await(book.answer(u"k"_s, question.at_once()))->title, u"New"_s);
        test::await(book.save());
        const QVariantMap written = plist::read(store())->toMap();
        EXPECT_EQ(written.value(u"engine"_s).toLongLong(), Engine::version);
        EXPECT_EQ(written.value(u"answers"_s).toMap().keys(), QStringList{u"k"_s});
    }
}

TEST_F(AnswerBooks, ABookNeverAskedLeavesItsFileUntouched)
{
    QDir().mkpath(folder.filePath(u"support"_s));
    // A save that wrote anything would put Engine::version in place of the 7, so finding 7
    // afterwards shows that save() left the file alone.
    ASSERT_TRUE(plist::write(store(), QVariantMap{{u"engine"_s, qint64(7)}}));
    AnswerBook book;
    book.use(store());
    test::await(book.save());
    EXPECT_EQ(plist::read(store())->toMap().value(u"engine"_s).toLongLong(), 7);
}

TEST_F(AnswerBooks, AnAnswerSchedulesASave)
{
    // save() isn't called in this test: the answer itself has to bring about the `saved` signal.
    // The 20 ms keep the wait short.
    AnswerBook book(std::chrono::milliseconds(20));
    book.use(store());
    QSignalSpy saved(&book, &StoredCache::saved);
    Question question;
    question.answer = titled(u"Soon"_s);
    test::await(book.answer(u"k"_s, question.at_once()));
    ASSERT_TRUE(saved.wait(test::patience()));
    EXPECT_TRUE(QFile::exists(store().path()));
}

TEST_F(AnswerBooks, KeysFollowContentOrIdentity)
{
    const QString paper = folder.write(u"a.txt"_s, longText.toUtf8());
    const QString copy = folder.write(u"elsewhere/b.txt"_s, longText.toUtf8());
    // The last argument chooses the first part of the key: false gives "kind" and true gives
    // "name", so the two questions about one file never share an answer.
    const QString kindKey = AnswerBook::key(factsOf(paper), withText(longText), false);
    EXPECT_TRUE(kindKey.startsWith(u"kind:text:"_s));
    // Ten characters of prefix and 24 that stand for the text, 34 in all. The copy under another
    // path gets the same key.
    EXPECT_EQ(kindKey.size(), QString(u"kind:text:"_s).size() + 24);
    EXPECT_EQ(AnswerBook::key(factsOf(copy), withText(longText), false), kindKey);
    EXPECT_NE(AnswerBook::key(factsOf(paper), withText(longText), true), kindKey);

    const QString shortKey = AnswerBook::key(factsOf(paper), withText(u"Short note"_s), false);
    EXPECT_TRUE(shortKey.startsWith(u"kind:file:"_s)) << shortKey.toStdString();
    // The size in the key is that of the file on disk, which holds longText, and not that of the
    // short text passed in.
    EXPECT_TRUE(shortKey.contains(u":%1:"_s.arg(longText.toUtf8().size()))) << shortKey.toStdString();
    const QString gone = AnswerBook::key(factsOf(folder.filePath(u"gone.txt"_s)), withText(u"Short"_s), false);
    EXPECT_EQ(gone, u"kind:path:"_s + folder.filePath(u"gone.txt"_s));

    const QString picture = folder.write(u"photo.jpg"_s, "not really a jpeg");
    // A picture is keyed by its file even when a long text comes with it. The "p2" part depends on
    // the type: with the type reset, the key begins "name:file:".
    const QString pictureKey = AnswerBook::key(factsOf(picture), withText(longText), true);
    EXPECT_TRUE(pictureKey.startsWith(u"name:p2:file:"_s)) << pictureKey.toStdString();
    FileFacts untyped = factsOf(picture);
    untyped.type.reset();
    EXPECT_TRUE(AnswerBook::key(untyped, withText(u"x"_s), true).startsWith(u"name:file:"_s));
}

TEST_F(AnswerBooks, ModificationTimesAreWrittenInFull)
{
    const QString paper = folder.write(u"a.txt"_s, "x");
    QFile file(paper);
    // setFileTime() works only on an open file.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(
        file.setFileTime(QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC), QFileDevice::FileModificationTime));
    file.close();
    const QString key = AnswerBook::key(factsOf(paper), withText(u"x"_s), false);
    // The key ends in size and time: "x" is 1 byte, hence ":1:", and the seconds keep all ten
    // digits, where a short number format would give 1.7e+09 and let different times look alike.
    EXPECT_TRUE(key.endsWith(u":1:1700000000.0"_s)) << key.toStdString();
}

#include "AnswerBookTests.moc"
