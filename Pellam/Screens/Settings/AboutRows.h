// The About pane's rules: the version line and the link that writes to support.
#pragma once

#include "Screens/Settings/PaneRules.h"

#include <QUrl>

namespace pellam {

// Made by the About pane (see PaneRules). Without a view the version reads as "1.0" and there is no link. Nothing
// fails here.
class AboutRows : public PaneRules
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString versionLine READ versionLine NOTIFY viewChanged)
    Q_PROPERTY(QUrl supportLink READ supportLink NOTIFY viewChanged)

public:
    explicit AboutRows(QObject *parent = nullptr);

    // The rules, pure. "Version " and the project's version, "1.0" when the build gives none.
    static QString versionLine(const QString &version);
    // A new message to `address` with the subject "Quillory"; empty without an address.
    static QUrl supportLink(const QString &address);

    QString versionLine() const;
    QUrl supportLink() const;

protected:
    void follow(const SettingsViewModel::Parts &) override {}
};

} // namespace pellam
