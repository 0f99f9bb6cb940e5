// Rule suggestions from the user's habits: the engine asked with what the model knows, adopted or refused.
#include "Model/Suggestions.h"

#include "Model/LessonsKeeping.h"
#include "Model/Preferences.h"

#include "Platform/UserDefaults.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace pellam {

using namespace Qt::Literals::StringLiterals;

namespace {

// Gathers rule suggestions from the history and the user's earlier answers, and records new
// answers. ruleSuggestions first waits for the details of recent invoices and receipts, then
// gathered passes everything to Habits::suggestions without another wait. What is stored under
// these two keys feeds later gatherings: noteKeptName raises the counts and dismiss adds refused
// texts, while adopt changes the rules in the settings instead.
const QString keptNamesKey = u"keptNames"_s;
const QString dismissedKey = u"dismissedRules"_s;

// The stored counts, an object from kind to count kept as JSON data (the preferences file keeps no dictionaries);
// anything but an object of whole numbers counts as empty, so that the next count writes a fresh object over it.
QJsonObject storedCounts(const std::optional<QByteArray> &stored)
{
    if (!stored)
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(*stored);
    const QJsonObject counts = document.object();
    // A value that is no number becomes -1 and fails the range test. One bad count discards them
    // all: counts of 2 and 1.5 give an empty object. The upper bound lets keptNames read each
    // count as an int.
    const bool whole = std::all_of(counts.begin(), counts.end(), [](const QJsonValueConstRef &count) {
        const double number = count.toDouble(-1);
        return number >= 0 && number <= std::numeric_limits<int>::max() && std::floor(number) == number;
    });
    return document.isObject() && whole ? counts : QJsonObject();
}

bool isPaper(const HistoryEntry &entry)
{
    return !entry.undone && (entry.category == FileCategory::invoice || entry.category == FileCategory::receipt);
}

} // namespace

Suggestions::Suggestions(Sources sources) : m_sources(std::move(sources)) {}

QCoro::Task<QList<RuleSuggestion>> Suggestions::ruleSuggestions()
{
    const QPointer<Suggestions> part(this);
    // Kept apart from the part, which may go while a reading waits.
    const std::function<QCoro::Task<KeyDetails>(FileUrl)> read = m_sources.details;
    // A copy, so the index stays valid if the history changes during a wait; gathered asks for the
    // history afresh.
    const QList<HistoryEntry> history = m_sources.history();
    // The newest entries are at the end: 1000 entries start at 700, while 120 start at 0 instead
    // of -180. The limit counts entries of every kind, not just papers.
    for (qsizetype at = std::max<qsizetype>(0, history.size() - sendersLookedAt); at < history.size(); ++at) {
        if (!isPaper(history.at(at)))
            continue;
        // The result is dropped because gathered takes the details from the model's cache.
        co_await read(history.at(at).to);
        if (!part)
            co_return {};
    }
    co_return part->gathered();
}

QList<RuleSuggestion> Suggestions::gathered() const
{
    const PellamSettings settings = m_sources.preferences.settings();
    return Habits::suggestions(m_sources.history(), keptNames(m_sources.defaults->data(keptNamesKey)),
                               m_sources.detailCache(), settings.rules, dismissedRules(),
                               m_sources.lessonsKeeping.lessons(),
                               [settings](FileCategory kind) { return settings.folderName(kind); });
}

void Suggestions::adopt(const RuleSuggestion &suggestion)
{
    PellamSettings settings = m_sources.preferences.settings();
    Rule rule = suggestion.rule;
    rule.isOn = true;
    settings.rules.append(rule);
    m_sources.preferences.setSettings(settings);
}

void Suggestions::dismiss(const RuleSuggestion &suggestion)
{
    UserDefaults &defaults = *m_sources.defaults;
    QStringList refused = defaults.strings(dismissedKey).value_or(QStringList());
    // A text refused twice is stored twice; dismissedRules merges them into one.
    refused.append(suggestion.rule.text);
    defaults.set(dismissedKey, refused);
}

QHash<FileCategory, int> Suggestions::keptNames(const std::optional<QByteArray> &stored)
{
    QHash<FileCategory, int> counts;
    const QJsonObject object = storedCounts(stored);
    for (auto count = object.begin(); count != object.end(); ++count) {
        if (const auto kind = FileCategory::fromRawValue(count.key()))
            counts.insert(*kind, count->toInt());
    }
    return counts;
}

void Suggestions::noteKeptName(FileCategory category)
{
    // Works on the stored object instead of the result of keptNames, so keys that are no kind
    // survive the rewrite. A kind not yet present reads as 0 and is stored as 1.
    QJsonObject counts = storedCounts(m_sources.defaults->data(keptNamesKey));
    counts.insert(category.rawValue(), counts.value(category.rawValue()).toInt() + 1);
    m_sources.defaults->set(keptNamesKey, QJsonDocument(counts).toJson(QJsonDocument::Compact));
}

QSet<QString> Suggestions::dismissedRules() const
{
    const QStringList refused = m_sources.defaults->strings(dismissedKey).value_or(QStringList());
    return QSet<QString>(refused.cbegin(), refused.cend());
}

} // namespace pellam
