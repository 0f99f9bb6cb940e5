// The stored preferences of one application domain: a settings file whose values keep their types.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <optional>

class QSettings;

namespace pellam {

// The file holds one JSON object: Booleans, numbers, strings and lists of strings as themselves, dates and data
// tagged ({"date": ISO 8601 text}, {"data": Base64 text}). A value of another type, in the file or handed to `set`,
// reads and is treated as absent. One object per domain and thread (QSettings rule); other processes' writes are
// seen after `sync()`. Writes reach the file at once; a file that can't be written leaves one log line and the values
// in memory stay as set, so the caller's view never fails.
class UserDefaults
{
public:
    // The domain kept in `file` (made on the first write, with its folder).
    explicit UserDefaults(const QString &file);
    ~UserDefaults();
    UserDefaults(const UserDefaults &) = delete;
    UserDefaults &operator=(const UserDefaults &) = delete;

    // "$XDG_CONFIG_HOME/Pellam/<name>.conf" (the configuration folder's default when the variable is unset).
    [[nodiscard]] static QString fileOf(const QString &name);

    QString file() const;

    // The value under `key` when it has one of the kept types; an invalid QVariant otherwise.
    [[nodiscard]] QVariant object(const QString &key) const;
    [[nodiscard]] std::optional<bool> boolean(const QString &key) const;
    [[nodiscard]] std::optional<double> number(const QString &key) const;
    [[nodiscard]] std::optional<QString> string(const QString &key) const;
    [[nodiscard]] std::optional<QStringList> strings(const QString &key) const;
    [[nodiscard]] std::optional<QDateTime> date(const QString &key) const;
    [[nodiscard]] std::optional<QByteArray> data(const QString &key) const;

    // Stores a Boolean, number, string, list of strings, date or data; any other type is refused with one log line.
    void set(const QString &key, const QVariant &value);
    void remove(const QString &key);

    // Every stored key whose value has a kept type, with its value (the persistent domain).
    [[nodiscard]] QVariantMap domain() const;

    // Re-reads the file, taking in what another process wrote.
    void sync();

private:
    void write();

    std::unique_ptr<QSettings> m_settings;
};

} // namespace pellam
