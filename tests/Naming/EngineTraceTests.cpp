// The engine trace and replay: notes from many tasks, the recorded model answer and its stored form.
#include "Naming/EngineTrace.h"
#include "Naming/Pellamer.h"

#include <QtConcurrent/QtConcurrentRun>
#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

QJsonObject encoded(const ModelAnswer &answer)
{
    return json::Coder<ModelAnswer>::encode(answer).toObject();
}

// Text that isn't valid JSON becomes an empty object here, so it would fail as a missing key and
// not as a syntax error.
ModelAnswer decoded(const QByteArray &text)
{
    return json::Coder<ModelAnswer>::decode(QJsonDocument::fromJson(text).object());
}

} // namespace

TEST(EngineTrace, NotesOnlyWhenATraceIsSet)
{
    // Without a trace, a note given as a function is never called, so building a costly line is
    // free. The noter is then empty, and a caller has to test it before calling it.
    const EngineContext untraced;
    bool built = false;
    untraced.note(u"model said: invoice"_s);
    untraced.note([&] {
        built = true;
        return u"never built"_s;
    });
    EXPECT_FALSE(built);
    EXPECT_FALSE(untraced.noter());

    EngineContext traced{{}, std::make_shared<EngineTrace>(), {}};
    traced.note(u"first answer: Acme invoice"_s);
    const EngineContext passedDown = traced; // a copy shares the trace, as a time limit's tasks do
    passedDown.note([] { return u"model said: invoice"_s; });
    traced.noter()(u"picture reading: page words"_s);
    EXPECT_EQ(traced.trace->lines(), QStringList({u"first answer: Acme invoice"_s, u"model said: invoice"_s,
                                                  u"picture reading: page words"_s}));
}

// Lines of different tasks may interleave in any way. What must hold is that no line is lost or
// torn, and that one task's lines keep the order in which it wrote them.
TEST(EngineTrace, KeepsEachTasksLinesWholeAndInOrder)
{
    const auto trace = std::make_shared<EngineTrace>();
    constexpr int tasks = 8;
    constexpr int perTask = 200;
    QList<QFuture<void>> running;
    for (int task = 0; task < tasks; ++task) {
        // The shared pointer is captured by value, so the trace stays alive for as long as a task
        // uses it.
        running.append(QtConcurrent::run([trace, task] {
            for (int line = 0; line < perTask; ++line)
                trace->note(u"task %1 line %2"_s.arg(task).arg(line));
        }));
    }
    // The lines are read only after the tasks have ended; an earlier read could find fewer than 8
    // × 200 = 1600.
    for (QFuture<void> &future : running)
        future.waitForFinished();

    const QStringList lines = trace->lines();
    ASSERT_EQ(lines.size(), tasks * perTask);
    QList<int> next(tasks, 0);
    for (const QString &line : lines) {
        const QStringList parts = line.split(u' ');
        ASSERT_EQ(parts.size(), 4) << line.toStdString();
        const int task = parts[1].toInt();
        EXPECT_EQ(parts[3].toInt(), next[task]++) << line.toStdString();
    }
}

TEST(EngineTrace, HoldsTheModelAnswerAndTheSignals)
{
    EngineTrace trace;
    EXPECT_FALSE(trace.model().has_value());
    EXPECT_FALSE(trace.kept().has_value());

    Judgement judged;
    judged.category = FileCategory::receipt;
    judged.title = u"Lidl receipt"_s;
    trace.setModel({judged, FileCategory::invoice, false});
    trace.keepSignals({{u"old_unclear"_s, 1.0}, {u"rules_certain"_s, 0.0}});
    // The second call replaces the first map and doesn't merge with it, so rules_certain is gone
    // afterwards.
    trace.keepSignals({{u"old_unclear"_s, 0.0}});

    EXPECT_EQ(trace.model(), ModelAnswer({judged, FileCategory::invoice, false}));
    EXPECT_EQ(trace.kept(), (QHash<QString, double>{{u"old_unclear"_s, 0.0}}));
}

