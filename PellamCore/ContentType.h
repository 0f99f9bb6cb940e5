// A file's content type: a MIME type from the shared MIME database, standing in for uniform types.
#pragma once

#include <QHashFunctions>
#include <QString>

namespace pellam {

class ContentType
{
public:
    explicit ContentType(QString mimeName) : m_name(std::move(mimeName)) {}

    // The canonical MIME name, such as "application/pdf".
    const QString &name() const { return m_name; }

    friend bool operator==(const ContentType &, const ContentType &) = default;

private:
    QString m_name;
};

inline size_t qHash(const ContentType &type, size_t seed = 0) noexcept
{
    return ::qHash(type.name(), seed);
}

} // namespace pellam
