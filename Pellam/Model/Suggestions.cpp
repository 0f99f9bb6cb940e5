// Rule suggestions from the user's habits: the engine asked with what the model knows, adopted or refused.
#include "Model/Suggestions.h"
#include "Model/LessonsKeeping.h"

#include "Model/AppModel.h"
#include "Model/HistoryKeeping.h"
#include "Model/Preferences.h"

#include "Platform/UserDefaults.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

#include <cmath>
#include <limits>

namespace pellam {

using namespace Qt::Literals::StringLiterals;

namespace {

const QString keptNamesKey = u"keptNames"_s;
const QString dismissedKey = u"dismissedRules"_s;

bool isPaper(const HistoryEntry &entry)
{
    return !entry.undone && (entry.category == FileCategory::invoice || entry.category == FileCategory::receipt);
}

} // namespace

Suggestions::Suggestions(AppModel &model) : m_model(model) {}

QCoro::Task<QList<RuleSuggestion>> Suggestions::ruleSuggestions()
{
    const QPointer<Suggestions> part(this);
    AppModel *const model = &m_model;
    const QList<HistoryEntry> history = m_model.historyKeeping().history();
    for (qsizetype at = std::max<qsizetype>(0, history.size() - sendersLookedAt); at < history.size(); ++at) {
        if (!isPaper(history.at(at)))
            continue;
        co_await model->details(history.at(at).to);
        if (!part)
            co_return {};
    }
    co_return part->gathered();
}

QList<RuleSuggestion> Suggestions::gathered() const
{
    const PellamSettings settings = m_model.preferences().settings();
    return Habits::suggestions(m_model.historyKeeping().history(),
                               keptNames(m_model.profile().defaults->data(keptNamesKey)), m_model.detailCache(),
                               settings.rules, dismissedRules(), m_model.lessonsKeeping().lessons(),
                               [settings](FileCategory kind) { return settings.folderName(kind); });
}

void Suggestions::adopt(const RuleSuggestion &suggestion)
{
    PellamSettings settings = m_model.preferences().settings();
    Rule rule = suggestion.rule;
    rule.isOn = true;
    settings.rules.append(rule);
    m_model.preferences().setSettings(settings);
}

void Suggestions::dismiss(const RuleSuggestion &suggestion)
{
    UserDefaults &defaults = *m_model.profile().defaults;
    QStringList refused = defaults.strings(dismissedKey).value_or(QStringList());
    refused.append(suggestion.rule.text);
    defaults.set(dismissedKey, refused);
}

QHash<FileCategory, int> Suggestions::keptNames(const std::optional<QByteArray> &stored)
{
    if (!stored)
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(*stored);
    if (!document.isObject())
        return {};
    QHash<FileCategory, int> counts;
    const QJsonObject object = document.object();
    for (auto count = object.begin(); count != object.end(); ++count) {
        const double number = count->toDouble(-1);
        if (!count->isDouble() || number < 0 || number > std::numeric_limits<int>::max() ||
            std::floor(number) != number)
            return {};
        if (const auto kind = FileCategory::fromRawValue(count.key()))
            counts.insert(*kind, int(number));
    }
    return counts;
}

QSet<QString> Suggestions::dismissedRules() const
{
    const QStringList refused = m_model.profile().defaults->strings(dismissedKey).value_or(QStringList());
    return QSet<QString>(refused.cbegin(), refused.cend());
}

} // namespace pellam
