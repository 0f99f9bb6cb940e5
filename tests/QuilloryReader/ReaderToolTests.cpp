// The reader tool over its pipes: the ready line, decoding, answers, turns, orientation, refusals, its priority and
// its end.
#include "ProcessStat.h"
#include "ReaderRequest.h"
#include "Support/Patience.h"
#include "Support/TempFolder.h"
#include "TextPictures.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using pellam::reader::decodeRequest;
using pellam::reader::ReaderRequest;

namespace {

// Generous limits on waits for events, never sleeps: a slow machine only makes the test slower.
const int patience = pellam::test::patience(120'000);

// The tool built for the tests, the same but for one thing: its reading of a named pipe first waits until the test
// has written the pipe to its end.
const QString heldTool = QStringLiteral(HELD_READER_TOOL);

// The real tool as a child process, driven as the application's client drives it.
class Tool
{
public:
    explicit Tool(const QString &program = QStringLiteral(QUILLORY_READER),
                  const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
    {
        m_process.setProcessEnvironment(environment);
        m_process.start(program, {});
        EXPECT_TRUE(m_process.waitForStarted(patience));
    }
    ~Tool()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(patience);
        }
    }

    // Returns once the bytes are in the tool's input pipe.
    void write(const QByteArray &bytes)
    {
        m_process.write(bytes);
        while (m_process.bytesToWrite() > 0)
            ASSERT_TRUE(m_process.waitForBytesWritten(patience));
    }
    void request(const QJsonObject &object) { write(QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n'); }

    // The next answer line as written, or nothing when none comes (the tool ended or went silent).
    std::optional<QByteArray> nextLine()
    {
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(patience))
                return std::nullopt;
        }
        return m_process.readLine();
    }
    std::optional<QJsonObject> nextAnswer()
    {
        const auto line = nextLine();
        if (!line)
            return std::nullopt;
        const QJsonDocument document = QJsonDocument::fromJson(*line);
        EXPECT_TRUE(document.isObject()) << line->toStdString();
        EXPECT_TRUE(line->endsWith('\n') && line->count('\n') == 1);
        return document.object();
    }
    // The answers to `count` requests, by id (an id answered twice is kept twice).
    QMultiHash<qint64, QJsonObject> answers(int count)
    {
        QMultiHash<qint64, QJsonObject> found;
        for (int i = 0; i < count; ++i) {
            const auto answer = nextAnswer();
            if (!answer)
                break;
            found.insert(answer->value(u"id"_s).toInteger(), *answer);
        }
        return found;
    }

    qint64 pid() const { return m_process.processId(); }

    // Ends the input and waits for the tool to end; gives its exit code and what it wrote meanwhile.
    std::pair<int, QByteArray> closeInput()
    {
        m_process.closeWriteChannel();
        EXPECT_TRUE(m_process.waitForFinished(patience));
        EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit);
        EXPECT_TRUE(m_process.readAllStandardError().isEmpty());
        return {m_process.exitCode(), m_process.readAllStandardOutput()};
    }

private:
    QProcess m_process;
};

QJsonObject readingOf(qint64 id, const QString &image)
{
    return {{u"id"_s, id}, {u"image"_s, image}, {u"orientation"_s, 1}, {u"quick"_s, false}};
}

QString saved(const pellam::test::TempFolder &folder, const QString &name, const QImage &picture)
{
    const QString path = folder.filePath(name);
    EXPECT_TRUE(picture.save(path, "PNG"));
    return path;
}

QStringList strings(const QJsonValue &value)
{
    QStringList found;
    for (const QJsonValue &entry : value.toArray())
        found.append(entry.toString());
    return found;
}

