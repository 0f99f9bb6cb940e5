// A folder page's board, rebuilt on every evaluation and key press: 20,000 waiting files in 300 cards, beside a plain
// grouping of the same files by their card (a hash of lists, no ranking) in the same run.
#include "Screens/FolderView/Page/Board.h"

#include <QHash>

#include <benchmark/benchmark.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int fileCount = 20000;
constexpr int cardCount = 300;

// Occasions, picture themes and plain pictures, the kinds' folders with subfolders, and folders of the user's own;
// every tenth file placed by hand on another card; a tenth of the files renamed in place.
const FolderState &sample()
{
    static const FolderState state = [] {
        const QString home = u"/srv/ann/"_s;
        const QStringList families{u"Events/Trip %1"_s, u"Images/Theme %1"_s, u"Finance/Year %1"_s,
                                   u"Documents/Box %1"_s, u"Folder %1"_s};
        QStringList folders;
        for (int card = 0; card < cardCount; ++card)
            folders.append(families[card % families.size()].arg(card));
        FolderState state;
        const FileUrl downloads = FileUrl::fromPath(home + u"Downloads"_s);
        for (int index = 0; index < fileCount; ++index) {
            const FileUrl file = downloads.appending(u"file %1.pdf"_s.arg(index));
            std::optional<FileUrl> to;
            if (index % 10 != 3)
                to = FileUrl::fromPath(home + folders[index % cardCount]);
            state.proposals.append(Proposal(file, u"File %1.pdf"_s.arg(index), to, FileCategory::other, QString(),
                                            Proposal::Source::unchanged, std::nullopt));
            if (index % 10 == 7)
                state.groups.insert(file, folders[(index * 7) % cardCount]);
        }
        return state;
    }();
    return state;
}

void board(benchmark::State &state)
{
    const QMap<QString, QString> names{{u"Finance"_s, u"Money"_s}};
    for (auto _ : state)
        benchmark::DoNotOptimize(Board::of(sample(), names));
}

// The least any board does: each file onto the list of its card's key, the hand-placed card or the destination.
void plainGrouping(benchmark::State &state)
{
    for (auto _ : state) {
        QHash<QString, QList<Proposal>> groups;
        for (const Proposal &proposal : sample().proposals) {
            const auto placed = sample().groups.constFind(proposal.original());
            const QString key = placed != sample().groups.cend() ? *placed
                                : proposal.destinationFolder     ? proposal.destinationFolder->path()
                                                                 : QString();
            groups[key].append(proposal);
        }
        benchmark::DoNotOptimize(groups);
    }
}

} // namespace

BENCHMARK(board)->Unit(benchmark::kMillisecond);
BENCHMARK(plainGrouping)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
