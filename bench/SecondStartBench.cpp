// A second start of `quillory` that hands one link to the running application and ends, beside `dbus-send` making the
// same Open call, both against one running `quillory` on a bus of the benchmark's own; the target is 200 ms for the
// second start.
#include "RunningApplication.h"
#include "Support/TemporaryHome.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr double targetMilliseconds = 200;
// A link the application reads and passes over: the handing over is what is measured.
const QString link = u"quillory://why"_s;

// Runs `program` against the application, reporting a failed call.
void run(benchmark::State &state, const RunningApplication &running, const QString &program,
         const QStringList &arguments)
{
    QProcess process;
    process.setProcessEnvironment(running.environment);
    process.start(program, arguments);
    if (!process.waitForFinished() || process.exitCode() != 0)
        state.SkipWithError(("the call failed: " + process.readAllStandardError()).constData());
}

// Started once, kept running until the benchmarks end.
RunningApplication &running()
{
    static RunningApplication application;
    return application;
}

void targetNote(benchmark::State &state)
{
    state.counters["target_ms"] = targetMilliseconds;
}

void BM_SecondStartHandsALinkOver(benchmark::State &state)
{
    RunningApplication &application = running();
    for (auto _ : state)
        run(state, application, QStringLiteral(QUILLORY_PROGRAM), {link});
    targetNote(state);
}
BENCHMARK(BM_SecondStartHandsALinkOver)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DbusSendOfTheSameCall(benchmark::State &state)
{
    RunningApplication &application = running();
    for (auto _ : state)
        run(state, application, u"dbus-send"_s,
            {u"--session"_s, u"--print-reply"_s, u"--dest=com.quillory.app"_s, u"/com/quillory/app"_s,
             u"com.quillory.app.Open"_s, u"array:string:"_s + link, u"array:string:"_s});
    targetNote(state);
}
BENCHMARK(BM_DbusSendOfTheSameCall)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    pellam::test::moveHomeInto(home);
    QCoreApplication core(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
