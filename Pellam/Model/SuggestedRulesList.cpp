// The rule-suggestion section's rows, loaded from the model's suggestions and answered one by one.
#include "Model/SuggestedRulesList.h"

#include "Model/Suggestions.h"

#include "Look/Localized.h"

namespace pellam {

using namespace Qt::Literals::StringLiterals;

// Turns the rules gathered by the suggestions part into list rows and passes the user's answers
// back to it. A load ends in show, which sets m_suggestions and the rows together; take removes an
// answered suggestion through that same show, so the two stay in step. adopt and dismiss act only
// on what take hands them, so a second answer to the same text finds nothing and changes nothing.
SuggestedRulesList::SuggestedRulesList(Suggestions &suggestions, QObject *parent)
    : QObject(parent), m_part(suggestions), m_rows({"key", "quoted", "because"}, this)
{}

QVariantMap SuggestedRulesList::texts()
{
    return {{u"header"_s, localized(u"Suggested from what you do"_s)},
            {u"empty"_s, localized(u"Nothing yet. When you keep putting back a kind of file, or keep its old name, "
                                   u"Quillory suggests a rule here."_s)},
            {u"noThanks"_s, localized(u"No Thanks"_s)},
            {u"addRule"_s, localized(u"Add Rule"_s)}};
}

void SuggestedRulesList::load()
{
    CancelToken stop;
    // Replacing the handle cancels the token of an earlier load, so of two overlapping loads only
    // the later one shows its rows.
    m_loading = TaskHandle(stop);
    loadTask(QPointer<SuggestedRulesList>(this), stop);
}

QCoro::Task<> SuggestedRulesList::loadTask(QPointer<SuggestedRulesList> list, CancelToken stop)
{
    const QList<RuleSuggestion> found = co_await list->m_part.ruleSuggestions();
    // The list may be gone after the wait, so the pointer is tested before any member is used.
    if (!list || stop.isCancelled())
        co_return;
    list->show(found);
    emit list->loaded();
}

void SuggestedRulesList::show(const QList<RuleSuggestion> &suggestions)
{
    m_suggestions = suggestions;
    QList<QVariantMap> rows;
    for (const RuleSuggestion &suggestion : suggestions)
        rows.append({{u"key"_s, suggestion.rule.text},
                     {u"quoted"_s, u"\u201C"_s + suggestion.rule.text + u"\u201D"_s},
                     {u"because"_s, suggestion.because}});
    m_rows.update(rows);
}

std::optional<RuleSuggestion> SuggestedRulesList::take(const QString &text)
{
    const auto found = std::find_if(m_suggestions.cbegin(), m_suggestions.cend(),
                                    [&text](const RuleSuggestion &suggestion) { return suggestion.rule.text == text; });
    if (found == m_suggestions.cend())
        return std::nullopt;
    // Copied before show replaces m_suggestions, which would leave the iterator dangling.
    const RuleSuggestion taken = *found;
    QList<RuleSuggestion> left = m_suggestions;
    left.removeIf([&text](const RuleSuggestion &suggestion) { return suggestion.rule.text == text; });
    show(left);
    return taken;
}

void SuggestedRulesList::adopt(const QString &text)
{
    if (const auto suggestion = take(text))
        m_part.adopt(*suggestion);
}

void SuggestedRulesList::dismiss(const QString &text)
{
    if (const auto suggestion = take(text))
        m_part.dismiss(*suggestion);
}

} // namespace pellam