// The five lists run parallel, every box lies in the picture, and a failed answer carries nothing else.
void expectWellFormed(const QJsonObject &answer)
{
    const QJsonArray lines = answer.value(u"lines"_s).toArray();
    for (const char *key : {"heights", "tops", "lefts", "rights"})
        EXPECT_EQ(answer.value(QLatin1String(key)).toArray().size(), lines.size()) << key;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const double left = answer.value(u"lefts"_s)[i].toDouble(), right = answer.value(u"rights"_s)[i].toDouble();
        const double top = answer.value(u"tops"_s)[i].toDouble(), height = answer.value(u"heights"_s)[i].toDouble();
        EXPECT_LE(left, right);
        EXPECT_GE(left, 0);
        EXPECT_LE(right, 1);
        EXPECT_GE(top, 0);
        EXPECT_LE(top + height, 1.0 + 1e-9);
    }
    EXPECT_TRUE(answer.value(u"confidence"_s).isDouble());
    if (answer.contains(u"error"_s)) {
        EXPECT_TRUE(lines.isEmpty());
        EXPECT_EQ(answer.value(u"confidence"_s).toDouble(), 0);
    }
}

// A named pipe in place of a picture: the held tool's reading of it waits until the test opens and closes its end;
// the real tool refuses it at once.
QString namedPipe(const pellam::test::TempFolder &folder, const QString &name)
{
    const QString path = folder.filePath(name);
    EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    return path;
}

// Opens the writing end of a named pipe; returns once the held tool has opened it for reading.
int waitForReader(const QString &pipe)
{
    return ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_CLOEXEC);
}

// The held tool's three turns, each holding a picture that is a named pipe, until the test lets it go.
struct HeldTurns
{
    explicit HeldTurns(const pellam::test::TempFolder &folder)
        : pipes{namedPipe(folder, u"1.png"_s), namedPipe(folder, u"2.png"_s), namedPipe(folder, u"3.png"_s)}
    {}
    HeldTurns(const HeldTurns &) = delete;
    HeldTurns &operator=(const HeldTurns &) = delete;
    ~HeldTurns()
    {
        for (int turn = 0; turn < 3; ++turn)
            let(turn);
    }

    // Returns once the tool reads all three pictures (requested before); false when a pipe can't be opened.
    bool waitForReaders()
    {
        for (int turn = 0; turn < 3; ++turn) {
            held[turn] = waitForReader(pipes[turn]);
            if (held[turn] < 0)
                return false;
        }
        return true;
    }
    // Ends the picture of `turn` empty, which lets its reading end.
    void let(int turn)
    {
        if (held[turn] >= 0)
            ::close(std::exchange(held[turn], -1));
    }

    QString pipes[3];
    int held[3] = {-1, -1, -1};
};

} // namespace

