// Runs a test in a locale of its own, so that texts worded for the user's locale are checked byte for byte.
#pragma once

#include <QLocale>
#include <QString>

namespace pellam::test {

// Makes the locale QLocale's default for its lifetime and puts the old default back.
class InLocale
{
public:
    explicit InLocale(const QString &name) { QLocale::setDefault(QLocale(name)); }
    ~InLocale() { QLocale::setDefault(m_old); }
    InLocale(const InLocale &) = delete;
    InLocale &operator=(const InLocale &) = delete;

private:
    QLocale m_old;
};

} // namespace pellam::test
