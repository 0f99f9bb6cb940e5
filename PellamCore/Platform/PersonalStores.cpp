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

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <memory>
#include <span>
#include <vector>

namespace pellam {

namespace {

using Component = std::unique_ptr<icalcomponent, decltype(&icalcomponent_free)>;

// The days of each month (from 1) in a leap year: the most it can have.
constexpr std::array<int, 13> daysIn{0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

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

void gather(const icaltime_span &span, const Gathering &gathering)
{
    gathering.events->append(StoredEvent{gathering.title, instantOf(span.start, gathering.allDay, gathering.floating),
                                         instantOf(span.end, gathering.allDay, gathering.floating), gathering.allDay});
}

// Expanding events, after the design of libical's own foreach, which has no bound:
// 1. An event without a rule is its start and end; its dates (RDATE) are occurrences of its length.
// 2. A rule without COUNT is walked from the start of the span asked for (less the event's length), so only the span
//    is walked; a rule with COUNT has to be counted from DTSTART.
// 3. Every occurrence a rule gives, before the span or in it, takes one from the event's budget and the file's; the
//    walk ends past the span's end or when either budget is spent.
// 4. libical finds a rule's next occurrence by stepping at its frequency until every limiting part matches, bounded
//    only by the year 2582. A rule finer than a day that limits anything would step through centuries of seconds,
//    and one whose month days fit none of its months, or a daily or weekly one that counts its weekdays, through
//    centuries of days: all are refused (walkable()). What is left steps day by day at most, and any day such a rule
//    names comes round within the calendar's 400-year cycle.
struct Budget
{
    int file = PersonalStores::mostOccurrencesPerFile;
    int event = 0;

    bool take()
    {
        if (file == 0 || event == 0)
            return false;
        --file;
        --event;
        return true;
    }
};

// What a file left out, told in one log line.
struct LeftOut
{
    int backwards = 0;
    int unwalkable = 0;
    int cut = 0;
};

// The listed values of a rule part, up to its end marker.
template <std::size_t size> std::span<const short> listed(const short (&values)[size])
{
    const auto end = std::find(values, values + size, short(ICAL_RECURRENCE_ARRAY_MAX));
    return {values, std::size_t(end - values)};
}

bool monthDaysFit(const icalrecurrencetype &rule)
{
    const auto days = listed(rule.by_month_day);
    if (days.empty())
        return true;
    const auto months = listed(rule.by_month);
    for (int month = 1; month <= 12; ++month) {
        if (!months.empty() && std::none_of(months.begin(), months.end(), [month](short value) {
                return icalrecurrencetype_month_month(value) == month;
            }))
            continue;
        if (std::any_of(days.begin(), days.end(),
                        [&](short day) { return day != 0 && std::abs(day) <= daysIn[month]; }))
            return true;
    }
    return false;
}

bool walkable(const icalrecurrencetype &rule)
{
    const icalrecurrencetype_frequency frequency = rule.freq;
    if (frequency == ICAL_SECONDLY_RECURRENCE || frequency == ICAL_MINUTELY_RECURRENCE ||
        frequency == ICAL_HOURLY_RECURRENCE) {
        // Only the parts that add occurrences within one step: minutes and seconds of an hour, seconds of a minute.
        const bool limits = !listed(rule.by_hour).empty() || !listed(rule.by_day).empty() ||
                            !listed(rule.by_month_day).empty() || !listed(rule.by_year_day).empty() ||
                            !listed(rule.by_week_no).empty() || !listed(rule.by_month).empty() ||
                            !listed(rule.by_set_pos).empty() ||
                            (frequency != ICAL_HOURLY_RECURRENCE && !listed(rule.by_minute).empty()) ||
                            (frequency == ICAL_SECONDLY_RECURRENCE && !listed(rule.by_second).empty());
        if (limits)
            return false;
    }
    // A weekday counted within the month or year ("the fifth Monday") belongs to monthly and yearly rules only.
    const auto weekdays = listed(rule.by_day);
    if (frequency != ICAL_MONTHLY_RECURRENCE && frequency != ICAL_YEARLY_RECURRENCE &&
        std::any_of(weekdays.begin(), weekdays.end(), [](short day) { return icalrecurrencetype_day_position(day); }))
        return false;
    return monthDaysFit(rule);
}

// The span asked for, a day wider each way (see eventsIn()), as libical times and as a span to overlap.
struct Window
{
    icaltimetype from;
    icaltimetype to;
    icaltime_span limit;
};

// The occurrences of one event, each handed to the gathering when it overlaps the window and is not excluded.
class Occurrences
{
public:
    Occurrences(icalcomponent *event, icaltimetype start, icaltime_span base, const Window &window,
                const Gathering &gathering)
        : m_event(event), m_start(start), m_base(base), m_window(window), m_gathering(gathering)
    {}

    // False when a budget ran out.
    bool walk(const icalrecurrencetype &rule, Budget &budget)
    {
        const std::unique_ptr<icalrecur_iterator, decltype(&icalrecur_iterator_free)> walk(
            icalrecur_iterator_new(rule, m_start), icalrecur_iterator_free);
        if (!walk)
            return true;
        if (rule.count == 0) {
            icaltimetype from = m_window.from;
            icaltime_adjust(&from, 0, 0, 0, -int(std::min<time_t>(length(), std::numeric_limits<int>::max())));
            icalrecur_iterator_set_start(walk.get(), from);
        }
        for (icaltimetype next = icalrecur_iterator_next(walk.get());
             !icaltime_is_null_time(next) && icaltime_compare(next, m_window.to) <= 0;
             next = icalrecur_iterator_next(walk.get())) {
            if (!budget.take())
                return false;
            offer(next);
        }
        return true;
    }

    bool walkBase(Budget &budget)
    {
        if (!budget.take())
            return false;
        offer(m_start, m_base);
        return true;
    }

    // A date of RDATE, of the event's length.
    bool walkDate(icaltimetype date, Budget &budget)
    {
        if (!budget.take())
            return false;
        offer(date);
        return true;
    }

private:
    time_t length() const { return m_base.end - m_base.start; }

    void offer(icaltimetype time)
    {
        const time_t begins =
            icaltime_as_timet_with_zone(time, time.zone ? time.zone : icaltimezone_get_utc_timezone());
        offer(time, icaltime_span{begins, begins + length(), 0});
    }

    void offer(icaltimetype time, icaltime_span span)
    {
        icaltime_span limit = m_window.limit;
        if (icaltime_span_overlaps(&span, &limit) && !icalproperty_recurrence_is_excluded(m_event, &m_start, &time))
            gather(span, m_gathering);
    }

    icalcomponent *m_event;
    icaltimetype m_start;
    icaltime_span m_base;
    const Window &m_window;
    const Gathering &m_gathering;
};

// One event's occurrences into `events`, within the budgets; what is left out is counted.
void expand(icalcomponent *event, const Window &window, Budget &budget, LeftOut &leftOut, QList<StoredEvent> &events)
{
    const icaltimetype start = icalcomponent_get_dtstart(event);
    if (icaltime_is_null_time(start))
        return;
    const icaltimetype end = icalcomponent_get_dtend(event);
    if (!icaltime_is_null_time(end) && icaltime_compare(end, start) < 0) {
        ++leftOut.backwards;
        return;
    }
    // Read before walking: looking for exclusions moves the event's one property iterator.
    std::vector<icalrecurrencetype> rules;
    for (icalproperty *rule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY); rule;
         rule = icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY))
        rules.push_back(icalproperty_get_rrule(rule));
    std::vector<icaltimetype> dates;
    for (icalproperty *date = icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY); date;
         date = icalcomponent_get_next_property(event, ICAL_RDATE_PROPERTY)) {
        if (const icaltimetype time = icalproperty_get_rdate(date).time; !icaltime_is_null_time(time))
            dates.push_back(time);
    }
    if (!std::all_of(rules.begin(), rules.end(), walkable)) {
        ++leftOut.unwalkable;
        return;
    }