TEST(ReaderTool, DecodesRequestLines)
{
    const auto request = [](qint64 id, int orientation = 1, bool quick = false, QStringList languages = {}) {
        return ReaderRequest{id, u"/tmp/p.png"_s, orientation, quick, languages, {}};
    };
    const std::pair<QByteArray, std::optional<ReaderRequest>> cases[] = {
        {R"({"id":1,"image":"/tmp/p.png"})", request(1)},
        {R"({"id":2,"image":"/tmp/p.png","orientation":6,"quick":true,"languages":["deu","eng"]})",
         request(2, 6, true, {u"deu"_s, u"eng"_s})},
        {R"({"id":3,"image":"/tmp/p.png","orientation":0})", request(3)},
        {R"({"id":3,"image":"/tmp/p.png","orientation":9})", request(3)},
        {R"({"id":3,"image":"/tmp/p.png","orientation":4294967295})", request(3)},
        {R"({"id":3,"image":"/tmp/p.png","orientation":8.0})", request(3, 8)},
        {R"({"id":4,"image":"/tmp/p.png","orientation":null,"quick":null,"languages":null,"extra":[1]})", request(4)},
        {R"({"id":0,"image":"/tmp/p.png","languages":[]})", request(0)},
        {R"({"id":-9223372036854775808,"image":"/tmp/p.png"})", request(std::numeric_limits<qint64>::min())},
        {R"({"id":9223372036854775807,"image":"/tmp/p.png"})", request(std::numeric_limits<qint64>::max())},
        {"{\"id\":5,\"image\":\"/tmp/p.png\"}\r", request(5)},
        {R"({"id":6,"image":"/tmp/p.png","languages":["*"]})", request(6, 1, false, {u"*"_s})},
        {R"({"id":7,"image":"/tmp/p.png","reader":"paper"})",
         ReaderRequest{7, u"/tmp/p.png"_s, 1, false, {}, u"paper"_s}},
        {R"({"id":7,"image":"/tmp/p.png","reader":null})", request(7)},
        {"", std::nullopt},
        {"null", std::nullopt},
        {"[1]", std::nullopt},
        {"not json", std::nullopt},
        {R"({"image":"/tmp/p.png"})", std::nullopt},
        {R"({"id":1})", std::nullopt},
        {R"({"id":null,"image":"/tmp/p.png"})", std::nullopt},
        {R"({"id":1,"image":null})", std::nullopt},
        {R"({"id":"1","image":"/tmp/p.png"})", std::nullopt},
        {R"({"id":1.5,"image":"/tmp/p.png"})", std::nullopt},
        {R"({"id":9223372036854775808,"image":"/tmp/p.png"})", std::nullopt},
        {R"({"id":1,"image":7})", std::nullopt},
        {R"({"id":1,"image":"/tmp/p.png","orientation":-1})", std::nullopt},
        {R"({"id":1,"image":"/tmp/p.png","orientation":2.5})", std::nullopt},
        {R"({"id":1,"image":"/tmp/p.png","orientation":4294967296})", std::nullopt},
        {R"({"id":1,"image":"/tmp/p.png","orientation":"6"})", std::nullopt},
        {R"({"id":1,"image":"/tmp/p.png","quick":1})", std::nullopt},
        {R"({"id":1,"image":"/tmp/p.png","languages":"eng"})", std::nullopt},
        {R"({"id":1,"image":"/tmp/p.png","languages":["eng",3]})", std::nullopt},
        {R"({"id":1,"image":"/tmp/p.png","reader":true})", std::nullopt},
    };
    for (const auto &[line, expected] : cases)
        EXPECT_EQ(decodeRequest(line), expected) << line.toStdString();
}

TEST(ReaderTool, WritesOnlyTheReadyLineWhenInputEndsAtOnce)
{
    Tool tool;
    const auto [code, output] = tool.closeInput();
    EXPECT_EQ(code, 0);
    const QJsonObject ready = QJsonDocument::fromJson(output).object();
    EXPECT_EQ(output.count('\n'), 1);
    EXPECT_EQ(ready, (QJsonObject{{u"id"_s, 0},
                                  {u"lines"_s, QJsonArray()},
                                  {u"heights"_s, QJsonArray()},
                                  {u"tops"_s, QJsonArray()},
                                  {u"lefts"_s, QJsonArray()},
                                  {u"rights"_s, QJsonArray()},
                                  {u"confidence"_s, 0}}));
}

TEST(ReaderTool, SkipsUndecodableLinesWithoutAnAnswer)
{
    pellam::test::TempFolder folder;
    const QString missing = folder.filePath(u"missing.png"_s);
    Tool tool;
    ASSERT_EQ(tool.nextAnswer()->value(u"id"_s).toInteger(-1), 0);
    tool.request(readingOf(7, missing));
    tool.write("\n"
               "null\n"
               "{\"id\":1}\n"
               "{\"image\":\"/tmp/p.png\"}\n"
               "{\"id\":2,\"image\":\"/tmp/p.png\",\"orientation\":-1}\n"
               "{\"id\":3,\"image\":\"/tmp/p.png\",\"orientation\":2.5}\n"
               "{\"id\":4,\"image\":\"/tmp/p.png\",\"quick\":\"yes\"}\n"
               "\xff\xfe\n" +
               QByteArray(2 << 20, 'x') + "\n");
    tool.request(readingOf(8, missing));
    const auto answers = tool.answers(2);
    EXPECT_EQ(QSet<qint64>(answers.keyBegin(), answers.keyEnd()), (QSet<qint64>{7, 8}));
    const auto [code, rest] = tool.closeInput();
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(rest.isEmpty()) << rest.toStdString();
}

