// The Naming pane's language-model rows: the address of the local server, what the server answers, and whether the
// switch that uses the model is on in fact.
#pragma once

#include "Screens/Settings/PaneRules.h"

#include "LanguageModel/AppleIntelligence.h"

#include <QCoroTask>
#include <QString>

namespace pellam {

class LanguageModelStatus;

// Made by the Naming pane (see PaneRules). The address is kept in the preferences under "languageModelServer"; what
// the server answered is the language model's own report (AppleIntelligence), read when asked, so the row keeps only
// whether it is checking. A check after the row is gone still ends, and the model's status follows it.
class ModelServerRow : public PaneRules
{
    Q_OBJECT
    QML_ELEMENT
    // The address as stored; empty for none.
    Q_PROPERTY(QString address READ address NOTIFY changed)
    // A server was taken: the model can be switched on.
    Q_PROPERTY(bool serverTaken READ serverTaken NOTIFY changed)
    // The switch: the user wants the model and a server was taken.
    Q_PROPERTY(bool modelOn READ modelOn NOTIFY changed)
    Q_PROPERTY(bool checking READ checking NOTIFY changed)
    // One sentence under the address: what to type, that it is being checked, or what the server said.
    Q_PROPERTY(QString statusLine READ statusLine NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString example READ example CONSTANT)

public:
    // What the server's last check found, as the row tells it.
    enum class Found : quint8 { noAddress, refused, ready, loading, noAnswer };

    explicit ModelServerRow(QObject *parent = nullptr);

    // The rules, pure.
    static Found found(const QString &address, bool setUp, AppleIntelligence::Status status);
    // The sentence for what was found; `model` is the name the server gives its model.
    static QString statusLine(Found found, const QString &model);

    QString address() const;
    bool serverTaken() const;
    bool modelOn() const;
    bool checking() const { return m_checking; }
    QString statusLine() const;
    QString title() const;
    QString example() const;

    // Stores the address (trimmed; empty removes it) and asks the server at once; the model's status follows.
    // Nothing without a view or while a check runs.
    Q_INVOKABLE void setAddress(const QString &address);

signals:
    void changed();

protected:
    void follow(const SettingsViewModel::Parts &parts) override;

private:
    static QCoro::Task<> check(QPointer<ModelServerRow> row, QPointer<LanguageModelStatus> status, QString address);

    bool m_checking = false;
};

} // namespace pellam
