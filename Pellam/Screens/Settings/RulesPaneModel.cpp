/*
 * Holds the sentence typed for a new rule and has it read into a rule asynchronously. add() raises
 * the reading flag and queues read(), which waits for RuleReader. On success the rule goes to the
 * view and the draft is emptied; otherwise a problem text is set and the draft stays for another
 * try. The flag lets one sentence through at a time, and the setters signal only when their value
 * really changes.
 */
#include "Screens/Settings/RulesPaneModel.h"

#include "Look/Localized.h"
#include "Naming/RuleReader.h"

#include <QCoreApplication>
#include <QTimer>

namespace pellam {

using namespace Qt::Literals::StringLiterals;

RulesPaneModel::RulesPaneModel(QObject *parent) : QObject(parent) {}

void RulesPaneModel::setView(SettingsViewModel *view)
{
    if (view == m_view)
        return;
    m_view = view;
    emit viewChanged();
}

void RulesPaneModel::setDraft(const QString &draft)
{
    if (draft == m_draft)
        return;
    m_draft = draft;
    emit draftChanged();
}

bool RulesPaneModel::canAdd() const
{
    return std::any_of(m_draft.cbegin(), m_draft.cend(), [](QChar c) { return c != u' ' && c != u'\t'; });
}

void RulesPaneModel::add()
{
    const QString sentence = m_draft.trimmed();
    // A second call while a sentence is being read is passed over, so the same draft isn't added
    // twice.
    if (sentence.isEmpty() || m_reading)
        return;
    setReading(true);
    // Clears the message of an earlier failed try before the new one starts.
    setProblem(QString());
    // Started from the event loop, as a task of its own that outlives the pane: the answer never arrives inside this
    // call.
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [pane = QPointer(this), view = m_view, sentence] { read(pane, view, sentence); });
}

// Static, with copies of its own, since the pane and the view may each go during the wait. The
// view is the one set when add() ran, even if the pane has been given another since.
QCoro::Task<> RulesPaneModel::read(QPointer<RulesPaneModel> pane, QPointer<SettingsViewModel> view, QString sentence)
{
    const std::optional<Rule> rule = co_await RuleReader::understand(sentence);
    // Lowered before the result is looked at, so that add() works again after a failure too.
    if (pane)
        pane->setReading(false);
    if (!rule) {
        if (pane)
            pane->setProblem(localized(u"Quillory couldn't turn that into a rule. Try saying which files and what to "
                                       u"do: \u201CPut tax documents in Finance/Tax\u201D."_s));
        co_return;
    }
    // Tested apart from the pane: a rule understood after the pane has closed is still appended.
    if (view)
        view->appendRule(*rule);
    if (pane)
        pane->setDraft(QString());
}

void RulesPaneModel::setReading(bool reading)
{
    // Keeps bindings from being evaluated again when nothing changed.
    if (reading == m_reading)
        return;
    m_reading = reading;
    emit readingChanged();
}

void RulesPaneModel::setProblem(const QString &problem)
{
    if (problem == m_problem)
        return;
    m_problem = problem;
    emit problemChanged();
}

} // namespace pellam