TEST(ReaderTool, AnswersUnreadablePicturesWithTheirError)
{
    pellam::test::TempFolder folder;
    // A picture of 10001 by 10000 pixels: small as a file, a hundred million pixels once decoded.
    QImage huge(10001, 10000, QImage::Format_Mono);
    huge.fill(1);
    const QString hugePath = folder.filePath(u"huge.png"_s);
    ASSERT_TRUE(huge.save(hugePath, "PNG"));
    huge = QImage();
    const QString cases[] = {
        folder.filePath(u"missing.png"_s),
        folder.write(u"notes.png"_s, "just some text, not a picture"),
        folder.write(u"empty.png"_s),
        folder.path(),
        hugePath,
    };
    Tool tool;
    tool.nextAnswer();
    for (qsizetype i = 0; i < qsizetype(std::size(cases)); ++i)
        tool.request(readingOf(100 + i, cases[i]));
    const auto answers = tool.answers(int(std::size(cases)));
    for (qsizetype i = 0; i < qsizetype(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].toStdString());
        ASSERT_EQ(answers.count(100 + i), 1);
        const QJsonObject answer = answers.value(100 + i);
        EXPECT_EQ(answer.value(u"error"_s).toString(), u"unreadable picture"_s);
        expectWellFormed(answer);
    }
}

// Nothing but a regular file is read, and nothing else is waited on: a pipe nobody writes to, a folder and a device
// are answered at once, each through a link too, while pictures, linked or not, still read.
TEST(ReaderTool, RefusesWhatIsNoRegularFileAtOnce)
{
    pellam::test::TempFolder folder;
    const QString invoice = saved(folder, u"invoice.png"_s, pellam::test::invoiceLine());
    const QString pipe = namedPipe(folder, u"pipe.png"_s);
    const auto linked = [&folder](const QString &target, const QString &name) {
        const QString path = folder.filePath(name);
        EXPECT_TRUE(QFile::link(target, path)) << name.toStdString();
        return path;
    };
    struct Case
    {
        QString image;
        bool reads;
    };
    const Case cases[] = {
        {pipe, false},           {linked(pipe, u"pipe-link.png"_s), false},
        {folder.path(), false},  {linked(folder.path(), u"folder-link.png"_s), false},
        {u"/dev/zero"_s, false}, {linked(u"/dev/zero"_s, u"device-link.png"_s), false},
        {invoice, true},         {linked(invoice, u"invoice-link.png"_s), true},
    };
    Tool tool;
    tool.nextAnswer();
    for (qsizetype i = 0; i < qsizetype(std::size(cases)); ++i)
        tool.request(readingOf(i + 1, cases[i].image));
    const auto answers = tool.answers(int(std::size(cases)));
    for (qsizetype i = 0; i < qsizetype(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].image.toStdString());
        ASSERT_EQ(answers.count(i + 1), 1);
        const QJsonObject answer = answers.value(i + 1);
        expectWellFormed(answer);
        if (cases[i].reads) {
            EXPECT_FALSE(answer.contains(u"error"_s));
            EXPECT_TRUE(strings(answer.value(u"lines"_s)).join(u' ').contains(u"Invoice"_s));
        } else {
            EXPECT_EQ(answer.value(u"error"_s).toString(), u"unreadable picture"_s);
        }
    }
}

