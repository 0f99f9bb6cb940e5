// Runs a test in a time zone of its own, so that wall-clock readings can't pass by matching UTC by chance.
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

namespace pellam::test {

// Sets TZ for its lifetime and puts the old value back; the process's local time follows at once.
class InTimeZone
{
public:
    explicit InTimeZone(const char *zone) : m_old(qgetenv("TZ")), m_had(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~InTimeZone()
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }
    InTimeZone(const InTimeZone &) = delete;
    InTimeZone &operator=(const InTimeZone &) = delete;

private:
    QByteArray m_old;
    bool m_had;
};

} // namespace pellam::test
