// The main thread's share of finding and naming the occasions of a folder page of 5,000 picture proposals through the
// application model (the grouping runs on the pool): the thread's own processor time while the model's occasions()
// runs, against a target of 16 ms, beside the wall time of the whole call.
#include "Model/AppModel.h"
#include "Model/Preferences.h"

#include "Support/AsyncTest.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <ctime>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int proposalCount = 5'000;
constexpr double targetMilliseconds = 16;

double threadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Twenty pictures a day at home, every tenth day two days away at the sea, and a party every seventh day.
QList<Proposal> page()
{
    QList<Proposal> made;
    const QDateTime start(QDate(2024, 1, 1), QTime(8, 0), QTimeZone::utc());
    for (int index = 0; index < proposalCount; ++index) {
        const int day = index / 20;
        const bool away = day % 10 == 3 || day % 10 == 4;
        const bool party = day % 7 == 5;
        const QString name = u"IMG_%1.jpg"_s.arg(index, 5, 10, QLatin1Char('0'));
        Proposal proposal(FileUrl::fromPath(u"/photos/"_s + name), name, FileUrl::fromPath(u"/photos/Pictures"_s),
                          FileCategory::photo, QString(), Proposal::Source::basicRules, std::nullopt);
        Moment moment;
        moment.taken = start.addSecs(qint64(day) * 86400 + (index % 20) * 1500);
        moment.latitude = away ? 43.3 : 48.85 + (index % 5) * 0.001;
        moment.longitude = away ? 5.37 : 2.35;
        moment.labels = party  ? QStringList{u"balloon"_s, u"cake"_s, u"person"_s}
                        : away ? QStringList{u"beach"_s, u"sky"_s}
                               : QStringList{u"indoor"_s};
        proposal.moment = moment;
        made.append(proposal);
    }
    return made;
}

void occasionsOfAPage(benchmark::State &state)
{
    QTemporaryDir folder;
    AppModel model(AppModel::Services::test(folder.path()));
    PellamSettings settings = model.preferences().settings();
    settings.useAppleIntelligence = false;
    model.preferences().setSettings(settings);
    const QList<Proposal> among = page();
    double mainThread = 0;
    double wall = 0;
    qsizetype named = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const double before = threadMilliseconds();
        named = test::await(model.occasions(among)).size();
        mainThread = threadMilliseconds() - before;
        wall = double(clock.nsecsElapsed()) / 1e6;
    }
    state.counters["mainThreadMs"] = mainThread;
    state.counters["wallMs"] = wall;
    state.counters["named"] = double(named);
    state.counters["targetMs"] = targetMilliseconds;
    if (mainThread > targetMilliseconds)
        state.SkipWithError("the main thread's share is over its target");
}

} // namespace

BENCHMARK(occasionsOfAPage)->Unit(benchmark::kMillisecond)->Iterations(5);