TEST(ReaderTool, ReadsDrawnPicturesSeveralAtOnce)
{
    pellam::test::TempFolder folder;
    struct Case
    {
        QJsonObject request;
        QStringList words;
    };
    const QImage turnedPage = pellam::test::page().transformed(QTransform().rotate(-90));
    const Case cases[] = {
        {readingOf(1, saved(folder, u"invoice.png"_s, pellam::test::invoiceLine())), {u"Invoice"_s, u"482.50"_s}},
        {readingOf(2, saved(folder, u"receipt.png"_s, pellam::test::receipt())), {u"BAKERY"_s, u"13.50"_s}},
        {{{u"id"_s, 3}, {u"image"_s, saved(folder, u"page.png"_s, turnedPage)}, {u"orientation"_s, 6}},
         {u"Renewal"_s, u"membership"_s}},
        {readingOf(4, saved(folder, u"screen.png"_s, pellam::test::screenshot())), {u"Settings saved"_s}},
        {{{u"id"_s, 5}, {u"image"_s, folder.filePath(u"invoice.png"_s)}, {u"quick"_s, true}}, {u"Invoice"_s}},
        {{{u"id"_s, 6}, {u"image"_s, folder.filePath(u"receipt.png"_s)}, {u"languages"_s, QJsonArray{u"*"_s}}},
         {u"BAKERY"_s}},
        {{{u"id"_s, 7}, {u"image"_s, folder.filePath(u"receipt.png"_s)}, {u"languages"_s, QJsonArray{u"eng"_s}}},
         {u"BAKERY"_s}},
    };
    Tool tool;
    tool.nextAnswer();
    for (const Case &c : cases)
        tool.request(c.request);
    const auto answers = tool.answers(int(std::size(cases)));
    for (const Case &c : cases) {
        const qint64 id = c.request.value(u"id"_s).toInteger();
        SCOPED_TRACE(id);
        ASSERT_EQ(answers.count(id), 1);
        const QJsonObject answer = answers.value(id);
        EXPECT_FALSE(answer.contains(u"error"_s)) << answer.value(u"error"_s).toString().toStdString();
        expectWellFormed(answer);
        const QString text = strings(answer.value(u"lines"_s)).join(u'\n');
        for (const QString &word : c.words)
            EXPECT_TRUE(text.contains(word)) << word.toStdString() << " in " << text.toStdString();
        EXPECT_GT(answer.value(u"confidence"_s).toDouble(), 0.5);
    }
    // The turned page is measured upright: its heading starts near the top left.
    const QJsonObject page = answers.value(3);
    ASSERT_FALSE(page.value(u"tops"_s).toArray().isEmpty());
    EXPECT_LT(page.value(u"tops"_s)[0].toDouble(), 0.15);
    EXPECT_LT(page.value(u"lefts"_s)[0].toDouble(), 0.15);
}

// One protocol for both recognisers: a request for the paper lane is answered like any other.
TEST(ReaderTool, ReadsPhotographedPaperThroughThePaperLane)
{
    pellam::test::TempFolder folder;
    const QString photo = saved(folder, u"IMG_0042.png"_s, pellam::test::photographedReceipt());
    Tool tool;
    tool.nextAnswer();
    QJsonObject paper = readingOf(1, photo);
    paper.insert(u"reader"_s, u"paper"_s);
    tool.request(paper);
    const std::optional<QJsonObject> answer = tool.nextAnswer();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->value(u"id"_s).toInteger(), 1);
    EXPECT_FALSE(answer->contains(u"error"_s)) << answer->value(u"error"_s).toString().toStdString();
    expectWellFormed(*answer);
    const QStringList lines = strings(answer->value(u"lines"_s));
    EXPECT_TRUE(lines.contains(u"SANYU STATIONERY SHOP"_s)) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(u"TOTAL 13.50"_s)) << lines.join(u'\n').toStdString();
    EXPECT_GT(answer->value(u"confidence"_s).toDouble(), 0.8);
}

