// Rule suggestions drawn from the user's habits.
#include "Naming/Habits.h"

#include <algorithm>
#include <array>

using namespace Qt::Literals::StringLiterals;

namespace pellam::Habits {
namespace {

// Turns what the user did repeatedly into rules to offer, each paired with a sentence that gives
// the reason. Four adders, for taught words, files put back, kept names and senders, append to one
// list, each applying its own repeat threshold. suggestions() then drops what the user already has
// or has dismissed and sorts the rest by rule text. The adders do not look at existing rules, so
// that filter has to run after all of them.
constexpr qsizetype missingTimes = 2;
// Compared with whole lower-cased words, so forms that are often written with a dot are listed
// both with and without it.
constexpr std::array companyForms = {u"inc",         u"inc.",    u"ltd",     u"ltd.", u"llc", u"gmbh",
                                     u"pvt",         u"private", u"limited", u"co",   u"co.", u"corp",
                                     u"corporation", u"plc",     u"ag",      u"sa",   u"bv"};

QString kinds(FileCategory category)
{
    return category.plural().toLower();
}

QString capitalised(const QString &word)
{
    // A character outside the basic plane takes two UTF-16 units, and upper-casing only the first
    // would split the pair. An empty word gives an empty result, because left() and mid() accept
    // positions past the end.
    const qsizetype first = !word.isEmpty() && word.front().isHighSurrogate() ? 2 : 1;
    return word.left(first).toUpper() + word.mid(first);
}

// The name of the folder a file lies in.
QString folderOf(const FileUrl &url)
{
    // Only the last path component is used, so folders of the same name in different places count
    // as one in the groupings below.
    return url.parent().fileName();
}

// Groups in the order their first member came.
template <typename Item> struct Groups
{
    QList<QString> keys;
    QHash<QString, QList<Item>> members;

    void add(const QString &key, const Item &item)
    {
        // operator[] creates an empty list for a new key, and that emptiness is what tells add()
        // to record the key. QHash has no dependable order, so callers walk keys instead of
        // members.
        auto &group = members[key];
        if (group.isEmpty())
            keys.append(key);
        group.append(item);
    }
};

// Shortens a sender to the name used for its folder. Commas go, words are kept up to the first
// company form, and three or more kept words shrink to the first. "Harbour Lane, Ltd." gives
// "Harbour Lane", while "Harbour Lane Paper Ltd" gives "Harbour". A name that starts with a
// company form gives an empty string, which addSenders() skips.
QString shortSender(const QString &name)
{
    const QStringList words = QString(name).remove(u',').split(u' ', Qt::SkipEmptyParts);
    QStringList kept;
    for (const QString &word : words) {
        const QString lower = word.toLower();
        if (std::find(companyForms.begin(), companyForms.end(), QStringView(lower)) != companyForms.end())
            break;
        kept.append(word);
    }
    if (kept.size() >= 3)
        kept = kept.mid(0, 1);
    return kept.join(u' ');
}

void addTaughtWords(QList<RuleSuggestion> &out, const Lessons &lessons, const FolderFor &folderFor)
{
    for (const Lessons::Taught &taught : lessons.repeated()) {
        const auto folder = folderFor(taught.category);
        if (!folder)
            continue;
        const QString word = capitalised(taught.word);
        // The word and the kind are filled in by one two-argument arg() call, so a percent sign
        // inside the word is not taken for a placeholder.
        out.append(
            {Rule("Put "_L1 + word + " files in "_L1 + *folder, {}, {taught.word}, {}, {}, Rule::Action::move, *folder),
             u"You said %1 times that %2 files are %3."_s.arg(taught.times.value_or(missingTimes))
                 .arg(word, kinds(taught.category))});
    }
}

// The batches of several files every one of which was put back: such an undo judges the sort, not one kind.
QSet<QUuid> batchesPutBackWhole(const QList<HistoryEntry> &history)
{
    QHash<QUuid, std::pair<int, int>> counts; // entries, those undone
    for (const HistoryEntry &entry : history) {
        // The binding refers to the pair stored in the hash, which starts at zero for a new batch,
        // so both counters are updated in place.
        auto &[entries, undone] = counts[entry.batch];
        ++entries;
        undone += entry.undone;
    }
    QSet<QUuid> whole;
    for (auto count = counts.cbegin(); count != counts.cend(); ++count)
        if (count->first > 1 && count->second == count->first)
            whole.insert(count.key());
    return whole;
}

// How often the user said so: each file put back on its own, and each batch put back whole once.
qsizetype timesPutBack(const QList<HistoryEntry> &entries, const QSet<QUuid> &wholeBatches)
{
    // With a batch of five put back whole and two files put back on their own, the result is 1 + 2
    // = 3, which just reaches leastPutBack. The set makes the five entries of that batch count
    // once.
    QSet<QUuid> batches;
    qsizetype alone = 0;
    for (const HistoryEntry &entry : entries) {
        if (wholeBatches.contains(entry.batch))
            batches.insert(entry.batch);
        else
            ++alone;
    }
    return alone + batches.size();
}

void addPutBack(QList<RuleSuggestion> &out, const QList<HistoryEntry> &history)
{
    Groups<HistoryEntry> groups;
    for (const HistoryEntry &entry : history) {
        // Entries without a category are left out here, which is what allows the category of a
        // group's first entry to be dereferenced below.
        if (entry.undone && entry.category)
            groups.add(entry.category->rawValue() + u'|' + folderOf(entry.from), entry);
    }
    // Worked out from the full history, not from one group: a batch in which a file of another
    // kind stayed moved must not count as put back whole.
    const QSet<QUuid> wholeBatches = batchesPutBackWhole(history);
    for (const QString &key : std::as_const(groups.keys)) {
        const QList<HistoryEntry> &entries = groups.members[key];
        if (timesPutBack(entries, wholeBatches) < leastPutBack)
            continue;
        const FileCategory kind = *entries.front().category;
        const QString folder = folderOf(entries.front().from);
        // The threshold uses the weighted count, but the sentence tells the user the plain number
        // of files, so it can name seven files where the count was three.
        out.append({Rule("Leave "_L1 + kinds(kind) + " in "_L1 + folder + " alone"_L1, {kind}, {}, {}, {folder},
                         Rule::Action::leaveAlone, QString()),
                    u"You put back %1 %2 Quillory moved from %3."_s.arg(entries.size()).arg(kinds(kind), folder)});
    }
}

void addKeptNames(QList<RuleSuggestion> &out, const QHash<FileCategory, int> &keptNames)
{
    for (auto kept = keptNames.cbegin(); kept != keptNames.cend(); ++kept) {
        if (kept.value() < leastKeptNames)
            continue;
        out.append({Rule("Keep the names of "_L1 + kinds(kept.key()), {kept.key()}, {}, {}, {}, Rule::Action::keepName,
                         QString()),
                    u"You kept the old name of %1 %2."_s.arg(kept.value()).arg(kinds(kept.key()))});
    }
}

void addSenders(QList<RuleSuggestion> &out, const QList<HistoryEntry> &history,
                const QHash<FileUrl, KeyDetails> &details)
{
    Groups<HistoryEntry> groups;
    for (const HistoryEntry &entry : history) {
        // Moves that were undone say nothing about where the papers now lie, so only standing
        // moves of invoices and receipts are counted.
        if (entry.undone || !entry.category ||
            (*entry.category != FileCategory::invoice && *entry.category != FileCategory::receipt))
            continue;
        // Details are looked up by the place the file was moved to. An entry with no details
        // there, or with details that name no vendor, is passed over.
        const auto found = details.constFind(entry.to);
        if (found != details.cend() && found->vendor)
            groups.add(shortSender(*found->vendor), entry);
    }
    for (const QString &vendor : std::as_const(groups.keys)) {
        const QList<HistoryEntry> &entries = groups.members[vendor];
        // The first entry of the group stands for all of them, so the proposed subfolder is built
        // on that entry's folder even when later papers went elsewhere.
        const QString folder = folderOf(entries.front().to);
        // When the folder already bears the sender's name, a rule would only nest a second folder
        // of that name inside it.
        if (entries.size() < leastFromSender || vendor.isEmpty() || folder == vendor)
            continue;
        const QString own = folder + u'/' + vendor;
        out.append({Rule("Put "_L1 + vendor + " receipts and invoices in "_L1 + own,
                         {FileCategory::receipt, FileCategory::invoice}, {vendor}, {}, {}, Rule::Action::move, own),
                    u"%1 papers from %2 are in %3 with everything else."_s.arg(entries.size()).arg(vendor, folder)});
    }
}

} // namespace

QList<RuleSuggestion> suggestions(const QList<HistoryEntry> &history, const QHash<FileCategory, int> &keptNames,
                                  const QHash<FileUrl, KeyDetails> &details, const QList<Rule> &rules,
                                  const QSet<QString> &dismissed, const Lessons &lessons, const FolderFor &folderFor)
{
    QList<RuleSuggestion> all;
    addTaughtWords(all, lessons, folderFor);
    addPutBack(all, history);
    addKeptNames(all, keptNames);
    addSenders(all, history, details);

    // Rule texts are lowered on both sides of the comparison, while dismissed texts are matched
    // exactly as stored.
    QSet<QString> present;
    for (const Rule &rule : rules)
        present.insert(rule.text.toLower());
    QList<RuleSuggestion> offered;
    for (RuleSuggestion &suggestion : all) {
        // The text is read for both checks before the suggestion is moved from, which is also why
        // the loop variable is not const.
        if (!present.contains(suggestion.rule.text.toLower()) && !dismissed.contains(suggestion.rule.text))
            offered.append(std::move(suggestion));
    }
    // Kept names come out of a QHash in no fixed order, so without this sort the list could change
    // between runs. Equal texts stay in the order in which the adders ran.
    std::stable_sort(offered.begin(), offered.end(),
                     [](const RuleSuggestion &a, const RuleSuggestion &b) { return a.rule.text < b.rule.text; });
    return offered;
}

} // namespace pellam::Habits
