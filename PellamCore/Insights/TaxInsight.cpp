// The tax papers card: tax documents grouped by tax year, latest year first, and what a Form 16 year still lacks.
#include "Insights/TaxInsight.h"

#include "Foundation/Regex.h"
#include "Insights/Insights.h"
#include "Insights/TextRules.h"
#include "Insights/Wording.h"

#include <QHash>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam::Insights {
namespace {

// A paper usually filed with a Form 16, and the texts that show it is there.
struct FilingPaper
{
    QString name;
    QStringList matches; // looked for in the lower-case title with a space added
};

const QList<FilingPaper> &filingPapers()
{
    static const QList<FilingPaper> papers{
        {u"Form 16"_s, {u"form 16 "_s}},
        {u"Form 26AS"_s, {u"form 26as"_s}},
        {u"ITR acknowledgement"_s, {u"itr acknowledgement"_s, u"itr v"_s}},
    };
    return papers;
}

// The proposed or own name without its extension: the last "." and what follows, unless the name starts with it.
QString nameOf(const InsightFile &file)
{
    const QString name = file.suggestedName ? *file.suggestedName : file.url.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot <= 0 ? name : name.left(dot);
}

// The first run of numbers in the text as a decimal integer; none when there is no run or it is no decimal number.
std::optional<int> firstNumber(QStringView text)
{
    qsizetype at = 0;
    while (at < text.size() && !text[at].isNumber())
        ++at;
    if (at == text.size())
        return std::nullopt;
    qint64 number = 0;
    for (; at < text.size() && text[at].isNumber(); ++at) {
        const int digit = text[at].digitValue();
        if (digit < 0 || number > 99'999'999)
            return std::nullopt;
        number = number * 10 + digit;
    }
    return int(number);
}

QString financialYear(int startYear)
{
    return u"FY %1-%2"_s.arg(startYear).arg((startYear + 1) % 100, 2, 10, QChar(u'0'));
}

// The year a financial- or assessment-year mark in the name names, read from the mark's first number.
std::optional<int> markedYear(const Regex &mark, const QString &name)
{
    const std::optional<Regex::Match> found = mark.firstMatch(name);
    return found ? firstNumber(found->captured(name)) : std::nullopt;
}

// Papers of one tax year, in the context's order.
struct TaxYear
{
    QString label;
    QList<const InsightFile *> papers; // in the context
};

// The tax year a financial- or assessment-year mark in the proposed or own name gives; none without a mark.
std::optional<QString> markedTaxYear(const InsightFile &file)
{
    static const Regex financialMark(uR"((?i)\bFY\s?(\d{4})\s?-\s?(\d{2,4}))"_s);
    static const Regex assessmentMark(uR"((?i)\bAY\s?(\d{4})\s?-\s?(\d{2,4}))"_s);

    const QString name = nameOf(file);
    if (const std::optional<int> start = markedYear(financialMark, name))
        return financialYear(*start);
    // An assessment year is the year after the financial year it assesses.
    if (const std::optional<int> assessed = markedYear(assessmentMark, name))
        return financialYear(*assessed - 1);
    return std::nullopt;
}

// The tax year the file's date falls in.
QString datedTaxYear(const InsightFile &file, const Calendar &calendar, bool indian)
{
    const QDate day = calendar.dayOf(file.date).value_or(QDate());
    if (!indian)
        return QString::number(day.year());
    return financialYear(day.month() <= 3 && day.isValid() ? day.year() - 1 : day.year());
}

// A paper with the title it is listed under.
using TitledPaper = std::pair<QString, const InsightFile *>;

// The years, latest first: by the label's first number, year 0 for a label without one. `marks` holds the
// markedTaxYear() of each paper; financial years for all when one has a mark, calendar years otherwise.
QList<TaxYear> yearsOf(const QList<const InsightFile *> &papers, const QList<std::optional<QString>> &marks,
                       const Calendar &calendar)
{
    const bool indian = std::any_of(marks.cbegin(), marks.cend(), [](const auto &mark) { return mark.has_value(); });
    QList<TaxYear> years;
    QHash<QString, qsizetype> indexOf;
    for (qsizetype index = 0; index < papers.size(); ++index) {
        const InsightFile *file = papers[index];
        const QString label = marks[index] ? *marks[index] : datedTaxYear(*file, calendar, indian);
        const auto known = indexOf.constFind(label);
        if (known != indexOf.cend()) {
            years[*known].papers.append(file);
        } else {
            indexOf.insert(label, years.size());
            years.append({label, {file}});
        }
    }
    std::stable_sort(years.begin(), years.end(), [](const TaxYear &a, const TaxYear &b) {
        return firstNumber(a.label).value_or(0) > firstNumber(b.label).value_or(0);
    });
    return years;
}

// A year's papers with their titles, in title order.
QList<TitledPaper> titled(const Context &context, const QList<const InsightFile *> &papers)
{
    QList<TitledPaper> rows;
    for (const InsightFile *file : papers)
        rows.append({context.title(*file), file});
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto &a, const auto &b) { return inPlainOrder(a.first, b.first); });
    return rows;
}