TEST(ReaderTool, TakesOrientationsOutsideOneToEightAsUp)
{
    pellam::test::TempFolder folder;
    const QString invoice = saved(folder, u"invoice.png"_s, pellam::test::invoiceLine());
    Tool tool;
    tool.nextAnswer();
    const QJsonValue orientations[] = {QJsonValue(), 1, 0, 9, 4294967295.0};
    for (qsizetype i = 0; i < qsizetype(std::size(orientations)); ++i) {
        QJsonObject request{{u"id"_s, i + 1}, {u"image"_s, invoice}};
        if (!orientations[i].isUndefined())
            request.insert(u"orientation"_s, orientations[i]);
        tool.request(request);
    }
    const auto answers = tool.answers(int(std::size(orientations)));
    QJsonObject up = answers.value(1);
    up.remove(u"id"_s);
    ASSERT_EQ(strings(up.value(u"lines"_s)).size(), 1);
    for (qsizetype i = 1; i < qsizetype(std::size(orientations)); ++i) {
        QJsonObject answer = answers.value(i + 1);
        answer.remove(u"id"_s);
        EXPECT_EQ(answer, up) << i;
    }
}

TEST(ReaderTool, AnswersRepeatedIdsAndIdZeroLikeAnyOther)
{
    pellam::test::TempFolder folder;
    const QString missing = folder.filePath(u"missing.png"_s);
    Tool tool;
    tool.nextAnswer();
    tool.request(readingOf(9, missing));
    tool.request(readingOf(9, missing));
    tool.request(readingOf(0, missing));
    const auto answers = tool.answers(3);
    EXPECT_EQ(answers.count(9), 2);
    ASSERT_EQ(answers.count(0), 1);
    EXPECT_EQ(answers.value(0).value(u"error"_s).toString(), u"unreadable picture"_s);
}

TEST(ReaderTool, ReportsLanguagesItCanNotUse)
{
    pellam::test::TempFolder folder;
    const QString invoice = saved(folder, u"invoice.png"_s, pellam::test::invoiceLine());
    const QJsonArray cases[] = {{u"xyz"_s}, {u"*"_s, u"eng"_s}, {u"../tessdata/eng"_s}};
    Tool tool;
    tool.nextAnswer();
    for (qsizetype i = 0; i < qsizetype(std::size(cases)); ++i)
        tool.request({{u"id"_s, i + 1}, {u"image"_s, invoice}, {u"languages"_s, cases[i]}});
    const auto answers = tool.answers(int(std::size(cases)));
    for (qsizetype i = 0; i < qsizetype(std::size(cases)); ++i) {
        const QJsonObject answer = answers.value(i + 1);
        EXPECT_FALSE(answer.value(u"error"_s).toString().isEmpty()) << i;
        expectWellFormed(answer);
    }
}

TEST(ReaderTool, IgnoresTheCallersEnvironment)
{
    pellam::test::TempFolder folder;
    const QString invoice = saved(folder, u"invoice.png"_s, pellam::test::invoiceLine());
    QProcessEnvironment environment;
    environment.insert(u"TESSDATA_PREFIX"_s, folder.path());
    environment.insert(u"OMP_THREAD_LIMIT"_s, u"64"_s);
    Tool tool(QStringLiteral(QUILLORY_READER), environment);
    tool.nextAnswer();
    tool.request(readingOf(1, invoice));
    const auto answer = tool.nextAnswer();
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->contains(u"error"_s));
    EXPECT_TRUE(strings(answer->value(u"lines"_s)).join(u' ').contains(u"Invoice"_s));
}

// Five requests at once: three pictures that the held tool waits on hold the three turns, so the fourth and fifth
// (missing files, answered as soon as they start) wait until one of the three has been answered.
TEST(ReaderTool, ReadsAtMostThreePicturesAtOnce)
{
    pellam::test::TempFolder folder;
    HeldTurns turns(folder);
    Tool tool(heldTool);
    tool.nextAnswer();
    QByteArray five;
    for (qint64 id = 1; id <= 5; ++id) {
        const QString image = id <= 3 ? turns.pipes[id - 1] : folder.filePath(u"missing-%1.png"_s.arg(id));
        five += QJsonDocument(readingOf(id, image)).toJson(QJsonDocument::Compact) + '\n';
    }
    tool.write(five);
    ASSERT_TRUE(turns.waitForReaders());
    // The second picture ends empty: its answer frees one turn, which the fourth and then the fifth take.
    turns.let(1);
    QList<qint64> order;
    for (int i = 0; i < 3; ++i)
        order.append(tool.nextAnswer().value_or(QJsonObject()).value(u"id"_s).toInteger(-1));
    EXPECT_EQ(order, (QList<qint64>{2, 4, 5}));
    turns.let(0);
    turns.let(2);
    const auto rest = tool.answers(2);
    EXPECT_EQ(QSet<qint64>(rest.keyBegin(), rest.keyEnd()), (QSet<qint64>{1, 3}));
}

