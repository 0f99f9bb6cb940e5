// The reader tool's line protocol: request lines, answer decoding and splitting the output into lines.
#include "Reading/Pictures/ReaderProtocol.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using ReaderProtocol::Answer;

// Pins down the text exchanged with the reader tool, one JSON object to a line. A request is
// turned into a line, a line that comes back is decoded into a numbered answer, and that answer
// yields a reading or nothing. The line buffer comes before decoding, since output arrives in
// chunks that need not end where lines do. Request lines are compared byte for byte, so the order
// of their keys matters here, while answers may name theirs in any order.
TEST(ReaderProtocol, RequestLines)
{
    struct Case
    {
        ReaderProtocol::Request request;
        QByteArray line;
    };
    // Languages left unset drop the key altogether, while an empty list is written as []. The keys
    // stand in alphabetical order, and quotes in a path are escaped.
    const Case cases[] = {
        {{2, u"/run/x/2.png"_s, 1, false, std::nullopt, ReaderProtocol::Reader::text},
         R"({"id":2,"image":"/run/x/2.png","orientation":1,"quick":false})"},
        {{7, u"/tmp/a \"b\".png"_s, 6, true, QStringList{u"*"_s}, ReaderProtocol::Reader::text},
         R"({"id":7,"image":"/tmp/a \"b\".png","languages":["*"],"orientation":6,"quick":true})"},
        {{3, u"/p.png"_s, 8, false, QStringList{}, ReaderProtocol::Reader::text},
         R"({"id":3,"image":"/p.png","languages":[],"orientation":8,"quick":false})"},
        // Only the paper lane is named: a tool without it reads the line as any other.
        {{4, u"/p.png"_s, 1, false, std::nullopt, ReaderProtocol::Reader::paper},
         R"({"id":4,"image":"/p.png","orientation":1,"quick":false,"reader":"paper"})"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReaderProtocol::requestLine(c.request), c.line + '\n');
}

TEST(ReaderProtocol, AnswersAndTheirReadings)
{
    const Eyes::Reading full{{u"Total 12"_s}, {0.1}, {0.2}, {0.3}, {0.4}, 0.9};
    struct Case
    {
        const char *line;
        std::optional<qint64> id;             // nothing: the line is skipped
        std::optional<Eyes::Reading> reading; // nothing: the request gives nothing
    };
    // Missing fields take their empty values, but one field of the wrong type rejects the whole
    // line, even beside a good number. The number must be a whole JSON number: "4" and 4.5 are
    // both refused.
    const Case cases[] = {
        {R"({"id":5,"lines":["Total 12"],"heights":[0.1],"tops":[0.2],"lefts":[0.3],"rights":[0.4],"confidence":0.9})",
         5, full},
        {R"({"confidence":0.9,"rights":[0.4],"lefts":[0.3],"tops":[0.2],"heights":[0.1],"lines":["Total 12"],"id":5})",
         5, full},
        {R"({"id":0,"lines":[],"heights":[],"tops":[],"lefts":[],"rights":[],"confidence":0})", 0, Eyes::Reading()},
        {R"({"id":4})", 4, Eyes::Reading()},
        {R"({"id":4,"lines":["\u00e9t\u00e9"]})", 4, Eyes::Reading{{u"été"_s}, {}, {}, {}, {}, 0}},
        {R"({"id":4,"lines":["x"],"error":"unreadable picture"})", 4, std::nullopt},
        {R"({"id":4,"error":"no text engine"})", 4, std::nullopt},
        {"not json", std::nullopt, std::nullopt},
        {R"([1,2])", std::nullopt, std::nullopt},
        {R"({"lines":["x"]})", std::nullopt, std::nullopt},
        {R"({"id":"4"})", std::nullopt, std::nullopt},
        {R"({"id":4.5})", std::nullopt, std::nullopt},
        {R"({"id":4,"lines":"x"})", std::nullopt, std::nullopt},
        {R"({"id":4,"heights":["tall"]})", std::nullopt, std::nullopt},
        {R"({"id":4,"confidence":"high"})", std::nullopt, std::nullopt},
        {R"({"id":4,"error":7})", std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        const std::optional<Answer> answer = ReaderProtocol::decodeAnswer(QByteArrayView(c.line));
        // Stops the test on a mismatch, because the lines below read both the answer and the
        // expected number.
        ASSERT_EQ(answer.has_value(), c.id.has_value());
        if (!answer)
            continue;
        EXPECT_EQ(answer->id, *c.id);
        // An answer with an error still decodes, so its request can be found by number, but it
        // gives no reading even if it carries lines. That differs from an empty reading, which is
        // a result.
        EXPECT_EQ(ReaderProtocol::readingOf(*answer), c.reading);
    }
}

TEST(ReaderProtocol, LinesSplitAcrossAndWithinChunks)
{
    struct Case
    {
        const char *what;
        QList<QByteArray> chunks;
        // Needs one entry for each chunk, an empty one where no line was completed, because the
        // loop looks both up by the same index.
        QList<QList<QByteArray>> lines; // after each chunk
    };
    const Case cases[] = {
        {"two in one chunk", {"{\"id\":2}\n{\"id\":3}\n"}, {{"{\"id\":2}", "{\"id\":3}"}}},
        {"one split in two", {"{\"id\"", ":2}\n"}, {{}, {"{\"id\":2}"}}},
        {"a rest kept for later", {"a\nb", "c\n\n"}, {{"a"}, {"bc", ""}}},
        {"nothing", {""}, {{}}},
    };
    for (const Case &c : cases) {
        // One buffer serves all chunks of a case, as it has to carry the unfinished rest over:
        // "a\nb" gives "a" and keeps "b", then "c\n\n" completes "bc" and adds an empty line.
        ReaderProtocol::LineBuffer buffer;
        for (qsizetype i = 0; i < c.chunks.size(); ++i)
            EXPECT_EQ(buffer.take(c.chunks.at(i)), c.lines.at(i)) << c.what << " chunk " << i;
    }
}
