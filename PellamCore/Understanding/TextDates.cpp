// Dates in text: the date detector's finds merged with the paper readers' in text order.
#include "Understanding/TextDates.h"

#include "Foundation/PlainText.h"
#include "Foundation/Regex.h"
#include "Foundation/UnicodeText.h"
#include "Platform/DateDetector.h"
#include "Understanding/DateReaders.h"

#include <QTimeZone>

#include <unicode/uchar.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam::TextClues {
namespace {

const QStringList &deadlineWords()
{
    static const QStringList words{u"before "_s, u"by "_s, u"until "_s, u"till "_s, u"within "_s};
    return words;
}

// The last `count` characters of the text before `end`, read from a window that grows until it holds them, so a
// long text is not walked from its start for every date.
QString charactersBefore(const QString &text, qsizetype end, qsizetype count)
{
    for (qsizetype window = count * 4;; window *= 2) {
        const qsizetype start = std::max<qsizetype>(0, end - window);
        const QString piece = text.sliced(start, end - start);
        const QString last = trailingGraphemes(piece, count);
        if (start == 0 || last.size() < piece.size())
            return last;
    }
}

bool hasNumber(const QString &text)
{
    const QList<uint> codePoints = text.toUcs4();
    return std::any_of(codePoints.begin(), codePoints.end(), [](uint codePoint) {
        return u_getIntPropertyValue(UChar32(codePoint), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
    });
}

bool onlyNumbersAndSeparators(const QString &text)
{
    const QList<uint> codePoints = text.toUcs4();
    return std::all_of(codePoints.begin(), codePoints.end(), [](uint codePoint) {
        return codePoint == u'/' || codePoint == u'.' || codePoint == u'-' ||
               u_getIntPropertyValue(UChar32(codePoint), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
    });
}

// The pieces of a text between "/", "." and "-", without empty ones.
QStringList separatedNumbers(const QString &text)
{
    QStringList pieces{QString()};
    for (const QChar c : text) {
        if (c != u'/' && c != u'.' && c != u'-')
            pieces.last().append(c);
        else if (!pieces.last().isEmpty())
            pieces.append(QString());
    }
    if (pieces.last().isEmpty())
        pieces.removeLast();
    return pieces;
}

// Where a paper reader's date stands against the detector's: numeric dates stand beside its reading, extra dates
// yield to a detector match that covers them, and a shop date wins over the detector's match, which read its
// two-digit year as none.
enum class Standing { beside, yields, wins };

// One paper reader's date waiting to be merged.
struct Candidate
{
    qsizetype at = 0;
    QDateTime date;
    Standing standing = Standing::beside;
};

struct Window
{
    QDateTime earliest;
    QDateTime latest;

    bool holds(const QDateTime &date) const { return date >= earliest && date <= latest; }
};

bool afterBirthWord(const QString &text, qsizetype at)
{
    const QString before = Classifier::lowered(charactersBefore(text, at, 18));
    return std::any_of(birthWords().begin(), birthWords().end(),
                       [&](const QString &word) { return before.contains(word); });
}

// A detector date that names no year or month abbreviation (a weekday, "tomorrow") or follows an English deadline
// word ("pay before 15 March") is not the paper's own.
bool plausibleDetectorMatch(const QString &text, const DateMatch &match, const QString &matchText)
{
    static const Regex yearOrMonth(uR"(\d{4}|\b(jan|feb|mar|apr|may|jun|jul|aug|sep|oct|nov|dec))"_s,
                                   Regex::caseInsensitive);
    if (!hasNumber(matchText) || !yearOrMonth.contains(matchText))
        return false;
    const QString lower = Classifier::lowered(matchText);
    const QString before = Classifier::lowered(charactersBefore(text, match.start, 14));
    return std::none_of(deadlineWords().begin(), deadlineWords().end(),
                        [&](const QString &word) { return lower.startsWith(word) || before.endsWith(word); });
}

// The merge of one call: the design is a two-way merge in text order.
// 1. `m_pending` holds the paper readers' dates in position order; `m_next` is the first not yet merged.
// 2. Before each detector match, the pending dates that begin before it are merged (takeBefore); an extra date that
//    lies in a detector match already seen is dropped. Detector ranges come in text order and never overlap, so one
//    index into them (`m_coveredAt`) moves forward with the dates.
// 3. The match itself follows (addMatch); at the end the rest of the pending dates.
// In first mode the first date merged ends the call. All readers read the text with its misread dates put right. For
// the paper's own dates, none is later than `now` and the detector's dates behind a birth word are left out too.
class Merge
{
public:
    enum class Which { all, first, ownAll, ownFirst };

    Merge(const QString &text, const QDateTime &now, Which which, const LocalCalendar &calendar)
        : m_text(repairedDates(text)), m_now(now), m_first(which == Which::first || which == Which::ownFirst),
          m_own(which == Which::ownAll || which == Which::ownFirst),
          m_calendar(calendar), m_window{QDateTime::fromSecsSinceEpoch(631'152'000, Qt::UTC),
                                         m_own ? now : now.addSecs(34'560'000)}
    {}

    QList<QDateTime> run()
    {
        const QList<Regex::Match> numeric = numericMatches(m_text);
        m_dayGuess = paperDayFirst(numeric, m_text);
        gather(numeric);
        for (const DateMatch &match : DateDetector(m_calendar).matches(m_text, m_now)) {
            if (takeBefore(match.start) || addMatch(match))
                return m_results;
        }
        takeBefore(m_text.size());
        return m_results;
    }

private:
    void gather(const QList<Regex::Match> &numeric)
    {
        for (const DateAt &date : numericDates(numeric, m_text, m_calendar))
            m_pending.append({date.at, date.date, Standing::beside});
        for (const QList<DateAt> &extra : {isoDates(m_text, m_calendar), worldDates(m_text, m_calendar)}) {
            for (const DateAt &date : extra)
                m_pending.append({date.at, date.date, Standing::yields});
        }
        for (const DateAt &date : shortDates(m_text, m_dayGuess.value_or(m_calendar.dayFirst()), m_calendar))
            m_pending.append({date.at, date.date, Standing::wins});
        std::stable_sort(m_pending.begin(), m_pending.end(),
                         [](const Candidate &a, const Candidate &b) { return a.at < b.at; });
        m_pending.removeIf([&](const Candidate &c) { return !m_window.holds(c.date) || afterBirthWord(m_text, c.at); });
    }

    bool covered(qsizetype at)
    {
        while (m_coveredAt < m_covered.size() && m_covered[m_coveredAt].end() <= at)
            ++m_coveredAt;
        return m_coveredAt < m_covered.size() && m_covered[m_coveredAt].start <= at;
    }

    // Merges the pending dates that begin before `position`; true when first mode took one.
    bool takeBefore(qsizetype position)
    {
        for (; m_next < m_pending.size() && m_pending[m_next].at < position; ++m_next) {
            const Candidate &candidate = m_pending[m_next];
            if (candidate.standing == Standing::yields && covered(candidate.at))
                continue;
            m_results.append(candidate.date);
            if (m_first) {
                ++m_next;
                return true;
            }
        }
        return false;
    }

    // Adds a detector match's date (and the end of its range); true when first mode took it.
    bool addMatch(const DateMatch &match)
    {
        m_covered.append(match);
        const QString matchText = m_text.sliced(match.start, match.length);
        if (!plausibleDetectorMatch(m_text, match, matchText) || holdsShopDate(match) ||
            (m_own && afterBirthWord(m_text, match.start)))
            return false;
        const QDateTime date = inPaperOrder(match.date, matchText);
        if (!m_window.holds(date))
            return false;
        m_results.append(date);
        if (m_first)
            return true;
        if (match.durationSeconds > 0) {
            const QDateTime end = date.addSecs(match.durationSeconds);
            if (m_window.holds(end))
                m_results.append(end);
        }
        return false;
    }

    // A numeric detector date read again in the paper's own day order, the time written beside it kept.
    QDateTime inPaperOrder(const QDateTime &date, const QString &matchText) const
    {
        const QString datePart = matchText.section(u' ', 0, 0);
        if (!m_dayGuess || *m_dayGuess == m_calendar.dayFirst() || !onlyNumbersAndSeparators(datePart))
            return date;
        const QDateTime read = reread(datePart, date, *m_dayGuess, m_calendar);
        const QDateTime local = date.toTimeZone(QTimeZone(m_calendar.timeZoneId().toUtf8()));
        return local.addDays(local.date().daysTo(m_calendar.dayOf(read)));
    }

    // Whether a shop date not yet merged begins inside the match.
    bool holdsShopDate(const DateMatch &match) const
    {
        for (qsizetype i = m_next; i < m_pending.size() && m_pending[i].at < match.end(); ++i) {
            if (m_pending[i].standing == Standing::wins)
                return true;
        }
        return false;
    }

    const QString m_text; // its misread dates put right, each character in its place
    const QDateTime m_now;
    const bool m_first;
    const bool m_own;
    const LocalCalendar &m_calendar;
    const Window m_window;
    QList<Candidate> m_pending;
    qsizetype m_next = 0;
    QList<DateMatch> m_covered;
    qsizetype m_coveredAt = 0;
    std::optional<bool> m_dayGuess;
    QList<QDateTime> m_results;
};

} // namespace

const QStringList &birthWords()
{
    static const QStringList words{
        u"dob"_s,      u"birth"_s,      u"born"_s,    u"जन्म"_s,        u"geboren"_s,  u"geb."_s,     u"né le"_s,
        u"née le"_s,   u"nacimiento"_s, u"nascita"_s, u"nascimento"_s, u"geboorte"_s, u"生年月日"_s, u"出生"_s,
        u"생년월일"_s, u"рождения"_s,   u"doğum"_s,   u"lahir"_s,      u"الميلاد"_s,
    };
    return words;
}

const QStringList &dueLabels()
{
    static const QStringList labels{
        u"fällig am"_s,
        u"fällig bis"_s,
        u"zahlbar bis"_s,
        u"zahlungsziel"_s,
        u"échéance"_s,
        u"à payer avant le"_s,
        u"à payer avant"_s,
        u"date limite de paiement"_s,
        u"vencimiento"_s,
        u"pagar antes del"_s,
        u"fecha de vencimiento"_s,
        u"scadenza"_s,
        u"da pagare entro il"_s,
        u"da pagare entro"_s,
        u"data di scadenza"_s,
        u"vencimento"_s,
        u"pagar até"_s,
        u"data de vencimento"_s,
        u"vervaldatum"_s,
        u"te betalen voor"_s,
        u"uiterste betaaldatum"_s,
        u"お支払期限"_s,
        u"支払期限"_s,
        u"お支払い期限"_s,
        u"付款期限"_s,
        u"缴费期限"_s,
        u"到期日"_s,
        u"납부기한"_s,
        u"납부 기한"_s,
        u"оплатить до"_s,
        u"срок оплаты"_s,
        u"تاريخ الاستحقاق"_s,
        u"son ödeme tarihi"_s,
        u"son ödeme"_s,
        u"jatuh tempo"_s,
        u"batas pembayaran"_s,
    };
    return labels;
}

const QStringList &englishDueLabels()
{
    static const QStringList labels{u"payment due"_s, u"due date"_s, u"date due"_s, u"due by"_s, u"pay by"_s};
    return labels;
}

QList<QDateTime> dates(const QString &text, const QDateTime &now, bool first, const LocalCalendar &calendar)
{
    if (text.isEmpty() || !now.isValid())
        return {};
    Merge merge(text, now, first ? Merge::Which::first : Merge::Which::all, calendar);
    return merge.run();
}

QList<QDateTime> dueDates(const QString &text, const QDateTime &now, const LocalCalendar &calendar)
{
    constexpr qsizetype charactersAfterLabel = 40;
    static const QStringList labels = dueLabels() + englishDueLabels();
    QList<QDateTime> due;
    for (const QString &line : Classifier::lines(text)) {
        const QString lower = Classifier::lowered(line);
        for (const QString &label : labels) {
            const qsizetype at = lower.indexOf(label);
            if (at < 0)
                continue;
            const QString after = leadingGraphemes(lower.sliced(at + label.size()), charactersAfterLabel);
            due.append(dates(after, now, true, calendar));
            break;
        }
    }
    return due;
}

std::optional<QDateTime> firstDate(const QString &text, const QDateTime &now, const LocalCalendar &calendar)
{
    if (text.isEmpty() || !now.isValid())
        return std::nullopt;
    const QList<QDateTime> leading = Merge(text, now, Merge::Which::ownFirst, calendar).run();
    if (leading.isEmpty())
        return std::nullopt;
    const QList<QDateTime> due = dueDates(text, now, calendar);
    const auto isDue = [&](const QDateTime &date) {
        return std::any_of(due.begin(), due.end(), [&](const QDateTime &d) { return calendar.sameDay(d, date); });
    };
    if (!isDue(leading.first()))
        return leading.first();
    const QList<QDateTime> all = Merge(text, now, Merge::Which::ownAll, calendar).run();
    const auto issued = std::find_if_not(all.begin(), all.end(), isDue);
    return issued != all.end() ? *issued : leading.first();
}

QDateTime reread(const QString &matchText, const QDateTime &date, bool dayFirst, const LocalCalendar &calendar)
{
    const QStringList pieces = separatedNumbers(matchText);
    if (pieces.size() != 3)
        return date;
    const std::optional<qint64> a = number(pieces[0]);
    const std::optional<qint64> b = number(pieces[1]);
    const std::optional<qint64> year = number(pieces[2]);
    if (!a || !b || !year || *year < 1900 || *year > 9999 || *a > 12 || *b > 12 || *a == *b)
        return date;
    const std::optional<QDateTime> read =
        dayFirst ? calendar.at(int(*year), int(*b), int(*a)) : calendar.at(int(*year), int(*a), int(*b));
    return read.value_or(date);
}

} // namespace pellam::TextClues
