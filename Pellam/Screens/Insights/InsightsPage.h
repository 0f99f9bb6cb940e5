// The insights page: the cards the user's files support, most relevant first, and the page of the card opened, with
// its figures, chart by month and rows of files and their actions.
#pragma once

#include "Look/RowList.h"
#include "Model/SearchParts.h"
#include "Model/TaskHandle.h"
#include "Screens/Insights/PageLoads.h"
#include "Screens/Insights/SpendingPage.h"

#include "Insights/Calendar.h"
#include "Insights/Insight.h"
#include "Insights/Insights.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace pellam {

class CloserLooks;
class Consent;
class FileTags;

// Made by the main window for the page, over the model's parts, which outlive it (tests make their own). Main thread
// only. It keeps the cards last shown and the kind opened; everything else is made from them when read. Its loads
// hold it by QPointer; a load of an earlier identity still finishes, but its results are not shown once a later
// load's were. Nothing fails here: the engine's texts are shown as they come, a reminder's outcome is the message.
class InsightsPage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The insights page is made over the application's model")
    // No result shown yet.
    Q_PROPERTY(bool loading READ loading NOTIFY cardsChanged)
    // The overview's body: "waiting", "nothing" or "cards".
    Q_PROPERTY(QString body READ body NOTIFY bodyChanged)
    // One row per card, in order: {key (the kind), title, symbol, figure, figureLabel, line, minis: [{value, label}],
    // columns: [{date, value}], peak, rows: the first section's first 4 [{key, title, detail, value, urgent}],
    // sectionTitle, sectionNote}
    Q_PROPERTY(pellam::RowList *cards READ cards CONSTANT)
    // What shows: "overview", "detail" or "spending"; and the kind opened ("" for none).
    Q_PROPERTY(QString shown READ shown NOTIFY openChanged)
    Q_PROPERTY(QString openKind READ openKind NOTIFY openChanged)
    // The open card's page: {title, before, accent, line, figure, figureLabel, minis, columns, peak}; empty when none.
    Q_PROPERTY(QVariantMap detail READ detail NOTIFY detailChanged)
    // The open card's sections: {key, title, note, rows: [{key, title, detail, value, fraction (-1 for none),
    // urgent, files, tile (the one file's URL, else ""), help}], more}
    Q_PROPERTY(pellam::RowList *sections READ sections CONSTANT)
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
    struct Parts
    {
        PageLoads::Parts loads;
        CloserLooks &closerLooks;
        FileTags &fileTags;
        Consent &consent;
        // A test profile only describes reminders.
        bool testing = false;
        std::function<void(const QString &sentence)> tell;
        // The kind named by the launch argument "insight", opened whenever the page comes on screen.
        std::optional<QString> insight;
    };
    struct Services
    {
        std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
        std::function<Insights::Calendar()> calendar = [] { return Insights::Calendar::user(); };
        Pause pause;
        // The insights engine: the ordered cards of the files, given the user's own names.
        std::function<QList<Insight>(const QList<InsightFile> &, const QSet<QString> &, const QDateTime &,
                                     const Insights::Calendar &)>
            found = [](const QList<InsightFile> &files, const QSet<QString> &mine, const QDateTime &at,
                       const Insights::Calendar &in) { return Insights::found(files, mine, at, in); };
    };

    // At most this many rows of a section are listed; the rest are counted.
    static constexpr qsizetype rowsShown = 80;

    InsightsPage(Parts parts, Services services, QObject *parent = nullptr);
    ~InsightsPage() override;

    // A page wider than 900 points is wide.
    Q_INVOKABLE static bool isWide(qreal width) { return width > 900; }

    bool loading() const { return m_loading; }
    QString body() const;
    RowList *cards() { return &m_cards; }
    QString shown() const;
    QString openKind() const { return m_open ? m_open->rawValue() : QString(); }
    QVariantMap detail() const;
    RowList *sections() { return &m_sections; }
    static QVariantMap texts();
    const QList<Insight> &insights() const { return m_insights; }

    // Applies a new list of cards: a list that says the same (kinds, figures, lines and sections) as the one shown
    // changes nothing.
    void show(const QList<Insight> &insights);
    // The sentence of a page's header for a kind: {before, accent}.
    static std::pair<QString, QString> heading(InsightKind kind);
    // A month's value in the words of its unit.
    static QString describe(const Insight::MonthUnit &unit, double value);
    // "Most: March, 12 files", or empty when the peak is 0.
    static QString peak(const Insight &insight);
    // The tag made of a row's title: no commas or line feeds, at most 40 characters, no blanks at the ends.
    static QString tagName(const QString &title);

    Q_INVOKABLE void appeared();
    // The spending page's model, made for the page item `owner`: this page's child, going with `owner`.
    Q_INVOKABLE pellam::SpendingPage *spendingPage(QObject *owner);
    Q_INVOKABLE void open(const QString &kind);
    Q_INVOKABLE void close();
    // The chart's words for a value of the card of `kind`.
    Q_INVOKABLE QString describe(const QString &kind, double value) const;
    // A click on a row of the open page's section: the viewer on its files.
    Q_INVOKABLE void click(int section, int row);
    // The context menu of a row: [{title, action}], and the action chosen.
    Q_INVOKABLE QVariantList menu(int section, int row) const;
    Q_INVOKABLE void act(int section, int row, const QString &action);

signals:
    void cardsChanged();
    void bodyChanged();
    void openChanged();
    void detailChanged();

private:
    static QCoro::Task<> load(QPointer<InsightsPage> page, CancelToken stop, int sequence);
    static QCoro::Task<> remind(std::function<void(const QString &)> tell, Consent &consent, Insight::Row row,
                                InsightKind kind, bool testing);
    void apply(int sequence, const QList<Insight> &insights);
    // The cards found among `files`, applied as load `sequence`'s.
    void find(int sequence, const QList<InsightFile> &files);
    const Insight *opened() const;
    const Insight::Row *rowAt(int section, int row) const;
    void fill();

    Parts m_parts;
    Services m_services;
    PageLoads m_loads;
    QList<Insight> m_insights;
    bool m_loading = true;
    std::optional<InsightKind> m_open;
    RowList m_cards{{"key", "title", "symbol", "figure", "figureLabel", "line", "minis", "columns", "peak", "rows",
                     "sectionTitle", "sectionNote"}};
    RowList m_sections{{"key", "title", "note", "rows", "more"}};
    TaskHandle m_task;
};

} // namespace pellam
