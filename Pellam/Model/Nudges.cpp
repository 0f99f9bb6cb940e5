// The home page's suggestions built from the model's state, and the badge's count of them.
#include "Model/Nudges.h"

#include "Look/CountWording.h"
#include "Look/Localized.h"

#include "Foundation/ByteCount.h"

#include <QSet>

#include <algorithm>

namespace pellam::Nudges {

using namespace Qt::Literals::StringLiterals;

namespace {

// The interface text `key` with its "%@" and "%lld" filled from `values` in order, in one pass, so that a value
// holding a placeholder stays as it is.
QString filled(const QString &key, const QStringList &values)
{
    // The pattern is the translated text, and the values go in by their place in it. "On %@, %@"
    // with "3 May" and "in 5 days" gives "On 3 May, in 5 days".
    const QString pattern = localized(key);
    QString text;
    qsizetype next = 0;
    for (qsizetype at = 0; at < pattern.size(); ++at) {
        // Only these two placeholders count, and each takes two or four characters. A percent sign
        // followed by something else has length 0 and is copied like an ordinary character.
        const QStringView rest = QStringView(pattern).mid(at);
        const qsizetype length = rest.startsWith(u"%@") ? 2 : rest.startsWith(u"%lld") ? 4 : 0;
        if (length == 0) {
            text += pattern.at(at);
            continue;
        }
        // A placeholder with no value left becomes empty text, because QStringList::value gives a
        // default string past the end.
        text += values.value(next++);
        // The loop's own increment skips the placeholder's last character, so only length - 1 is
        // added here.
        at += length - 1;
    }
    return text;
}

// Counts calendar days, not spans of 24 hours: with today 10 March, a date on 13 March gives 3 and
// one on 8 March gives -2, whatever the hour. The calendar decides which day a moment falls on.
int daysFrom(const QDate &today, const QDateTime &date, const Reminders::Calendar &calendar)
{
    const QDate day = calendar.dayOf(date);
    return today.isValid() && day.isValid() ? int(today.daysTo(day)) : 0;
}

// Builds the part all kinds share. `action` is an interface text key translated here, while
// `title` and `detail` must arrive finished. `urgent` stays false and `url` and `rule` stay empty,
// so the caller sets what its kind carries.
Nudge made(QString id, Nudge::Kind kind, const char *symbol, QString title, QString detail, const char *action)
{
    Nudge nudge;
    nudge.id = std::move(id);
    nudge.kind = kind;
    nudge.symbol = QString::fromLatin1(symbol);
    nudge.title = std::move(title);
    nudge.detail = std::move(detail);
    nudge.action = localized(QString::fromUtf8(action));
    return nudge;
}

// The due and the expiry nudges of one sorted paper, in that order, when their dates lie in their windows.
QList<Nudge> papers(const FileUrl &file, const KeyDetails &details, const Inputs &inputs, const QDate &today)
{
    // An empty vendor counts as none, so the title falls back to the file's base name rather than
    // reading "Pay" with nothing behind it.
    const QString subject = details.vendor && !details.vendor->isEmpty() ? *details.vendor : file.baseName();
    QList<Nudge> found;
    if (details.due) {
        const int days = daysFrom(today, *details.due, inputs.calendar);
        // A payment shows from 14 days ahead until 3 days after its date. At -3 it still shows as
        // "3 days ago"; at -4 or 15 there is no nudge.
        if (days >= -3 && days <= 14) {
            const QString due = filled(u"Due %@"_s, {when(days)});
            Nudge nudge = made(u"due-"_s + file.path(), Nudge::Kind::due, "creditcard", filled(u"Pay %@"_s, {subject}),
                               details.amount ? *details.amount + u" · "_s + due : due, "Look");
            // Overdue payments are urgent too, since negative days are below 4: -2 and 3 are
            // urgent, 4 isn't.
            nudge.urgent = days < 4;
            nudge.url = file;
            found.append(nudge);
        }
    }
    if (details.expires) {
        const int days = daysFrom(today, *details.expires, inputs.calendar);
        // Unlike a payment, an expiry that has passed gives nothing. The window runs from today to
        // 60 days ahead, and the last 14 days of it are urgent.
        if (days >= 0 && days <= 60) {
            Nudge nudge = made(
                u"expires-"_s + file.path(), Nudge::Kind::expires, "hourglass", filled(u"%@ runs out"_s, {subject}),
                filled(u"On %@, %@"_s, {inputs.calendar.abbreviated(*details.expires), when(days)}), "Look");
            nudge.urgent = days < 15;
            nudge.url = file;
            found.append(nudge);
        }
    }
    return found;
}

// Papers among the newest entries, oldest entry first. The walk goes newest first so that the newer of two entries
// with the same destination keeps the id, then the entries' nudges are put back in history order.
void addPapers(const Inputs &inputs, QList<Nudge> &nudges)
{
    const QList<HistoryEntry> &history = inputs.history;
    // With 1000 entries the walk covers indexes 999 down to 600; with fewer than 400 the maximum
    // with 0 keeps the index from going negative.
    const qsizetype oldest = std::max<qsizetype>(0, history.size() - papersLookedAt);
    const QDate today = inputs.calendar.dayOf(inputs.now);
    QSet<QString> seen;
    QList<QList<Nudge>> perEntry;
    for (qsizetype at = history.size() - 1; at >= oldest; --at) {
        const HistoryEntry &entry = history.at(at);
        const auto details = inputs.details.constFind(entry.to);
        // An entry that was undone is skipped before its ids reach `seen`, so it can't hide an
        // older entry with the same destination that still stands.
        if (entry.undone || details == inputs.details.cend())
            continue;
        QList<Nudge> found = papers(entry.to, *details, inputs, today);
        // Ids are made of the kind and the path, so a paper's due and expiry nudges don't push
        // each other out. Only the same kind for the same destination, already given by a newer
        // entry, is dropped.
        found.removeIf([&seen](const Nudge &nudge) { return seen.contains(nudge.id); });
        for (const Nudge &nudge : std::as_const(found))
            seen.insert(nudge.id);
        if (!found.isEmpty())
            perEntry.append(found);
    }
    // `perEntry` was filled newest first, so walking it backwards restores history order while
    // each entry keeps its due before its expiry.
    for (auto entry = perEntry.crbegin(); entry != perEntry.crend(); ++entry)
        nudges.append(*entry);
}

void addWaiting(const Inputs &inputs, QList<Nudge> &nudges)
{
    for (const Folder &folder : inputs.folders) {
        if (folder.waiting < 1)
            continue;
        // The count first: a folder's name can't reach into it.
        const QString title =
            CountWording::counted(folder.waiting, u"%lld files waiting in %@"_s).replace(u"%@"_s, folder.name);
        Nudge nudge = made(u"waiting-"_s + folder.url.path(), Nudge::Kind::waiting, "tray.full", title,
                           localized(u"Named and ready to go into their folders"_s), "Review");
        nudge.url = folder.url;
        nudges.append(nudge);
    }
}

void addHousekeeping(const Inputs &inputs, QList<Nudge> &nudges)
{
    // The offer needs auto-sort to be off and at least `autoSortFrom` files waiting: 9 give
    // nothing, 10 give the nudge.
    if (!inputs.automatic && inputs.pendingCount >= autoSortFrom)
        nudges.append(made(u"autosort"_s, Nudge::Kind::autoSort, "bolt", localized(u"Let new files sort themselves"_s),
                           localized(u"With auto-sort, downloads and screenshots are filed as they arrive. Undo is "
                                     u"always in History."_s),
                           "Turn On"));
    // The number of sizes is the file count in the title, and their sum is the amount in the
    // detail, so the list needs one size per suggestion.
    if (const qsizetype items = inputs.cleanupSizes.size(); items > 0) {
        qint64 bytes = 0;
        for (const qint64 size : inputs.cleanupSizes)
            bytes += size;
        nudges.append(
            made(u"cleanup"_s, Nudge::Kind::cleanup, "sparkles",
                 CountWording::counted(items, u"%lld files you may not need"_s),
                 filled(u"%@ of installers already installed, and old or large files"_s, {ByteCount::fileStyle(bytes)}),
                 "Clean Up"));
    }
    if (inputs.similarSets > 0)
        nudges.append(made(u"similar"_s, Nudge::Kind::similar, "photo.stack",
                           CountWording::counted(inputs.similarSets, u"%lld sets of nearly the same photo"_s),
                           localized(u"Keep the best of each; the rest are set aside, never deleted"_s), "Choose"));
}

void addRule(const QList<RuleSuggestion> &rules, QList<Nudge> &nudges)
{
    if (rules.isEmpty())
        return;
    // Only the first suggestion becomes a nudge, so the order of `rules` decides which one is
    // shown. The rule's text makes the id, and the whole suggestion travels along for the button.
    const RuleSuggestion &first = rules.first();
    Nudge nudge = made(u"rule-"_s + first.rule.text, Nudge::Kind::rule, "lightbulb",
                       u"\u201C"_s + first.rule.text + u"\u201D"_s, first.because, "Add Rule");
    nudge.rule = first;
    nudges.append(nudge);
}

void addModel(const Inputs &inputs, QList<Nudge> &nudges)
{
    // Shown only when the user wants the model and its status is one that Settings can put right;
    // other statuses give no nudge, as there would be nothing for the button to do.
    if (inputs.useModel && inputs.status.canBeFixedInSettings())
        nudges.append(made(u"ai"_s, Nudge::Kind::intelligence, "apple.intelligence",
                           localized(u"The local language model is off"_s), localized(inputs.status.explanation()),
                           "Open Settings"));
}

} // namespace

QList<Nudge> list(const Inputs &inputs, const QList<RuleSuggestion> &rules)
{
    QList<Nudge> nudges;
    addPapers(inputs, nudges);
    addWaiting(inputs, nudges);
    addHousekeeping(inputs, nudges);
    addRule(rules, nudges);
    addModel(inputs, nudges);
    // The partition must be stable to keep build order within both groups. Paper A due in 10 days,
    // paper B due in 2 and a waiting folder come out as B, A, folder. Only papers are ever marked
    // urgent here.
    std::stable_partition(nudges.begin(), nudges.end(), [](const Nudge &nudge) { return nudge.urgent; });
    return nudges;
}

int daysUntil(const QDateTime &date, const QDateTime &now, const Reminders::Calendar &calendar)
{
    return daysFrom(calendar.dayOf(now), date, calendar);
}

QString when(int days)
{
    // Widened to 64 bits before the sign is turned, so that even the smallest int has a positive
    // counterpart. -3 is worded with the count 3.
    if (days < 0)
        return CountWording::counted(-qint64(days), u"%lld days ago"_s);
    if (days == 0)
        return localized(u"today"_s);
    if (days == 1)
        return localized(u"tomorrow"_s);
    return CountWording::counted(days, u"in %lld days"_s);
}

QList<int> badgeKey(const Inputs &inputs)
{
    // `Badge::read` compares this list as a whole, so a difference at one place is enough to ask
    // for a new count. The day is in it because the papers' windows move at midnight even when
    // nothing else changes.
    return {int(inputs.history.size()),
            inputs.pendingCount,
            int(inputs.cleanupSizes.size()),
            inputs.similarSets,
            int(inputs.details.size()),
            inputs.automatic ? 1 : 0,
            inputs.status.canBeFixedInSettings() ? 1 : 0,
            inputs.calendar.dayOf(inputs.now).day()};
}

QString kindName(Nudge::Kind kind)
{
    // No default case, so a compiler can warn when a new kind has no name here. The empty text
    // after the switch is for a value outside the enum.
    switch (kind) {
    case Nudge::Kind::waiting:
        return u"waiting"_s;
    case Nudge::Kind::due:
        return u"due"_s;
    case Nudge::Kind::expires:
        return u"expires"_s;
    case Nudge::Kind::rule:
        return u"rule"_s;
    case Nudge::Kind::cleanup:
        return u"cleanup"_s;
    case Nudge::Kind::similar:
        return u"similar"_s;
    case Nudge::Kind::autoSort:
        return u"autoSort"_s;
    case Nudge::Kind::intelligence:
        return u"intelligence"_s;
    }
    return {};
}

QVariantMap row(const Nudge &nudge)
{
    // `url` and `rule` are left out of the row, so the id under "key" is what links a row back to
    // its nudge.
    return {{u"key"_s, nudge.id},       {u"kind"_s, kindName(nudge.kind)}, {u"symbol"_s, nudge.symbol},
            {u"title"_s, nudge.title},  {u"detail"_s, nudge.detail},       {u"action"_s, nudge.action},
            {u"urgent"_s, nudge.urgent}};
}

Badge::Read Badge::read(const QList<int> &key, const QDateTime &now, const std::function<int()> &count)
{
    // The same key answers at once however old the count is, without calling `count`.
    if (m_last && m_last->key == key)
        return {m_last->count, std::nullopt};
    if (m_last) {
        const qint64 age = m_last->made.msecsTo(now);
        const qint64 settle = std::chrono::milliseconds(settles).count();
        // With a count made at 12:00:00, a changed key at 12:00:01.5 still gets the old count,
        // with 12:00:02 as the time to read again. `m_last` keeps its old key, so that later read
        // still sees a change and counts. A negative age, after the clock was set back, doesn't
        // wait.
        if (age >= 0 && age < settle)
            return {m_last->count, m_last->made.addMSecs(settle)};
    }
    m_last = Counted{key, count(), now};
    return {m_last->count, std::nullopt};
}

} // namespace pellam::Nudges
