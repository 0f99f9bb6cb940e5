// The values given on the command line that starts the application: "-name value" pairs.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace pellam {

// A value; the process's own is read once from the command line (ArgumentDomain: a value written "(a, "b")" is a
// list of strings) and never refreshed. A value of the wrong type reads as absent. Pure; any thread.
class LaunchArguments
{
public:
    explicit LaunchArguments(QVariantMap values = {}) : m_values(std::move(values)) {}

    // The arguments of this process, read on first use.
    static const LaunchArguments &process();

    // The value when it is a single string.
    [[nodiscard]] std::optional<QString> string(const QString &name) const;
    // The value when it is a list of strings (a single string is no list).
    [[nodiscard]] std::optional<QStringList> strings(const QString &name) const;
    // The value when it is a string the C locale reads whole as a number (no blank before, nothing after).
    [[nodiscard]] std::optional<double> number(const QString &name) const;

private:
    QVariantMap m_values;
};

} // namespace pellam
