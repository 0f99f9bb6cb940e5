// The file back end of the personal stores: iCalendar events, vCard contacts, to-dos appended to a task file.
#include "Platform/PersonalStores.h"

#include "Async/Async.h"
#include "Foundation/Logging.h"
#include "Platform/EvolutionStores.h"
#include "Platform/FileWriting.h"

#include <QFile>
#include <QTimeZone>
#include <QUuid>

#include <libical/ical.h>

#include <memory>

namespace pellam {

namespace {

using Component = std::unique_ptr<icalcomponent, decltype(&icalcomponent_free)>;

icaltimetype utcTime(const QDateTime &instant)
{
    return icaltime_from_timet_with_zone(instant.toSecsSinceEpoch(), 0, icaltimezone_get_utc_timezone());
}

// A span's end point as an instant: all-day and floating times are wall-clock times here (libical counted them in
// UTC).
QDateTime instantOf(time_t seconds, bool allDay, bool floating)
{
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc());
    if (allDay)
        return utc.date().startOfDay();
    if (floating)
        return QDateTime(utc.date(), utc.time());
    return utc;
}

struct Gathering
{
    QList<StoredEvent> *events;
    QString title;
    bool allDay;
    bool floating;
};

void gather(icalcomponent *, icaltime_span *span, void *data)
{
    auto *gathering = static_cast<Gathering *>(data);
    gathering->events->append(
        StoredEvent{gathering->title, instantOf(span->start, gathering->allDay, gathering->floating),
                    instantOf(span->end, gathering->allDay, gathering->floating), gathering->allDay});
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (file.exists())
            qCWarning(logPlatform) << "personal store unreadable:" << path << file.errorString();
        return {};
    }
    return file.readAll();
}

// vCard text values escape ",", ";", "\" and new lines with a backslash.
QString unescaped(QStringView text)
{
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 1 < text.size()) {
            ++i;
            plain += (text[i] == u'n' || text[i] == u'N') ? QChar(u'\n') : text[i];
        } else {
            plain += text[i];
        }
    }
    return plain;
}

// The first field of a structured value, up to an unescaped `separator`.
QStringView fieldOf(QStringView value, int index, QChar separator)
{
    qsizetype begin = 0;
    int field = 0;
    for (qsizetype i = 0; i <= value.size(); ++i) {
        const bool end = i == value.size() || (value[i] == separator && (i == 0 || value[i - 1] != u'\\'));
        if (!end)
            continue;
        if (field == index)
            return value.mid(begin, i - begin);
        ++field;
        begin = i + 1;
    }
    return {};
}

// "1990-03-05", "19900305", "--0305", "--03-05", "--03" (month only), "---05" (day only), with or without a time.
void readBirthday(QStringView value, StoredContact &contact)
{
    const QString date = value.left(value.indexOf(u'T') < 0 ? value.size() : value.indexOf(u'T')).toString();
    QString digits;
    if (date.startsWith(QStringLiteral("---"))) {
        contact.birthDay = date.mid(3).toInt();
        return;
    }
    digits = date.startsWith(QStringLiteral("--")) ? date.mid(2) : date;
    digits.remove(u'-');
    if (!date.startsWith(QStringLiteral("--")))
        digits = digits.mid(4);
    bool ok = false;
    if (digits.size() >= 2) {
        if (const int month = digits.left(2).toInt(&ok); ok && month >= 1 && month <= 12)
            contact.birthMonth = month;
    }
    if (digits.size() >= 4) {
        if (const int day = digits.mid(2, 2).toInt(&ok); ok && day >= 1 && day <= 31)
            contact.birthDay = day;
    }
}

// Lines with their folds undone (a line starting with a space or tab continues the one before).
QStringList unfolded(const QByteArray &text)
{
    QStringList lines;
    for (QString line : QString::fromUtf8(text).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (!lines.isEmpty() && (line.startsWith(u' ') || line.startsWith(u'\t')))
            lines.last() += line.mid(1);
        else
            lines.append(line);
    }
    return lines;
}

} // namespace

QList<StoredEvent> PersonalStores::eventsIn(const QByteArray &calendar, const QDateTime &from, const QDateTime &to)
{
    QList<StoredEvent> events;
    const Component root(icalparser_parse_string(calendar.constData()), icalcomponent_free);
    if (!root)
        return events;
    // Floating and all-day times are counted in UTC by libical: look a day further each way, then keep exact
    // overlaps.
    const icaltimetype start = utcTime(from.addSecs(-86400));
    const icaltimetype end = utcTime(to.addSecs(86400));
    auto each = [&](icalcomponent *event) {
        const icaltimetype begins = icalcomponent_get_dtstart(event);
        if (icaltime_is_null_time(begins))
            return;
        Gathering gathering{&events, QString::fromUtf8(icalcomponent_get_summary(event)), bool(begins.is_date),
                            !begins.is_date && !icaltime_is_utc(begins) && begins.zone == nullptr};
        icalcomponent_foreach_recurrence(event, start, end, gather, &gathering);
    };
    if (icalcomponent_isa(root.get()) == ICAL_VEVENT_COMPONENT)
        each(root.get());
    for (auto *event = icalcomponent_get_first_component(root.get(), ICAL_VEVENT_COMPONENT); event;
         event = icalcomponent_get_next_component(root.get(), ICAL_VEVENT_COMPONENT))
        each(event);
    events.removeIf([&](const StoredEvent &event) { return event.start > to || event.end < from; });
    return events;
}