    const Gathering gathering{&events, QString::fromUtf8(icalcomponent_get_summary(event)), bool(start.is_date),
                              !start.is_date && !icaltime_is_utc(start) && start.zone == nullptr};
    Occurrences occurrences(event, start, icaltime_span_new(start, end, 1), window, gathering);
    budget.event = PersonalStores::mostOccurrencesPerEvent;
    // The rule gives the start itself when the start matches it.
    bool whole = rules.empty() ? occurrences.walkBase(budget) : true;
    for (const icalrecurrencetype &rule : rules)
        whole = whole && occurrences.walk(rule, budget);
    for (const icaltimetype &date : dates)
        whole = whole && occurrences.walkDate(date, budget);
    if (!whole)
        ++leftOut.cut;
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

bool isDigit(QChar character)
{
    return character >= u'0' && character <= u'9';
}

// Two digits, "00" to "99".
std::optional<int> twoDigits(QStringView text)
{
    if (text.size() != 2 || !isDigit(text[0]) || !isDigit(text[1]))
        return std::nullopt;
    return text.toInt();
}

// "1990-03-05", "19900305", "1990-03" (no day), "--0305", "--03-05", "--03" (no day), "---05" (no month), with or
// without a time; other forms give nothing.
void readBirthday(QStringView value, StoredContact &contact)
{
    const QStringView date = value.left(value.indexOf(u'T') < 0 ? value.size() : value.indexOf(u'T'));
    if (date.startsWith(u"---")) {
        contact.setBirthday(std::nullopt, twoDigits(date.mid(3)));
        return;
    }
    const bool yearless = date.startsWith(u"--");
    QString digits = (yearless ? date.mid(2) : date).toString();
    digits.remove(u'-');
    if (!yearless)
        digits = digits.size() >= 6 ? digits.mid(4) : QString();
    if ((digits.size() == 2 || digits.size() == 4) && std::all_of(digits.begin(), digits.end(), isDigit))
        contact.setBirthday(twoDigits(QStringView(digits).left(2)),
                            digits.size() == 4 ? twoDigits(QStringView(digits).mid(2)) : std::nullopt);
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

void StoredContact::setBirthday(std::optional<int> month, std::optional<int> day)
{
    if ((month && (*month < 1 || *month > 12)) || (day && (*day < 1 || *day > daysIn[month.value_or(1)])))
        return;
    birthMonth = month;
    birthDay = day;
}

QList<StoredEvent> PersonalStores::eventsIn(const QByteArray &calendar, const QDateTime &from, const QDateTime &to)
{
    QList<StoredEvent> events;
    const Component root(icalparser_parse_string(calendar.constData()), icalcomponent_free);
    if (!root)
        return events;
    // Floating and all-day times are counted in UTC by libical: look a day further each way, then keep exact
    // overlaps.
    Window window{utcTime(from.addSecs(-86400)), utcTime(to.addSecs(86400)), {}};
    window.limit = icaltime_span{icaltime_as_timet_with_zone(window.from, icaltimezone_get_utc_timezone()),
                                 icaltime_as_timet_with_zone(window.to, icaltimezone_get_utc_timezone()), 0};
    Budget budget;
    LeftOut leftOut;
    if (icalcomponent_isa(root.get()) == ICAL_VEVENT_COMPONENT)
        expand(root.get(), window, budget, leftOut, events);
    for (auto *event = icalcomponent_get_first_component(root.get(), ICAL_VEVENT_COMPONENT); event && budget.file > 0;
         event = icalcomponent_get_next_component(root.get(), ICAL_VEVENT_COMPONENT))
        expand(event, window, budget, leftOut, events);
    if (leftOut.backwards > 0 || leftOut.unwalkable > 0 || leftOut.cut > 0)
        qCWarning(logPlatform) << "calendar events left out:" << leftOut.backwards << "ending before they start,"
                               << leftOut.unwalkable << "with rules that can't be walked," << leftOut.cut
                               << "cut at the bound of occurrences";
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
