// The Rules pane's own state: the sentence being written, whether one is being read, and the line shown when the
// reader found no rule in it.
#pragma once

#include "Screens/Settings/SettingsViewModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace pellam {

// Made by each Rules pane for as long as it is shown; main thread only. One sentence is read at a time per pane; the
// reading goes on when the pane is gone, and its rule still joins the end of the list (through the window's model,
// when that is still there). A sentence the reader can't use sets `problem` and keeps the draft; nothing else fails.
class RulesPaneModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(pellam::SettingsViewModel *view READ view WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(QString draft READ draft WRITE setDraft NOTIFY draftChanged)
    // "Add" is offered: the draft holds more than spaces and tabs.
    Q_PROPERTY(bool canAdd READ canAdd NOTIFY draftChanged)
    Q_PROPERTY(bool reading READ reading NOTIFY readingChanged)
    // Empty while there is no problem to show.
    Q_PROPERTY(QString problem READ problem NOTIFY problemChanged)

public:
    explicit RulesPaneModel(QObject *parent = nullptr);

    SettingsViewModel *view() const { return m_view; }
    void setView(SettingsViewModel *view);
    const QString &draft() const { return m_draft; }
    void setDraft(const QString &draft);
    bool canAdd() const;
    bool reading() const { return m_reading; }
    const QString &problem() const { return m_problem; }

    // Reads the draft, cut of white space and line breaks, into a rule; nothing when that leaves nothing or while a
    // sentence is being read.
    Q_INVOKABLE void add();

signals:
    void viewChanged();
    void draftChanged();
    void readingChanged();
    void problemChanged();

private:
    static QCoro::Task<> read(QPointer<RulesPaneModel> pane, QPointer<SettingsViewModel> view, QString sentence);
    void setReading(bool reading);
    void setProblem(const QString &problem);

    QPointer<SettingsViewModel> m_view;
    QString m_draft;
    bool m_reading = false;
    QString m_problem;
};

} // namespace pellam
