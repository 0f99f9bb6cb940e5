// The personal stores' own parsers of the user's calendars and address books: every input read as an iCalendar file
// whose events are expanded over a month, and as a vCard file.
#include "Platform/PersonalStores.h"
#include "fuzz/FuzzInput.h"

#include <QDateTime>
#include <QTimeZone>

using namespace pellam;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QDateTime from(QDate(2025, 6, 1), QTime(0, 0), QTimeZone::utc());
    static const QDateTime to = from.addDays(30);
    const QByteArray bytes = fuzz::bytes(data, size).toByteArray();
    (void)PersonalStores::eventsIn(bytes, from, to);
    (void)PersonalStores::contactsIn(bytes);
    return 0;
}
