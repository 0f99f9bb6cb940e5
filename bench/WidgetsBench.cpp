// quillory-widgets with both widgets placed, beside a one-rectangle Qt Quick window started the same way in the same
// run: resident memory once both have drawn (and the proportional share, which counts pages shared with other
// processes in part), and the times the widgets program wakes in a minute of nothing changing. That minute starts once
// the start's idle pool threads have ended (Qt lets them go after 30 s).
#include "Foundation/FileUrl.h"
#include "WidgetSnapshot.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// One field ("VmRSS", "voluntary_ctxt_switches", "Pss") of a status file, in its unit.
qint64 statusField(const QString &status, const QByteArray &field)
{
    QFile file(status);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').front().toLongLong();
    }
    return 0;
}

// Each thread's switches off the processor so far: every wake-up ends in one.
QHash<QString, qint64> switches(qint64 pid)
{
    QHash<QString, qint64> byThread;
    const QString tasks = u"/proc/%1/task"_s.arg(pid);
    for (const QString &task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString status = tasks + u'/' + task + u"/status"_s;
        byThread.insert(task, statusField(status, "voluntary_ctxt_switches") +
                                  statusField(status, "nonvoluntary_ctxt_switches"));
    }
    return byThread;
}

// Switches between two looks; a thread that came meanwhile counts whole, one that ended counts one.
qint64 wakeUps(const QHash<QString, qint64> &before, const QHash<QString, qint64> &after)
{
    qint64 woken = 0;
    for (auto thread = after.begin(); thread != after.end(); ++thread)
        woken += thread.value() - before.value(thread.key(), 0);
    for (auto thread = before.begin(); thread != before.end(); ++thread)
        woken += after.contains(thread.key()) ? 0 : 1;
    return woken;
}

// A program of the run, in a home of its own, off the session bus; left running until the object goes.
class Started
{
public:
    Started(const QString &program, const QStringList &arguments, const QTemporaryDir &home)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            environment.insert(QString::fromLatin1(variable), home.filePath(QString::fromLatin1(variable)));
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path=/nonexistent"_s);
        if (!environment.contains(u"QT_QPA_PLATFORM"_s))
            environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        m_process.setProcessEnvironment(environment);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start(program, arguments);
        m_process.waitForStarted();
    }
    ~Started()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
    }
    qint64 pid() const { return m_process.processId(); }
    double residentMegabytes() const { return double(statusField(u"/proc/%1/status"_s.arg(pid()), "VmRSS")) / 1024; }
    double proportionalMegabytes() const
    {
        return double(statusField(u"/proc/%1/smaps_rollup"_s.arg(pid()), "Pss")) / 1024;
    }

private:
    QProcess m_process;
};

// Until the program's memory has stayed the same for a second: it has drawn and has nothing more to do.
void settle(const Started &started)
{
    double last = -1;
    for (int tries = 0; tries < 30; ++tries) {
        QThread::sleep(1);
        const double now = started.residentMegabytes();
        if (now == last)
            return;
        last = now;
    }
}

void widgetsBesideOneRectangle(benchmark::State &state)
{
    QTemporaryDir home;
    WidgetSnapshot summary{.waiting = 12, .sortedToday = 3, .sortedThisWeek = 34};
    for (int n = 0; n < 8; ++n)
        summary.comingUp.append({.title = u"Pay bill %1"_s.arg(n), .date = QDateTime::currentDateTimeUtc().addDays(n)});
    summary.save(FileUrl::fromPath(home.filePath(u"XDG_DATA_HOME/Pellam/widget.json"_s)));
    QDir().mkpath(home.filePath(u"XDG_CONFIG_HOME/Pellam"_s));
    QFile config(home.filePath(u"XDG_CONFIG_HOME/Pellam/QuilloryWidgets.conf"_s));
    if (!config.open(QIODevice::WriteOnly)) {
        state.SkipWithError("no settings file");
        return;
    }
    config.write("[widgets]\n1\\kind=pond\n1\\family=medium\n1\\x=40\n1\\y=40\n"
                 "2\\kind=comingUp\n2\\family=large\n2\\x=40\n2\\y=240\nsize=2\n");
    config.close();

    for (auto _ : state) {
        const Started rectangle(QStringLiteral(ONE_RECTANGLE_PROBE), {}, home);
        const Started widgets(QStringLiteral(QUILLORY_WIDGETS), {}, home);
        settle(rectangle);
        settle(widgets);
        QThread::sleep(35);
        const QHash<QString, qint64> before = switches(widgets.pid());
        QThread::sleep(60);
        state.counters["wakeups_60s"] = double(wakeUps(before, switches(widgets.pid())));
        state.counters["widgets_MB"] = widgets.residentMegabytes();
        state.counters["rectangle_MB"] = rectangle.residentMegabytes();
        state.counters["ratio"] = widgets.residentMegabytes() / rectangle.residentMegabytes();
        state.counters["widgets_PSS_MB"] = widgets.proportionalMegabytes();
        state.counters["rectangle_PSS_MB"] = rectangle.proportionalMegabytes();
        state.counters["PSS_ratio"] = widgets.proportionalMegabytes() / rectangle.proportionalMegabytes();
    }
}

} // namespace

BENCHMARK(widgetsBesideOneRectangle)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
