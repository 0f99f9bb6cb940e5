// The Privacy pane's figures, personal-store answers and support folder.
#include "Screens/Settings/PrivacyRows.h"

#include "Look/Localized.h"
#include "Model/HistoryKeeping.h"

#include <QLocale>
#include <QUrl>

namespace pellam {

using namespace Qt::Literals::StringLiterals;

namespace {

// Ties a personal store to the name QML uses for it and to its English texts. These are translated
// in stores(), each time the rows are built.
struct StoreRow
{
    Consent::Store store;
    const char16_t *name;
    const char16_t *title;
    const char16_t *help;
};

// The order here is the order of the rows in the pane.
const StoreRow storeRows[] = {
    {Consent::Store::calendar, u"calendar", u"Calendar",
     u"Names occasions from the events on your calendar then. Read on this computer, only while sorting."},
    {Consent::Store::contacts, u"contacts", u"Contacts",
     u"Names birthdays from your contacts. Read on this computer, only while sorting."},
    {Consent::Store::reminders, u"reminders", u"Reminders",
     u"Adds reminders for due dates and expiries to your list, when you ask."},
};

} // namespace

PrivacyRows::PrivacyRows(QObject *parent) : PaneRules(parent)
{
    // The figures and the answers both come from the view's parts, so a new view, or none, needs
    // both worked out again.
    connect(this, &PaneRules::viewChanged, this, [this] {
        recount();
        emit consentChanged();
    });
}

void PrivacyRows::follow(const SettingsViewModel::Parts &parts)
{
    connect(&parts.historyKeeping, &HistoryKeeping::historyChanged, followed(), [this] { recount(); });
}

void PrivacyRows::recount()
{
    const Figures figures = parts() ? count(parts()->historyKeeping.history()) : Figures();
    // A change of the history that leaves all three numbers alone sends no signal, so the pane
    // isn't redrawn for it.
    if (figures == m_figures)
        return;
    m_figures = figures;
    emit figuresChanged();
}

PrivacyRows::Figures PrivacyRows::count(const QList<HistoryEntry> &history)
{
    Figures figures;
    for (const HistoryEntry &entry : history) {
        // An undone entry counts nowhere, not even as a change.
        if (entry.undone)
            continue;
        ++figures.changes;
        // Name and folder are compared separately, so one entry can count in both. From A/scan.pdf
        // to B/Bill.pdf adds one to changes, renamed and moved; from A/scan.pdf to B/scan.pdf adds
        // to changes and moved only.
        if (entry.from.fileName() != entry.to.fileName())
            ++figures.renamed;
        if (entry.from.parent() != entry.to.parent())
            ++figures.moved;
    }
    return figures;
}

QVariantList PrivacyRows::shown(const Figures &figures)
{
    const QLocale locale;
    // The count goes out as text in the locale's form: 12345 becomes "12,345" for US English.
    const auto figure = [&locale](int count, const QString &label) {
        return QVariantMap{{u"count"_s, locale.toString(count)}, {u"label"_s, label}};
    };
    return {figure(figures.changes, localized(u"changes, all on this computer"_s)),
            figure(figures.renamed, localized(u"renamed"_s)), figure(figures.moved, localized(u"moved"_s)),
            figure(0, localized(u"sent anywhere"_s))};
}

QVariantList PrivacyRows::stores() const
{
    QVariantList rows;
    for (const StoreRow &row : storeRows) {
        // A store the user hasn't answered for has no value and reads as not allowed.
        const bool allowed = parts() && parts()->consent.allowed(row.store).value_or(false);
        rows.append(QVariantMap{{u"store"_s, QString::fromUtf16(row.name)},
                                {u"title"_s, localized(QString::fromUtf16(row.title))},
                                {u"help"_s, localized(QString::fromUtf16(row.help))},
                                {u"allowed"_s, allowed}});
    }
    return rows;
}

void PrivacyRows::setAllowed(const QString &store, bool allowed)
{
    if (!parts())
        return;
    for (const StoreRow &row : storeRows) {
        // Only a known name reaches the consent and sends the signal; any other leaves the answers
        // as they are.
        if (store == QString::fromUtf16(row.name)) {
            parts()->consent.setAllowed(row.store, allowed);
            // Told from here because follow() listens to the history alone, not to the consent.
            emit consentChanged();
        }
    }
}

void PrivacyRows::showFolder() const
{
    // Does nothing when no showItem callback is set. The folder's path is turned into a file URL,
    // the form the callback is given.
    if (parts() && parts()->showItem)
        parts()->showItem(QUrl::fromLocalFile(parts()->supportFolder.path()));
}

} // namespace pellam
