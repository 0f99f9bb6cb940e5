// The command palette with 50 watched folders (212 rows): one keystroke (every command built from the model, then
// filtered by the typed words and handed to the list), beside a plain substring filter of the same titles; and the
// card's first frame, beside a card of one line of text. Offscreen, software renderer. Targets: under 2 ms a
// keystroke; a first frame under 100 ms.
#include "Look/EnvironmentValues.h"
#include "Model/AppModel.h"
#include "Model/FolderPages.h"
#include "Model/HistoryKeeping.h"
#include "Model/Navigation.h"
#include "Model/WatchedFolders.h"
#include "Screens/CommandBar/CommandRows.h"
#include "Shell/ScreenParts.h"

#include "QuickBench.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// What the user types, a letter at a time, then takes back.
const QStringList keystrokes = [] {
    const QString typed = u"go to clean"_s;
    QStringList made;
    for (qsizetype length = 1; length <= typed.size(); ++length)
        made.append(typed.left(length));
    for (qsizetype length = typed.size() - 1; length >= 0; --length)
        made.append(typed.left(length));
    return made;
}();

// 50 watched folders, each with four files waiting (two not sure) and a last sort to undo: sort, check, undo and
// open rows for each, then the twelve fixed ones.
struct Palette
{
    Palette()
    {
        QList<FileUrl> folders;
        QHash<FileUrl, FolderState> states;
        QList<HistoryEntry> history;
        for (int index = 0; index < 50; ++index) {
            const FileUrl folder = FileUrl::fromPath(QDir(bench::home().path()).filePath(u"Folder %1"_s.arg(index)));
            FolderState state;
            for (int file = 0; file < 4; ++file) {
                Proposal proposal(folder.appending(u"scan %1.pdf"_s.arg(file)), u"Bill %1.pdf"_s.arg(file),
                                  std::nullopt, FileCategory::invoice, QString(), Proposal::Source::basicRules,
                                  std::nullopt);
                proposal.sure = file < 2;
                state.proposals.append(proposal);
            }
            const FileUrl from = folder.appending(u"old.pdf"_s);
            const FileUrl to = folder.appending(u"Finance/Old.pdf"_s);
            state.sorted.append({to, from, u"Finance"_s});
            history.append(HistoryEntry{.id = QUuid::createUuid(),
                                        .batch = QUuid::createUuid(),
                                        .date = QDateTime::currentDateTimeUtc(),
                                        .from = from,
                                        .to = to});
            folders.append(folder);
            states.insert(folder, state);
        }
        model.watchedFolders().setFolders(folders);
        model.folderPages().setStates(states);
        model.historyKeeping().setHistory(history);
        model.navigation().setCommandBarShown(true);
    }

    AppModel model{[] {
        auto services = AppModel::Services::test(QDir(bench::home().path()).filePath(u"profile"_s));
        services.watchesAtStart = false;
        return services;
    }()};
    CommandRows rows{ScreenParts::commandBar(model), {}};
};

void keystroke(benchmark::State &state)
{
    Palette palette;
    const auto find = [](const QString &) {};
    qsizetype turn = 0;
    for (auto _ : state) {
        const QString &text = keystrokes[turn++ % keystrokes.size()];
        benchmark::DoNotOptimize(CommandRows::matching(palette.rows.commands(), text, find));
        palette.rows.setText(text);
    }
    state.counters["rows"] = double(palette.rows.commands().size());
    state.counters["targetMilliseconds"] = 2;
}

// The baseline: the same titles kept by a case-blind substring test, nothing built.
void substringBaseline(benchmark::State &state)
{
    Palette palette;
    QStringList titles;
    for (const CommandRows::Command &command : palette.rows.commands())
        titles.append(command.title);
    qsizetype turn = 0;
    for (auto _ : state) {
        const QString &text = keystrokes[turn++ % keystrokes.size()];
        QStringList kept;
        for (const QString &title : titles)
            if (title.contains(text, Qt::CaseInsensitive))
                kept.append(title);
        benchmark::DoNotOptimize(kept);
    }
}

// A card made over the rows, until its first frame.
double open(QQuickWindow &window, const QByteArray &qml, CommandRows &rows, std::unique_ptr<QQuickItem> &shown)
{
    return bench::timedFrame(window, [&] {
        QQmlComponent component(&bench::engine());
        component.setData(qml, QUrl(u"qrc:/command-bar-bench.qml"_s));
        shown.reset(qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{u"rows"_s, QVariant::fromValue<QObject *>(&rows)}})));
        qobject_cast<EnvironmentValues *>(qmlAttachedPropertiesObject<EnvironmentValues>(shown.get(), true))
            ->setAnimationsOff(true);
        shown->setParentItem(window.contentItem());
    });
}

void frame(benchmark::State &state, const QByteArray &qml)
{
    Palette palette;
    QQuickWindow window;
    window.resize(700, 520);
    window.show();
    std::unique_ptr<QQuickItem> shown;
    // The QML is compiled once per process, before the first card opens: not part of a card's frame.
    open(window, qml, palette.rows, shown);
    shown.reset();
    for (auto _ : state) {
        palette.model.navigation().setCommandBarShown(true);
        state.SetIterationTime(open(window, qml, palette.rows, shown) / 1000);
        state.PauseTiming();
        shown.reset();
        palette.model.navigation().setCommandBarShown(false);
        state.ResumeTiming();
    }
    state.counters["rows"] = palette.rows.count();
    state.counters["targetMilliseconds"] = 100;
}

void firstFrame(benchmark::State &state)
{
    frame(state, "import Pellam.Screens.CommandBar\nCommandBar {}");
}

// The baseline: a card of the same size with one line of text.
void plainCardBaseline(benchmark::State &state)
{
    frame(state, "import QtQuick\nimport Pellam.Screens.CommandBar\n"
                 "Rectangle { required property CommandRows rows; width: 580; height: 420; radius: 22\n"
                 "  Text { anchors.centerIn: parent; text: rows.placeholder } }");
}

BENCHMARK(keystroke)->Unit(benchmark::kMillisecond);
BENCHMARK(substringBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(firstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(plainCardBaseline)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QSG_RENDER_LOOP", "basic");
    return bench::quickBenchMain(argc, argv);
}
