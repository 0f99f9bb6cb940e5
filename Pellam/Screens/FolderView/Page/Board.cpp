// Turning one folder's state into its cards, ranked: occasions, picture themes, plain pictures, the kinds' folders,
// everything else by name, duplicates last.
#include "Screens/FolderView/Page/Board.h"

#include "Model/DestinationGroups.h"
#include "Naming/NameBuilder.h"
#include "Records/FileCategory.h"
#include "Records/Theme.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

namespace pellam {
namespace {

// Groups a folder's proposals and sorted files into cards, one per group id, then orders the cards
// and deals them into the photo, other and duplicates parts of a board. Board::of gathers cards in
// order of first appearance and sorts them afterwards by rank and id, so the display order doesn't
// depend on the order of the files. The ranks come from two folder lists, each built once on first
// use. The card methods defined here work from the id, and the title also looks in the user's
// folder names.
const QString images = QStringLiteral("Images");

// The slash is part of the test: a path below the events folder is an occasion, the bare folder
// isn't.
bool isOccasion(const QString &id)
{
    return id.startsWith(Proposal::eventsFolder + u'/');
}

QStringList parts(const QString &id)
{
    return id.split(u'/', Qt::SkipEmptyParts);
}

// "Images/<theme>" in theme order, then "Images".
const QStringList &pictureFolders()
{
    static const QStringList folders = [] {
        QStringList list;
        for (const Theme theme : Theme::allCases())
            list.append(images + u'/' + theme.folderName());
        list.append(images);
        return list;
    }();
    return folders;
}

// Each kind's default folder, at its first place.
const QStringList &categoryFolders()
{
    static const QStringList folders = [] {
        QStringList list;
        for (const FileCategory category : FileCategory::allCases()) {
            // Kinds without a folder are skipped, and kinds that share one count once, so a
            // folder's index is its rank among distinct folders.
            if (const auto name = category.folderName(); name && !list.contains(*name))
                list.append(*name);
        }
        return list;
    }();
    return folders;
}

// Lower comes first. Occasions share -1, picture folders take their index from 0, and a path whose
// first part is a kind's folder takes 100 plus that folder's index. A subfolder of the third
// kind's folder thus ranks 102, level with the folder itself; what matches nothing gets 150.
int rank(const QString &id)
{
    if (isOccasion(id))
        return -1;
    if (const qsizetype picture = pictureFolders().indexOf(id); picture >= 0)
        return int(picture);
    const QStringList split = parts(id);
    const qsizetype category = categoryFolders().indexOf(split.isEmpty() ? QString() : split.first());
    return category >= 0 ? 100 + int(category) : 150;
}

} // namespace

QString CardModel::title(const QMap<QString, QString> &folderNames) const
{
    if (id == images)
        return QStringLiteral("Other photos");
    // Only an id without a slash is looked up; a missing or empty name falls through to the path's
    // last part.
    if (!id.contains(u'/')) {
        if (const QString own = folderNames.value(id); !own.isEmpty())
            return own;
    }
    const QStringList split = parts(id);
    if (isOccasion(id) && !split.isEmpty())
        return NameBuilder::withoutStamp(split.last());
    // An id with no parts, such as an empty one, is returned as it stands.
    return split.isEmpty() ? id : split.last();
}

std::optional<QString> CardModel::family() const
{
    const QStringList split = parts(id);
    if (split.size() < 2)
        return std::nullopt;
    return split.first();
}

bool CardModel::isFolder() const
{
    return id != DestinationGroups::renamedInPlace() && !isDuplicates();
}

bool CardModel::isPhotos() const
{
    return id == images || id.startsWith(images + u'/') || isOccasion(id);
}

Board Board::of(const FolderState &state, const QMap<QString, QString> &folderNames)
{
    QList<CardModel> cards;
    // Maps an id to an index, not a pointer, because appending a card may move the list's storage.
    QHash<QString, qsizetype> at;
    const auto indexOf = [&](const QString &id) {
        const auto found = at.constFind(id);
        if (found != at.cend())
            return *found;
        // The size before the append is the index the new card is about to get, so the two lines
        // must keep this order.
        at.insert(id, cards.size());
        cards.append(CardModel{id, {}, {}});
        return cards.size() - 1;
    };
    const auto cardFor = [&](const QString &id) -> CardModel & { return cards[indexOf(id)]; };
    // Thousands of files go from one folder to a few hundred: whether a file moves and where to depend only on its
    // folder and its destination, so each pair is worked out once (comparing paths canonically is slow).
    QHash<std::pair<FileUrl, FileUrl>, QString> groupOf;
    const QString inPlace = DestinationGroups::group(std::nullopt, folderNames);
    // A group recorded in the state wins over the proposal's destination. Without either, or when
    // the file wouldn't move, the proposal goes to the in-place card.
    const auto group = [&](const Proposal &proposal) -> QString {
        const auto placed = state.groups.constFind(proposal.original());
        if (placed != state.groups.cend())
            return *placed;
        if (!proposal.destinationFolder)
            return inPlace;
        const std::pair key{proposal.original().parent(), *proposal.destinationFolder};
        auto found = groupOf.constFind(key);
        if (found == groupOf.cend())
            found = groupOf.insert(
                key, proposal.moves() ? DestinationGroups::group(proposal.destinationFolder, folderNames) : inPlace);
        return *found;
    };
    // Each card's list is sized before it is filled: growing it would copy every proposal again.
    QList<qsizetype> cardOf;
    cardOf.reserve(state.proposals.size());
    QList<qsizetype> counts;
    // First pass: note each proposal's card and count per card. Groups A, B, A give cardOf 0, 1, 0
    // and counts 2, 1; the resize adds a zero for a card just made.
    for (const Proposal &proposal : state.proposals) {
        cardOf.append(indexOf(group(proposal)));
        counts.resize(cards.size());
        ++counts[cardOf.last()];
    }
    // Must run before the sorted files are added: they can make further cards, which have no entry
    // in counts.
    for (qsizetype card = 0; card < cards.size(); ++card)
        cards[card].planned.reserve(counts[card]);
    for (qsizetype index = 0; index < state.proposals.size(); ++index)
        cards[cardOf[index]].planned.append(state.proposals[index]);
    for (const SortedFile &file : state.sorted)
        cardFor(file.group).sorted.append(file);

    // Sorts pairs of rank and index, so the cards themselves stay put until they are moved out
    // below.
    QList<std::pair<int, qsizetype>> order;
    order.reserve(cards.size());
    for (qsizetype i = 0; i < cards.size(); ++i)
        order.append({rank(cards[i].id), i});
    // Equal ranks are ordered by id, which also puts a folder ahead of its own subfolders.
    std::stable_sort(order.begin(), order.end(), [&](const auto &a, const auto &b) {
        return a.first != b.first ? a.first < b.first : cards[a.second].id < cards[b.second].id;
    });

    Board board;
    // Each index occurs once, so no card is read after its move, and each list keeps the sorted
    // order.
    for (const auto &[cardRank, index] : order) {
        CardModel &card = cards[index];
        if (card.isPhotos())
            board.photos.append(std::move(card));
        else if (card.isDuplicates())
            board.duplicates = std::move(card);
        else
            board.others.append(std::move(card));
    }
    return board;
}

QList<CardModel> Board::all() const
{
    QList<CardModel> list = photos + others;
    if (duplicates)
        list.append(*duplicates);
    return list;
}

// Returns a copy, so the result outlives the board; ids are unique, so the first match is the one.
std::optional<CardModel> Board::card(const QString &id) const
{
    for (const auto *side : {&photos, &others}) {
        for (const CardModel &card : *side) {
            if (card.id == id)
                return card;
        }
    }
    if (duplicates && duplicates->id == id)
        return duplicates;
    return std::nullopt;
}

} // namespace pellam
