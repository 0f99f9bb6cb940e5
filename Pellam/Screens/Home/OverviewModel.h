// The home page "Today": the week at a glance, first steps, what needs the user and the side cards, all read from the
// model when asked; and the work the page sets off when it comes on screen.
#pragma once

#include "Look/RowList.h"
#include "Model/Digest.h"
#include "Model/Nudge.h"
#include "Model/Reminders.h"
#include "Model/TaskHandle.h"
#include "Screens/Home/SideCards.h"

#include "Naming/Habits.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace pellam {

class CloserLooks;
class FolderPages;
class HistoryKeeping;
class Navigation;
class NeedsYou;
class Suggestions;
class WatchedFolders;

// Made by the main window for the page, over the one model's parts, which must outlive it (tests make their own). Main
// thread only. It keeps only the page's own lists (the sources the appearing task found) and the "show all" choice;
// every other value is made again from the model when read, the two digests once per change of the history, and a
// change signal says which values may differ. The appearing task holds the page by QPointer and is cancelled when the
// page goes or appears again. Nothing fails here: a file whose origins can't be read counts nowhere.
class OverviewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The home page is made over the application's model")
    // Nothing sorted yet: the first-run variant.
    Q_PROPERTY(bool firstRun READ firstRun NOTIFY historyChanged)
    // {eyebrow, before, accent, line}
    Q_PROPERTY(QVariantMap header READ header NOTIFY historyChanged)
    // {value, change: {text, direction} or null, figures: [{value, label}], busiest, columns: [{date, value}],
    //  today}
    Q_PROPERTY(QVariantMap week READ week NOTIFY weekChanged)
    // "What came in": [{symbol, name, count, percent, fraction}]
    Q_PROPERTY(QVariantList shares READ shares NOTIFY historyChanged)
    // "Lately": [{key, name, breakdown, tiles: [{url, name}], count}]
    Q_PROPERTY(QVariantList days READ days NOTIFY historyChanged)
    // "Where they came from": [{site, host, hosts, count}]
    Q_PROPERTY(QVariantList sources READ sources NOTIFY sourcesChanged)
    // {title, detail, button (empty for none), lesson}
    Q_PROPERTY(QVariantMap firstSteps READ firstSteps NOTIFY waitingChanged)
    // What needs the user, as listed: all of them, or the first five while there are six or more and not all are
    // asked for. Rows {key, kind, symbol, title, detail, action, urgent}, kept by key so that a row comes and goes
    // on its own.
    Q_PROPERTY(pellam::RowList *needs READ needs CONSTANT)
    // The number of all suggestions, or empty when there are none.
    Q_PROPERTY(QString needsNote READ needsNote NOTIFY needsChanged)
    // "Show All" or "Show Fewer" from six suggestions on; empty below.
    Q_PROPERTY(QString showAllTitle READ showAllTitle NOTIFY needsChanged)
    // The three numbered steps: [{number, title, detail}]
    Q_PROPERTY(QVariantList steps READ steps CONSTANT)
    // The fixed texts of the page.
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
    // What the page reads of the clock, the calendar and the files, and the lesson it starts; tests give their own.
    struct Services
    {
        std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
        std::function<Reminders::Calendar()> calendar = [] { return Reminders::Calendar::user(); };
        // Where a file came from; asked on the pool.
        std::function<QStringList(const FileUrl &)> origins;
        // The one-minute lesson from its first step.
        std::function<void()> startTour = [] {};
    };

    // The parts of the application model the page reads and acts through.
    struct Parts
    {
        HistoryKeeping &historyKeeping;
        FolderPages &folderPages;
        WatchedFolders &watchedFolders;
        NeedsYou &needsYou;
        Navigation &navigation;
        CloserLooks &closerLooks;
        Suggestions &suggestions;
        // Tells the user a sentence in the model's message.
        std::function<void(const QString &sentence)> tell;
    };

    OverviewModel(Parts parts, Services services, QObject *parent = nullptr);
    ~OverviewModel() override;

    // A page wider than 900 points lays its cards out in two columns.
    Q_INVOKABLE static bool isWide(qreal width) { return width > 900; }

    bool firstRun() const;
    QVariantMap header() const;
    QVariantMap week() const;
    QVariantList shares() const;
    QVariantList days() const;
    QVariantList sources() const;
    QVariantMap firstSteps() const;
    RowList *needs() { return &m_needs; }
    QString needsNote() const;
    QString showAllTitle() const;
    static QVariantList steps();
    static QVariantMap texts();

    // The page's sources and rule suggestions as the appearing task left them.
    const QList<SideCards::Source> &sourceList() const { return m_sources; }
    const QList<RuleSuggestion> &rules() const { return m_rules; }
    // The suggestions with the page's rules, urgent ones first.
    QList<Nudge> nudges() const;

    // The page came on screen: every watched folder never read is read, the clean-up is looked for, the recent
    // papers' details are read, the rules are suggested, then where the month's files came from is tallied on the
    // pool. An earlier run stops.
    Q_INVOKABLE void appeared();
    // The first-steps buttons: the first adds a folder or opens the folder to look over; the second starts the lesson.
    Q_INVOKABLE void firstButton();
    Q_INVOKABLE void takeTheLesson();
    // The button of the suggestion with `key`; a rule acted on leaves the list at once, with every suggestion of the
    // same rule text. An unknown key does nothing.
    Q_INVOKABLE void act(const QString &key);
    // "Show All" / "Show Fewer".
    Q_INVOKABLE void toggleAll();
    // "All of History".
    Q_INVOKABLE void showHistory();
    // Opens the viewer on the newest file of the `index`th day of "Lately", among that day's files.
    Q_INVOKABLE void openDay(int index);
    // "1 file", "3 files": the chart's words for a day.
    Q_INVOKABLE static QString filesText(int count);

signals:
    void historyChanged();
    void weekChanged();
    void waitingChanged();
    void sourcesChanged();
    void needsChanged();
    // The appearing task has stored its sources.
    void appearingDone();

private:
    static QCoro::Task<> appear(QPointer<OverviewModel> page, CancelToken stop);
    // This week's digest and the fortnight's, made once after each change of the history (or of the day).
    struct Digests
    {
        QDate today;
        Digest week;
        Digest fortnight;
    };
    const Digests &digests() const;
    void lookThemOver();
    void listNeeds();
    QList<SideCards::Day> recentDays() const;

    Parts m_parts;
    Services m_services;
    QList<SideCards::Source> m_sources;
    QList<RuleSuggestion> m_rules;
    bool m_allNudges = false;
    RowList m_needs{{"key", "kind", "symbol", "title", "detail", "action", "urgent"}};
    mutable std::optional<Digests> m_digests;
    TaskHandle m_appearing;
};

} // namespace pellam
