// One of the user's files as the insights engine reads it: what it is, when, how big, where, and its key details.
#pragma once

#include "Foundation/FileUrl.h"
#include "Records/FileCategory.h"
#include "Understanding/KeyDetails.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace pellam {

// A plain value made by the application model from the search index; the engine only reads it. Any thread.
struct InsightFile
{
    FileUrl url;
    std::optional<FileCategory> category; // none when the index knows no kind for it
    QDateTime date;                       // the file's date as the index records it
    qint64 size = 0;                      // bytes
    QString folder;                       // relative to its watched folder, no slashes at the ends; empty at the top
    std::optional<KeyDetails> details;    // none when they were not read
    std::optional<QString> suggestedName; // the name proposed while it waits in a watched folder, extension and all

    // The name it is listed under on a card: the proposed or current name without extension, date stamp (kept for
    // tax-year names: "Form 16 FY 2023-24") or amount ("Taxi ₹ 450.50" is "Taxi"), unless that leaves under three
    // characters. Pure; runs four regular expressions, so callers take it once per row.
    QString title() const;
};

} // namespace pellam
