// The values given on the command line.
#include "Model/LaunchArguments.h"

#include "Platform/ArgumentDomain.h"

#include <QCoreApplication>

#include <charconv>

namespace pellam {

const LaunchArguments &LaunchArguments::process()
{
    // `mid(1)` drops the program's own name. The static is filled by the first call and kept, so
    // that call must come after the QCoreApplication exists; before it, the list is empty and
    // would stay so.
    static const LaunchArguments arguments(ArgumentDomain::parse(QCoreApplication::arguments().mid(1)));
    return arguments;
}

std::optional<QString> LaunchArguments::string(const QString &name) const
{
    const auto value = m_values.value(name);
    // The type is compared exactly because QVariant would turn a list of one string into a string.
    // A name that wasn't given yields an invalid variant and fails the same test.
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

std::optional<QStringList> LaunchArguments::strings(const QString &name) const
{
    const auto value = m_values.value(name);
    if (value.typeId() != QMetaType::QStringList)
        return std::nullopt;
    return value.toStringList();
}

std::optional<double> LaunchArguments::number(const QString &name) const
{
    const auto text = string(name);
    if (!text || text->isEmpty())
        return std::nullopt;
    const QByteArray bytes = text->toUtf8();
    double number = 0;
    // from_chars never skips blanks and always reads in the C locale.
    const auto [end, error] = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), number);
    // "12px" reads as 12 but stops before "px", so it counts as absent.
    if (error != std::errc() || end != bytes.constData() + bytes.size())
        return std::nullopt;
    return number;
}

} // namespace pellam
