// The marks the sorting keeps beside the engine settings: when automatic sorting began and the files left alone.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

namespace pellam {

class UserDefaults;

// Made and owned by the application model over the profile's preferences, which outlive it; main thread only. It owns
// both marks and writes each assignment to its key ("automaticSince", "ignored"), telling only of a change. Nothing
// fails here: a stored value of another shape counts as none.
class SortingMarks : public QObject
{
    Q_OBJECT

public:
    // Reads both marks from `defaults`.
    explicit SortingMarks(std::shared_ptr<UserDefaults> defaults);

    // When automatic sorting was last switched on; none removes the key.
    const std::optional<QDateTime> &automaticSince() const { return m_automaticSince; }
    void setAutomaticSince(const std::optional<QDateTime> &value);
    // Paths of files the user left alone, never proposed again.
    const QSet<QString> &ignored() const { return m_ignored; }
    void setIgnored(const QSet<QString> &value);
    void leaveAlone(const QString &path);

signals:
    void automaticSinceChanged();
    void ignoredChanged();

private:
    std::shared_ptr<UserDefaults> m_defaults;
    std::optional<QDateTime> m_automaticSince;
    QSet<QString> m_ignored;
};

} // namespace pellam
