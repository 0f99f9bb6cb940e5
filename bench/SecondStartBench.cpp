// A second start of `quillory` that hands one link to the running application and ends, beside `dbus-send` making the
// same Open call, both against one running `quillory` on a bus of the benchmark's own; the target is 200 ms for the
// second start.
#include "Support/PrivateBus.h"
#include "Support/TemporaryHome.h"

#include <QCoreApplication>
#include <QDBusServiceWatcher>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr double targetMilliseconds = 200;
// A link the application reads and passes over: the handing over is what is measured.
const QString link = u"quillory://why"_s;

// The application started once with a test profile, kept running until the benchmarks end.
struct Running
{
    pellam::test::PrivateBus bus;
    QTemporaryDir profile;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QProcess application;

    Running()
    {
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.address());
        environment.insert(u"QUILLORY_TEST_PROFILE"_s, profile.path());
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        QDBusConnection watching = bus.connect(u"watching"_s);
        QDBusServiceWatcher watcher(u"com.quillory.app"_s, watching, QDBusServiceWatcher::WatchForRegistration);
        QEventLoop loop;
        QObject::connect(&watcher, &QDBusServiceWatcher::serviceRegistered, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        application.setProcessEnvironment(environment);
        application.start(QStringLiteral(QUILLORY_PROGRAM), {u"--at-login"_s});
        loop.exec();
    }
    ~Running()
    {
        application.terminate();
        application.waitForFinished();
    }

    void run(benchmark::State &state, const QString &program, const QStringList &arguments) const
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        if (!process.waitForFinished() || process.exitCode() != 0)
            state.SkipWithError(("the call failed: " + process.readAllStandardError()).constData());
    }
};

Running &running()
{
    static Running application;
    return application;
}

void targetNote(benchmark::State &state)
{
    state.counters["target_ms"] = targetMilliseconds;
}

void BM_SecondStartHandsALinkOver(benchmark::State &state)
{
    Running &application = running();
    for (auto _ : state)
        application.run(state, QStringLiteral(QUILLORY_PROGRAM), {link});
    targetNote(state);
}
BENCHMARK(BM_SecondStartHandsALinkOver)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DbusSendOfTheSameCall(benchmark::State &state)
{
    Running &application = running();
    for (auto _ : state)
        application.run(state, u"dbus-send"_s,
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
