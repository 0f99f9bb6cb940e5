// The rows of the rule-suggestion section: asked for each time the section comes on screen, shrinking as the user
// answers them.
#pragma once

#include "Model/TaskHandle.h"

#include "Look/RowList.h"
#include "Naming/Habits.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace pellam {

class Suggestions;

// Made by the screen that shows the section (the home page, the Settings window's rules pane) over the model's
// suggestions, which must outlive it; main thread only. It owns the suggestions last loaded and their rows, and the
// handle of the one load under way (a new load or the list's end stops it; a stopped load publishes nothing). Rows
// hold: key (the rule's text), quoted (the text between curly quotation marks), because. Nothing fails here.
class SuggestedRulesList : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made over the model's rule suggestions")
    Q_PROPERTY(RowList *rows READ rows CONSTANT)
    // The fixed texts: header, empty, noThanks, addRule.
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
    explicit SuggestedRulesList(Suggestions &suggestions, QObject *parent = nullptr);

    RowList *rows() { return &m_rows; }
    static QVariantMap texts();
    const QList<RuleSuggestion> &suggestions() const { return m_suggestions; }

    // Asks for the suggestions again; `loaded` once they are shown.
    Q_INVOKABLE void load();
    // Answers the row whose rule has `text`: its rule joins the settings, or it is refused for good. Every row with
    // that text leaves the list at once; the list is not asked for again. An unknown text does nothing.
    Q_INVOKABLE void adopt(const QString &text);
    Q_INVOKABLE void dismiss(const QString &text);

signals:
    void loaded();

private:
    static QCoro::Task<> loadTask(QPointer<SuggestedRulesList> list, CancelToken stop);
    void show(const QList<RuleSuggestion> &suggestions);
    // The suggestion with `text`, which leaves the list; none for an unknown text.
    std::optional<RuleSuggestion> take(const QString &text);

    Suggestions &m_part;
    QList<RuleSuggestion> m_suggestions;
    RowList m_rows;
    TaskHandle m_loading;
};

} // namespace pellam
