// An iCalendar file and a vCard file to read, for the tests of the personal stores.
#pragma once

#include <QByteArray>

namespace pellam::test {

// Events around mid-June 2025 (a weekly series among them) and contacts with whole and partial birthdays.
inline const QByteArray calendarFixture =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
    "BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:Just inside early\r\n"
    "DTSTART:20250613T080000Z\r\nDTEND:20250613T100001Z\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:2\r\nSUMMARY:Just outside early\r\n"
    "DTSTART:20250613T080000Z\r\nDTEND:20250613T095959Z\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:3\r\nSUMMARY:Lena's party\r\n"
    "DTSTART:20250614T150000Z\r\nDTEND:20250614T180000Z\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:4\r\nSUMMARY:Summer fair\r\n"
    "DTSTART;VALUE=DATE:20250615\r\nDTEND;VALUE=DATE:20250616\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:5\r\nSUMMARY:Choir\r\nDTSTART;TZID=Europe/Berlin:20250301T190000\r\n"
    "DTEND;TZID=Europe/Berlin:20250301T210000\r\nRRULE:FREQ=WEEKLY;COUNT=30\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:6\r\nDTSTART:20250615T195959Z\r\nDTEND:20250615T210000Z\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:7\r\nSUMMARY:Just outside late\r\n"
    "DTSTART:20250615T200001Z\r\nDTEND:20250615T210000Z\r\nEND:VEVENT\r\n"
    "END:VCALENDAR\r\n";

// Each card tries one difficulty. The first folds its name over two lines, so "An" and "na" must
// be joined to "Anna", and gives two nicknames, parted by a comma. The next three have birthdays
// without a year: 24 December, July with no day, and a 9th with no month. Weiss has no birthday
// and Nobody no given name. The last puts a group, "item1.", before its property, escapes the
// comma inside a single nickname and names 29 February 1985, a day that year didn't have.
inline const QByteArray contactsFixture =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Berg;An\r\n na;;;\r\nNICKNAME:Annie,Anni\r\nBDAY:1990-03-05\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Okafor;Chidi;;;\r\nBDAY:--1224\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nN:Lind;Maja;;;\r\nBDAY:--07\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nN:Sato;Ken;;;\r\nBDAY;VALUE=date:---09\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nN:Weiss;Jo;;;\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nN:Nobody;;;;\r\nBDAY:2001-02-03\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nitem1.NICKNAME:Big\\, Tom\r\nN:Tomlin;Thomas;;;\r\nBDAY:19850229T000000\r\nEND:VCARD\r\n";

} // namespace pellam::test
