// The Privacy pane's rules: the figures of the user's own history, the user's answers about the calendar, contacts
// and reminders, and the folder where Quillory keeps its files.
#pragma once

#include "Screens/Settings/PaneRules.h"

#include "Model/Consent.h"
#include "Records/HistoryEntry.h"

#include <QVariantList>

namespace pellam {

// Made by the Privacy pane (see PaneRules). The figures are counted once per change of the history, not per redraw;
// the answers are kept by the model's consent, which this changes and then tells `consentChanged`. Without a view the
// figures are zeros, the answers off, and nothing is changed or shown. Nothing fails here.
class PrivacyRows : public PaneRules
{
    Q_OBJECT
    QML_ELEMENT
    // The four figures in order: count (digits grouped as the user's locale writes them) and label each.
    Q_PROPERTY(QVariantList figures READ figures NOTIFY figuresChanged)
    // One row per personal store: store ("calendar", "contacts", "reminders"), title, help and allowed.
    Q_PROPERTY(QVariantList stores READ stores NOTIFY consentChanged)

public:
    explicit PrivacyRows(QObject *parent = nullptr);

    struct Figures
    {
        int changes = 0;
        int renamed = 0;
        int moved = 0;
        friend bool operator==(const Figures &, const Figures &) = default;
    };
    // The rules, pure: the entries not undone, those of them whose file name changed and those whose folder did.
    static Figures count(const QList<HistoryEntry> &history);
    // The four figures as the pane shows them, "sent anywhere" always 0.
    static QVariantList shown(const Figures &figures);

    QVariantList figures() const { return shown(m_figures); }
    QVariantList stores() const;

    Q_INVOKABLE void setAllowed(const QString &store, bool allowed);
    // Shows the support folder selected in its parent in the file manager, also when it is empty.
    Q_INVOKABLE void showFolder() const;

signals:
    void figuresChanged();
    void consentChanged();

protected:
    void follow(const SettingsViewModel::Parts &parts) override;

private:
    void recount();

    Figures m_figures;
};

} // namespace pellam
