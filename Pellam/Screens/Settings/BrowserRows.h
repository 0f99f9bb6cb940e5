// The All Files Browser pane's rules: whether Quillory's browser is the desktop's default for folders, and the two
// commands that change it.
#pragma once

#include "Screens/Settings/PaneRules.h"

#include <QTimer>
#include <QVariantList>

namespace pellam {

// Made by the pane (see PaneRules) and living as long as it is shown; main thread only. The desktop's choice is read
// when the view is set and every 2 seconds after, so a command run in a terminal shows within about two seconds; it
// is never written, and no command is ever run: they are only shown and copied. Nothing fails here: an unreadable
// choice reads as not Quillory.
class BrowserRows : public PaneRules
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool answering READ answering NOTIFY answeringChanged)
    Q_PROPERTY(QString symbol READ symbol NOTIFY answeringChanged)
    Q_PROPERTY(QString headline READ headline NOTIFY answeringChanged)
    Q_PROPERTY(QString detail READ detail NOTIFY answeringChanged)
    // The commands in order: title and command each.
    Q_PROPERTY(QVariantList commands READ commands NOTIFY viewChanged)

public:
    explicit BrowserRows(QObject *parent = nullptr);

    static constexpr int pollMilliseconds = 2000;

    struct Command
    {
        QString title;
        QString command;
        friend bool operator==(const Command &, const Command &) = default;
    };
    // The rules, pure: making `identifier` the default for folders, then going back to the first other application
    // of `listed` (desktop ids), when there is one.
    static QList<Command> commands(const QString &identifier, const QStringList &listed);

    bool answering() const { return m_answering; }
    QString symbol() const;
    QString headline() const;
    QString detail() const;
    QVariantList commands() const;

    // Puts `command` on the clipboard as plain text.
    Q_INVOKABLE void copy(const QString &command) const;
    // Reads the desktop's choice again.
    void refresh();

signals:
    void answeringChanged();

protected:
    void follow(const SettingsViewModel::Parts &) override {}

private:
    QTimer m_poll;
    bool m_answering = false;
};

} // namespace pellam