Insight::Section yearSection(const QString &label, const QList<TitledPaper> &papers)
{
    Insight::Section section{
        label, papers.size() == 1 ? u"1 paper"_s : QString::number(papers.size()) + u" papers"_s, {}};
    for (const auto &[title, file] : papers)
        section.rows.append({.title = title, .value = day(file->date), .date = file->date, .files = {file->url}});
    return section;
}

// "A, B.", or "A, B and 3 more." for four titles or more.
QString sentence(const QStringList &titles)
{
    if (titles.size() <= 3)
        return titles.join(u", "_s) + u"."_s;
    return titles.first(2).join(u", "_s) + u" and "_s + QString::number(titles.size() - 2) + u" more."_s;
}

// The filing papers a financial year with a Form 16 lacks, in the table's order; none for any other year.
QStringList missingPapers(const QString &label, const QStringList &titles)
{
    QStringList lowered;
    for (const QString &title : titles)
        lowered.append(title.toLower() + u' ');
    const bool hasForm16 = std::any_of(lowered.cbegin(), lowered.cend(), [](const QString &title) {
        return title.startsWith(u"form 16 "_s); // the added space makes "form 16" itself match too
    });
    if (!label.startsWith(u"FY"_s) || !hasForm16)
        return {};
    QStringList missing;
    for (const FilingPaper &paper : filingPapers()) {
        const bool present = std::any_of(lowered.cbegin(), lowered.cend(), [&](const QString &title) {
            return std::any_of(paper.matches.cbegin(), paper.matches.cend(),
                               [&](const QString &match) { return title.contains(match); });
        });
        if (!present)
            missing.append(paper.name);
    }
    return missing;
}

Insight::Section missingSection(const QString &label, const QStringList &missing)
{
    Insight::Section section{u"Not here yet"_s, label, {}};
    for (const QString &name : missing)
        section.rows.append({.title = name, .detail = u"Usually filed with Form 16"_s});
    return section;
}

} // namespace

QString taxYear(const InsightFile &file, const Calendar &calendar, bool indian)
{
    if (std::optional<QString> marked = markedTaxYear(file))
        return *marked;
    return datedTaxYear(file, calendar, indian);
}

std::optional<Insight> tax(const Context &context)
{
    const QList<const InsightFile *> papers = context.of({FileCategory::taxDocument});
    if (papers.size() < 2)
        return std::nullopt;
    QList<std::optional<QString>> marks;
    marks.reserve(papers.size());
    for (const InsightFile *file : papers)
        marks.append(markedTaxYear(*file));
    const QList<TaxYear> years = yearsOf(papers, marks, context.calendar());

    Insight card{.kind = InsightKind::tax};
    QStringList latestTitles;
    for (const TaxYear &year : years) {
        const QList<TitledPaper> rows = titled(context, year.papers);
        card.sections.append(yearSection(year.label, rows));
        if (latestTitles.isEmpty()) {
            for (const auto &row : rows)
                latestTitles.append(row.first);
        }
    }
    const QString &latest = years.first().label;
    card.line = sentence(latestTitles);
    if (const QStringList missing = missingPapers(latest, latestTitles); !missing.isEmpty()) {
        card.line += u" Not here yet: "_s + missing.join(u", "_s) + u"."_s;
        card.sections.prepend(missingSection(latest, missing));
    }

    const std::optional<QDate> today = context.calendar().dayOf(context.now());
    const bool season = latest.startsWith(u"FY"_s) && today && (today->month() == 6 || today->month() == 7);
    card.relevance = std::min(double(papers.size()) / 100, 0.1) + (season ? 0.8 : 0.45);
    card.figure = QString::number(latestTitles.size());
    card.figureLabel = (latestTitles.size() == 1 ? u"tax paper for "_s : u"tax papers for "_s) + latest;
    for (const InsightFile *file : papers)
        card.files.append(file->url);
    return with(card, {{QString::number(years.size()), years.size() == 1 ? u"year"_s : u"years"_s},
                       {QString::number(papers.size()), u"papers in all"_s}});
}

} // namespace pellam::Insights