TEST(EngineTrace, ReplaysARecordedAnswer)
{
    Judgement judged;
    judged.category = FileCategory::invoice;
    // The judged category and the one the model said differ on purpose: the replay must hand back
    // the recorded receipt, not the judged invoice.
    const auto replay = std::make_shared<const EngineReplay>(ModelAnswer{judged, FileCategory::receipt, false}, true);
    EXPECT_TRUE(replay->modelOn());
    EXPECT_EQ(replay->answer()->said, FileCategory::receipt);

    const EngineReplay missing(std::nullopt, false);
    EXPECT_FALSE(missing.answer().has_value());
    EXPECT_FALSE(missing.modelOn());
}

// An absent optional leaves its key out of the stored object instead of writing null, while "sure"
// is written even when false. QJsonObject returns its keys sorted, so the expected lists are in
// alphabetical order.
TEST(EngineTrace, WritesTheModelAnswerWithOnlyTheKeysItHas)
{
    Judgement judged;
    judged.category = FileCategory::bankStatement;
    judged.title = u"Monzo statement"_s;
    // Midnight UTC on 1 May 2024, in whole seconds.
    judged.date = QDateTime::fromSecsSinceEpoch(1'714'521'600, Qt::UTC);
    judged.summary = u"A bank statement for April."_s;
    judged.saw = true;

    struct Case
    {
        ModelAnswer answer;
        QStringList keys;
    };
    const QList<Case> cases = {
        {{std::nullopt, std::nullopt, false}, {u"sure"_s}},
        {{std::nullopt, FileCategory::taxDocument, true}, {u"said"_s, u"sure"_s}},
        {{judged, FileCategory::invoice, false}, {u"judged"_s, u"said"_s, u"sure"_s}},
    };
    for (const Case &test : cases) {
        const QJsonObject object = encoded(test.answer);
        EXPECT_EQ(object.keys(), test.keys);
        // Decoding must give back an equal answer, including the optionals that left no key.
        EXPECT_EQ(json::Coder<ModelAnswer>::decode(object), test.answer);
    }
    const QJsonObject full = encoded(cases[2].answer);
    EXPECT_EQ(full[u"said"_s], u"invoice"_s);
    EXPECT_EQ(full[u"sure"_s], false);
    EXPECT_EQ(full[u"judged"_s].toObject().keys(),
              QStringList({u"category"_s, u"date"_s, u"saw"_s, u"summary"_s, u"title"_s}));
    EXPECT_EQ(full[u"judged"_s][u"category"_s], u"bankStatement"_s);
}

TEST(EngineTrace, ReadsStoredAnswersLeniently)
{
    // An absent key and a null mean the same for the optional parts, and an unknown key such as
    // "note" is ignored.
    EXPECT_EQ(decoded(R"({"sure": true})"), ModelAnswer({std::nullopt, std::nullopt, true}));
    EXPECT_EQ(decoded(R"({"judged": null, "said": null, "sure": false, "note": "x"})"),
              ModelAnswer({std::nullopt, std::nullopt, false}));
    // A judgement can be read without a category or a date.
    const ModelAnswer read = decoded(R"({"judged": {"summary": "", "saw": false, "title": "Acme"}, "sure": true})");
    ASSERT_TRUE(read.judged.has_value());
    EXPECT_EQ(read.judged->title, u"Acme"_s);

    // Leniency ends where "sure" is missing or isn't a boolean, where a category isn't spelt
    // exactly ("Invoice" for "invoice"), and where a judgement has nothing but a summary. Keys are
    // case-sensitive too, so "Sure" doesn't count as "sure".
    for (const QByteArray &text :
         {R"({"said": "invoice"})"_ba, R"({"sure": "yes"})"_ba, R"({"said": "Invoice", "sure": true})"_ba,
          R"({"judged": {"summary": "x"}, "sure": true})"_ba, R"({"Sure": true})"_ba})
        EXPECT_THROW(decoded(text), DecodingError) << text.toStdString();
}

TEST(EngineTrace, IsTheEnginesOwnTraceType)
{
    // These are checked while compiling; the test body has nothing left to do at run time.
    static_assert(std::is_same_v<Pellamer::Trace, EngineTrace>);
    static_assert(std::is_same_v<Pellamer::Replay, EngineReplay>);
    static_assert(std::is_same_v<Pellamer::Context, EngineContext>);
    SUCCEED();
}
