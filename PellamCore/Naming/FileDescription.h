// What the naming engine worked out about a file before its name is assembled. Memory only.
#pragma once

#include "Records/FileCategory.h"
#include "Records/Theme.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace pellam {

struct FileDescription
{
    FileDescription(QString title, std::optional<QDateTime> date, std::optional<QString> amount, FileCategory category,
                    QString summary, bool undated)
        : title(std::move(title)), date(std::move(date)), amount(std::move(amount)), category(category),
          summary(std::move(summary)), undated(undated)
    {}

    QString title;                 // the words of the name, without date, separator or amount
    std::optional<QDateTime> date; // absent: the name builder dates by the old name, else none
    std::optional<QString> amount; // written out; used when the settings include amounts
    FileCategory category;
    QString summary;
    bool undated = false; // the name carries no date at all
    bool settled = false; // set by the rule-based describer
    std::optional<Theme> theme;
};

} // namespace pellam