QList<StoredContact> PersonalStores::contactsIn(const QByteArray &addressBook)
{
    QList<StoredContact> contacts;
    std::optional<StoredContact> card;
    for (const QString &line : unfolded(addressBook)) {
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0)
            continue;
        QStringView name = QStringView(line).left(colon);
        name = name.left(name.indexOf(u';') < 0 ? name.size() : name.indexOf(u';'));
        name = name.mid(name.lastIndexOf(u'.') + 1); // "item1.NICKNAME"
        const QStringView value = QStringView(line).mid(colon + 1);
        if (name.compare(u"BEGIN", Qt::CaseInsensitive) == 0 && value.compare(u"VCARD", Qt::CaseInsensitive) == 0)
            card.emplace();
        else if (!card)
            continue;
        else if (name.compare(u"END", Qt::CaseInsensitive) == 0)
            contacts.append(*std::exchange(card, std::nullopt));
        else if (name.compare(u"N", Qt::CaseInsensitive) == 0)
            card->givenName = unescaped(fieldOf(value, 1, u';')).trimmed();
        else if (name.compare(u"NICKNAME", Qt::CaseInsensitive) == 0)
            card->nickname = unescaped(fieldOf(value, 0, u',')).trimmed();
        else if (name.compare(u"BDAY", Qt::CaseInsensitive) == 0)
            readBirthday(value.trimmed(), *card);
    }
    return contacts;
}

QByteArray PersonalStores::todoText(const NewReminder &reminder)
{
    const Component todo(icalcomponent_new_vtodo(), icalcomponent_free);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    icalcomponent_add_property(todo.get(),
                               icalproperty_new_uid(QUuid::createUuid().toString(QUuid::WithoutBraces).toUtf8()));
    icalcomponent_add_property(todo.get(), icalproperty_new_dtstamp(utcTime(now)));
    icalcomponent_add_property(todo.get(), icalproperty_new_summary(reminder.title.toUtf8().constData()));
    if (reminder.file)
        icalcomponent_add_property(todo.get(), icalproperty_new_url(reminder.file->toUrlText().toUtf8()));
    icalcomponent_add_property(todo.get(), icalproperty_new_description(reminder.notes.toUtf8().constData()));
    icaltimetype due = icaltime_null_time();
    const QDate day = reminder.due.date();
    const QTime time = reminder.due.time();
    due.year = day.year();
    due.month = day.month();
    due.day = day.day();
    due.hour = time.hour();
    due.minute = time.minute();
    due.second = time.second();
    icalproperty *dueProperty = icalproperty_new_due(due);
    icalproperty_add_parameter(dueProperty, icalparameter_new_tzid(reminder.due.timeZone().id().constData()));
    icalcomponent_add_property(todo.get(), dueProperty);
    icalcomponent *alarm = icalcomponent_new_valarm();
    icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    icalcomponent_add_property(alarm, icalproperty_new_description(reminder.title.toUtf8().constData()));
    icaltriggertype trigger{};
    trigger.time = utcTime(reminder.due);
    trigger.duration = icaldurationtype_null_duration();
    icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
    icalcomponent_add_component(todo.get(), alarm);
    return QByteArray(icalcomponent_as_ical_string(todo.get()));
}

QCoro::Task<QList<StoredEvent>> PersonalStores::events(QDateTime from, QDateTime to) const
{
    if (!m_access.calendar)
        co_return {};
    if (m_files.evolution)
        co_return co_await onPool([from, to] { return EvolutionStores::events(from, to); });
    co_return co_await onPool([files = m_files.calendars, from, to] {
        QList<StoredEvent> events;
        for (const QString &file : files)
            events += eventsIn(readFile(file), from, to);
        return events;
    });
}

QCoro::Task<QList<StoredContact>> PersonalStores::contacts() const
{
    if (!m_access.contacts)
        co_return {};
    if (m_files.evolution)
        co_return co_await onPool([] { return EvolutionStores::contacts(); });
    co_return co_await onPool([files = m_files.addressBooks] {
        QList<StoredContact> contacts;
        for (const QString &file : files)
            contacts += contactsIn(readFile(file));
        return contacts;
    });
}

QCoro::Task<std::optional<PersonalStores::Failure>> PersonalStores::add(NewReminder reminder) const
{
    if (!m_access.reminders)
        co_return Failure::notAllowed;
    if (m_files.evolution)
        co_return co_await onPool([reminder] { return EvolutionStores::add(reminder); });
    if (m_files.tasks.isEmpty())
        co_return Failure::noList;
    co_return co_await onPool([file = m_files.tasks, reminder]() -> std::optional<Failure> {
        QByteArray text = readFile(file);
        const QByteArray todo = todoText(reminder);
        const qsizetype end = text.lastIndexOf("END:VCALENDAR");
        if (end < 0 && !text.trimmed().isEmpty()) {
            // Never write over a file that is not a calendar.
            qCWarning(logPlatform) << "reminder list is no calendar:" << file;
            return Failure::writeFailed;
        }
        if (end < 0)
            text =
                "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Quillory//Reminders//EN\r\n" + todo + "END:VCALENDAR\r\n";
        else
            text.insert(end, todo);
        try {
            FileWriting::writeAtomically(FileUrl::fromPath(file), text);
        } catch (const std::exception &error) {
            qCWarning(logPlatform) << "reminder not written:" << file << error.what();
            return Failure::writeFailed;
        }
        return std::nullopt;
    });
}

} // namespace pellam
