// Turns a finished title into the file name written to disk, and keeps every name the system writes safe.
#pragma once

#include "Foundation/FileUrl.h"
#include "Naming/FileDescription.h"
#include "Naming/PlaceNumbers.h"
#include "Platform/FileIdentity.h"
#include "Records/FileFacts.h"
#include "Records/PellamSettings.h"

#include <QDateTime>
#include <QSet>
#include <QString>

#include <optional>

// Every operation may be called from any thread at once. All are pure except uniqueURL(), which looks at the file
// system, and fileName(), dateInName() and monthInName(), which read the clock and the current time zone. None fails.
namespace pellam::NameBuilder {

// The whole new file name with its extension: title, amount and date shaped by the settings, within the byte budget.
// The date is the description's, else one written in the old base name, else none: never when the file was made.
// Nothing when the cleaned title has fewer than two characters; the caller then keeps the current name.
std::optional<QString> fileName(const FileDescription &description, const FileFacts &facts,
                                const PellamSettings &settings);
// A date from 1990 to 400 days ahead written in a base name ("IMG_20240315_123456"), as local midnight.
std::optional<QDateTime> dateInName(const QString &name);
// The first day of the month a date stamp (stamp()) in a base name names, as local midnight, within the years
// dateInName() takes: "Invoice 2026-03" gives 1 March 2026, as the exports date such a paper.
std::optional<QDateTime> monthInName(const QString &name);
// The date stamp ("2024-05" or "2024-05-01", for a range its first date) at the end or else the start of a text.
std::optional<QString> stamp(const QString &text);
// The text without a trailing and then a leading date stamp joined to it by spaces, underscores or hyphens.
QString withoutStamp(const QString &text);
// Whether a whole file name is safe to write and still ends with ".extension" (`extension` may be empty).
bool isSafe(const QString &name, const QString &extension);
// The text with every run of white space turned into the separator's character.
QString separated(const QString &text, PellamSettings::Separator separator);
// Places that moves not made yet are to take and to leave, for uniqueURL() to choose names ahead of them.
struct Foreseen
{
    QSet<FileUrl> taken;
    QSet<FileUrl> left;
};
// The wanted place when it is free, else the first free "stem n.extension" beside it, n from 2. A place is free when
// nothing is there, or when it is the ignored file itself (same path, or same device and inode); a place `foreseen`
// takes is not, and one it leaves is. With `numbers`, the run's earlier answers spare looking at the numbers already
// found taken, and this answer is added to them.
FileUrl uniqueURL(const FileUrl &wanted, const std::optional<FileUrl> &ignoring, const Foreseen &foreseen = {},
                  PlaceNumbers *numbers = nullptr);
// The same for a caller that has just read the ignored file's identity (nothing when no file is there), so that it
// is not read twice.
FileUrl uniqueURL(const FileUrl &wanted, const FileUrl &ignoring, const std::optional<FileIdentity> &ignored,
                  const Foreseen &foreseen, PlaceNumbers *numbers);
// The place uniqueURL() tries `number`-th: `wanted` itself for 1, else "stem n.extension" beside it.
FileUrl numbered(const FileUrl &wanted, qint64 number);

// A sample name before and after naming, for the settings window.
struct Example
{
    QString before;
    QString after;
};
Example example(const PellamSettings &settings);

} // namespace pellam::NameBuilder
