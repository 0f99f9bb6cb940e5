// One insight card as the insights screen shows it: headline, sentence, month chart, detail sections, small figures.
#pragma once

#include "Foundation/FileUrl.h"
#include "Insights/InsightKind.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace pellam {

// Plain values, copied by value, stored nowhere; any thread. The engine gives at most one card per kind, so a card is
// known by its kind; a card has no equality of its own.
struct Insight
{
    // One row of a detail section. Known by id(); equal only when all seven fields are.
    struct Row
    {
        QString title;
        QString detail;
        QString value;
        std::optional<double> fraction; // a share from 0 to 1, drawn as a bar under the row
        std::optional<QDateTime> date;  // a due or expiry date the page can make a reminder for
        bool urgent = false;
        QList<FileUrl> files;

        // "title|detail|value"
        QString id() const;
        friend bool operator==(const Row &, const Row &) = default;
    };

    // A group of rows of the detail page, known by its title.
    struct Section
    {
        QString title;
        std::optional<QString> note; // a short remark under the title
        QList<Row> rows;

        const QString &id() const { return title; }
        friend bool operator==(const Section &, const Section &) = default;
    };

    // One month of the card's chart.
    struct Month
    {
        QDateTime start; // the first moment of the calendar month
        double value = 0;

        friend bool operator==(const Month &, const Month &) = default;
    };

    // What the values of the month series count: files, bytes, or an amount in one currency.
    struct MonthUnit
    {
        enum Unit : quint8 { count, bytes, money };

        MonthUnit(Unit unit = count, QString currency = {}) : unit(unit), currency(std::move(currency)) {}
        static MonthUnit inMoney(const QString &currency) { return {money, currency}; }

        Unit unit;
        QString currency; // ISO 4217 code; only for money
        // Same unit, and for money the same code.
        friend bool operator==(const MonthUnit &a, const MonthUnit &b)
        {
            return a.unit == b.unit && (a.unit != money || a.currency == b.currency);
        }
    };

    // A small secondary figure under the headline.
    struct Mini
    {
        QString value;
        QString label;

        friend bool operator==(const Mini &, const Mini &) = default;
    };

    InsightKind kind;
    double relevance = 0; // higher stands nearer the top
    QString figure;       // the headline value, ready to show
    QString figureLabel;  // the words that go with it
    QString line;         // one sentence that sums the card up
    QList<Month> months;  // oldest first; empty for a card without a chart
    MonthUnit monthUnit;
    QList<Section> sections;
    QList<FileUrl> files; // the files the card rests on
    QList<Mini> minis;

    QString title() const { return kind.title(); }
    QString symbol() const { return kind.symbol(); }
};

size_t qHash(const Insight::Row &row, size_t seed = 0) noexcept;
size_t qHash(const Insight::Section &section, size_t seed = 0) noexcept;
size_t qHash(const Insight::Month &month, size_t seed = 0) noexcept;
size_t qHash(const Insight::MonthUnit &unit, size_t seed = 0) noexcept;
size_t qHash(const Insight::Mini &mini, size_t seed = 0) noexcept;

} // namespace pellam
