// Papers printed in a fixed layout for millions of people (Indian tax forms and challans, GST papers, identity cards,
// certificates, app receipts, train, bus and air tickets, electricity and phone bills), recognized from fixed signs
// in their first lines, with a ready-made title from their own fields.
#pragma once

#include "Platform/LocalCalendar.h"
#include "Records/FileCategory.h"

#include <QDateTime>
#include <QString>

#include <optional>

// Pure functions over constant tables: any thread may call them at any time. Nothing fails: a paper of no known
// layout gives none, and a field that cannot be read leaves its part of the title out. Only the text's first 3,000
// characters are read. The field readers are in KnownDocumentFields.h, the paid, due and GST tests in
// PaymentPhrases.h.
namespace pellam::KnownDocuments {

// A recognized paper; a plain value.
struct Known
{
    FileCategory category;
    QString title;                 // words joined by single spaces
    bool undated = false;          // named without a date (identity cards and the like)
    std::optional<QString> amount; // "₹" and the number as printed: bills and receipts only
    std::optional<QDateTime> date; // the paper's own date: bills, receipts and certificates only

    friend bool operator==(const Known &, const Known &) = default;
};

// The known paper of the text and file name, with the amount and bill date of a bill or receipt read afresh.
std::optional<Known> recognize(const QString &text, const QString &name,
                               const QDateTime &now = QDateTime::currentDateTimeUtc(),
                               const LocalCalendar &calendar = LocalCalendar::user());

// The paper of the first layout whose signs hold, as that layout's rule gives it.
std::optional<Known> recognized(const QString &text, const QString &name,
                                const QDateTime &now = QDateTime::currentDateTimeUtc(),
                                const LocalCalendar &calendar = LocalCalendar::user());

} // namespace pellam::KnownDocuments
