// The one sentence the windows show the user: what an operation on the user's behalf came to.
#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace pellam {

// Made and owned by the application model; main thread only. Assignments follow the model's rules (store always,
// tell only of a change). Nothing here fails.
class UserMessage : public QObject
{
    Q_OBJECT

public:
    // None while there is nothing to tell.
    const std::optional<QString> &message() const { return m_message; }
    // The sentence, empty for none.
    QString text() const { return m_message.value_or(QString()); }
    void setMessage(const std::optional<QString> &message);

signals:
    void messageChanged();

private:
    std::optional<QString> m_message;
};

} // namespace pellam
