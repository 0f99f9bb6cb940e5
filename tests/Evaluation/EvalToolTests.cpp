// quillory-eval, run as its built program on copies of the project's evaluation folder.
#include "EvaluationFolder.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace pellam {
namespace {

using namespace Qt::Literals::StringLiterals;
using test::TempFolder;

struct Finished
{
    int code = -1;
    QString out;
    QString err;
};

Finished runTool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(QUILLORY_EVAL), arguments);
    // ASSERT_ macros can't be used in a function that returns a value, so running past two minutes
    // is noted as a failure and the output is still gathered.
    EXPECT_TRUE(tool.waitForFinished(120000));
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()),
            QString::fromUtf8(tool.readAllStandardError())};
}

QString evaluationCopy(const TempFolder &folder)
{
    return test::evaluationCopy(folder, QUILLORY_EVAL_FOLDER);
}

TEST(EvalTool, HelpTellsEachVerbAndBadCommandsFail)
{
    const Finished help = runTool({u"--help"_s});
    EXPECT_EQ(help.code, 0);
    // The line break, two spaces and closing space tie each verb to its own line of the list, so a
    // mention within a sentence doesn't count.
    for (const QString &verb :
         {u"score"_s, u"explain"_s, u"calibrate"_s, u"golden"_s, u"timing"_s, u"hostile"_s, u"robust"_s})
        EXPECT_TRUE(help.out.contains(u"\n  "_s + verb + u' ')) << qPrintable(verb);
    // Code 2 stands for a command that can't be understood, code 1 for a run that was started and
    // failed.
    EXPECT_EQ(runTool({u"sort"_s, u"/tmp"_s}).code, 2);
    EXPECT_EQ(runTool({u"robust"_s, u"/tmp"_s, u"--seconds"_s, u"nan"_s}).code, 2);
    const TempFolder empty;
    const Finished missing = runTool({u"score"_s, empty.path()});
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(missing.err.contains(u"truth.json"_s)) << qPrintable(missing.err);
}

TEST(EvalTool, ScoresRecordsAndReportsARegressionOfAWorseEngine)
{
    const TempFolder folder;
    const QString eval = evaluationCopy(folder);
    const Finished first = runTool({u"score"_s, eval, u"--record"_s});
    ASSERT_EQ(first.code, 0) << qPrintable(first.err);
    EXPECT_TRUE(first.out.startsWith(u"Scoreboard: rules\npapers                       3 of   3  100%"_s))
        << qPrintable(first.out);
    EXPECT_TRUE(first.err.contains(u"scored 6 of 6 files\n"_s)) << qPrintable(first.err);
    EXPECT_TRUE(QFile::exists(eval + u"/scores.json"_s));

    const TempFolder settings;
    // Without renaming the papers fall from 3 right to 0, which gives the second run something to
    // report against the first one's record.
    const QString worse = settings.write(u"worse.json"_s, R"({"renameFiles": false, "useAppleIntelligence": false})");
    const Finished second =
        runTool({u"score"_s, eval, u"--record"_s, u"--label"_s, u"worse"_s, u"--settings"_s, worse});
    // A regression is told in the output only; the exit code stays 0.
    ASSERT_EQ(second.code, 0) << qPrintable(second.err);
    EXPECT_TRUE(second.out.contains(u"(was 3 of 3 in “rules”)"_s)) << qPrintable(second.out);
    EXPECT_TRUE(second.out.contains(u"\nRegressions:\npapers: 0 of 3, best was 3\n"_s)) << qPrintable(second.out);
}

TEST(EvalTool, ExplainsAFileAsItsRecords)
{
    const TempFolder folder;
    const QString file = evaluationCopy(folder) + u"/papers/document.txt"_s;
    const Finished records = runTool({u"explain"_s, file, u"--json"_s});
    ASSERT_EQ(records.code, 0) << qPrintable(records.err);
    const QJsonObject both = QJsonDocument::fromJson(records.out.toUtf8()).object();
    EXPECT_TRUE(both.value(u"content"_s).toObject().value(u"text"_s).toString().startsWith(u"Boarding Pass"_s));
    EXPECT_EQ(both.value(u"proposal"_s).toObject().value(u"category"_s).toString(), u"ticket"_s);
}

TEST(EvalTool, GoldenRunsCompareWithTheirOwnRecords)
{
    const TempFolder folder;
    const QString eval = evaluationCopy(folder);
    const Finished golden = runTool({u"golden"_s, eval});
    ASSERT_EQ(golden.code, 0) << qPrintable(golden.err);
    const TempFolder kept;
    // The printed records must work unchanged as the file for --against.
    const QString earlier = kept.write(u"golden.json"_s, golden.out.toUtf8());
    const Finished again = runTool({u"golden"_s, eval, u"--against"_s, earlier});
    ASSERT_EQ(again.code, 0) << qPrintable(again.err);
    EXPECT_EQ(again.out, u"no differences\n"_s);
}

} // namespace
} // namespace pellam