TEST(ReaderTool, EndsAtOnceWhenInputEndsWithReadingsUnderWay)
{
    pellam::test::TempFolder folder;
    const QString pipe = namedPipe(folder, u"held.png"_s);
    Tool tool(heldTool);
    tool.nextAnswer();
    tool.request(readingOf(1, pipe));
    const int held = waitForReader(pipe);
    ASSERT_GE(held, 0);
    const auto [code, rest] = tool.closeInput();
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(rest.isEmpty()) << rest.toStdString();
    ::close(held);
}

// Even with every turn taken and a request waiting for one, so that no line is read, closing the input ends the tool.
TEST(ReaderTool, EndsAtOnceWhenInputClosesWithEveryTurnTaken)
{
    pellam::test::TempFolder folder;
    HeldTurns turns(folder);
    Tool tool(heldTool);
    tool.nextAnswer();
    for (qint64 id = 1; id <= 3; ++id)
        tool.request(readingOf(id, turns.pipes[id - 1]));
    tool.request(readingOf(4, folder.filePath(u"missing.png"_s)));
    ASSERT_TRUE(turns.waitForReaders());
    const auto [code, rest] = tool.closeInput();
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(rest.isEmpty()) << rest.toStdString();
}

// Every thread of the tool runs below the application's window: nice 10 or lower, the batch policy.
TEST(ReaderTool, RunsBelowTheWindow)
{
    Tool tool;
    tool.nextAnswer();
    const QString tasks = u"/proc/%1/task"_s.arg(tool.pid());
    const QStringList threads = QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // The main thread and the three reading threads at least.
    EXPECT_GE(threads.size(), 4);
    for (const QString &thread : threads) {
        const QList<QByteArray> fields = pellam::test::statFields(tasks + u"/"_s + thread + u"/stat"_s);
        ASSERT_GT(fields.size(), 41 - 3) << thread.toStdString();
        EXPECT_GE(fields[19 - 3].toInt(), 10) << thread.toStdString();
        EXPECT_EQ(fields[41 - 3].toInt(), SCHED_BATCH) << thread.toStdString();
    }
}

namespace {

bool running(qint64 pid)
{
    const QList<QByteArray> fields = pellam::test::statFields(u"/proc/%1/stat"_s.arg(pid));
    return !fields.isEmpty() && fields[0] != "Z";
}

} // namespace

// A program that read through the application's shared helper ends when its main returns, and its tool and picture
// folder end with it.
TEST(ReaderTool, EndsWithTheProgramThatUsedIt)
{
    pellam::test::TempFolder runtime;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(ONE_READING), {});
    ASSERT_TRUE(program.waitForFinished(patience));
    ASSERT_EQ(program.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(program.exitCode(), 0);

    QList<qint64> children;
    QString folder;
    for (const QByteArray &line : program.readAllStandardOutput().split('\n')) {
        if (line.startsWith("child "))
            children.append(line.mid(6).toLongLong());
        else if (line.startsWith("folder "))
            folder = QString::fromUtf8(line.mid(7));
    }
    // The tool was the program's one child.
    ASSERT_EQ(children.size(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !running(children[0]); }, patience));
    EXPECT_TRUE(folder.startsWith(runtime.path())) << folder.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder));
}
