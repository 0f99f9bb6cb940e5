// The five facts that matter on a bill or other paper (sender, issue date, due date, total, reference), read from a
// file's content and written as one line beside an evaluation's verdict.
#pragma once

#include "Platform/LocalCalendar.h"
#include "Records/FileContent.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace pellam {

// A plain value; its readers are pure and any thread may call them. Nothing fails: what cannot be read is absent.
struct PaperFields
{
    std::optional<QString> sender;
    std::optional<QDateTime> issued;
    std::optional<QDateTime> due;
    std::optional<QString> total;     // with its currency, as its source writes it
    std::optional<QString> reference; // invoice, bill or receipt number

    // A printed code's payee, amount and reference win over the text's.
    static PaperFields of(const FileContent &content, const QDateTime &now = QDateTime::currentDateTimeUtc(),
                          const LocalCalendar &calendar = LocalCalendar::user());

    // "sender … | issued … | due … | total … | reference …", "-" for an absent field, dates as "2024-03-15" in the
    // calendar's time zone.
    QString summary(const LocalCalendar &calendar = LocalCalendar::user()) const;

    // The first run of 3 to 25 letters, digits, "/", ".", "_" or "-" holding a digit behind a reference label, in the
    // first 40 lines.
    static std::optional<QString> referenceIn(const QString &text);

    // The labels that introduce a reference number, lower case, in the order they are tried.
    static const QStringList &referenceLabels();

    friend bool operator==(const PaperFields &, const PaperFields &) = default;
};

} // namespace pellam
