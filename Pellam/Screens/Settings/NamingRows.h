// The Naming pane's rules: the example name before and after, which rows are dimmed, and the model's status line.
#pragma once

#include "Screens/Settings/PaneRules.h"

#include "Model/SearchParts.h"

#include "Naming/NameBuilder.h"

namespace pellam {

// Made by the Naming pane (see PaneRules). Everything is worked out when read: the example and the dimming follow
// `settingsChanged`, the status line `statusChanged`. Without a view the status reads as unavailable.
class NamingRows : public PaneRules
{
    Q_OBJECT
    QML_ELEMENT
    // Files get new names at all: the preview strikes the old name through, and the other sections are editable.
    Q_PROPERTY(bool renaming READ renaming NOTIFY settingsChanged)
    Q_PROPERTY(QString before READ before NOTIFY settingsChanged)
    Q_PROPERTY(QString after READ after NOTIFY settingsChanged)
    // Where the date goes matters only while names carry a date.
    Q_PROPERTY(bool datePositionEnabled READ datePositionEnabled NOTIFY settingsChanged)
    Q_PROPERTY(QString statusLine READ statusLine NOTIFY statusChanged)

public:
    explicit NamingRows(QObject *parent = nullptr);

    // The rules, pure.
    // The preview's last line: the example's new name while renaming, else what happens to the file instead.
    static QString shownAfter(const NameBuilder::Example &example, bool renaming);
    // Whether the local language model can name files now, in one sentence, whatever the switch says.
    static QString statusLine(ModelStatus status);

    bool renaming() const;
    QString before() const;
    QString after() const;
    bool datePositionEnabled() const;
    QString statusLine() const;

signals:
    void statusChanged();

protected:
    void follow(const SettingsViewModel::Parts &parts) override;
};

} // namespace pellam
