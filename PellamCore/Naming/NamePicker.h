// The choice between the language model's title of a file and the title the rules made from its text.
#pragma once

#include "Records/FileCategory.h"
#include "Records/FileContent.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// Pure functions of their arguments and of the environment variable QUILLORY_PICKER (read on every call): any thread
// may call them at once. The word tables are made once, on first use (safe under concurrent first use), and never
// changed. Nothing fails: a missing heading, sender, subject line or text makes the test concerned not hold.
namespace pellam::NamePicker {

// The 13 words that say nothing about a file ("document", "scan", "untitled").
[[nodiscard]] const QSet<QString> &vague();
// The words by which invoices, receipts, bank statements, tickets and contracts name themselves.
[[nodiscard]] const QHash<FileCategory, QStringList> &kindsOwnWords();

// The model's title, unless a test finds that the rules' title keeps what the paper calls itself, its kind heading,
// its sender, its subject line or a distinctive name printed in it. With QUILLORY_PICKER exactly "1", only the first
// test is asked.
[[nodiscard]] QString best(const QString &model, const std::optional<QString> &rules, const FileContent &content,
                           FileCategory category);

// The rules' title names the kind the paper's first line calls it (or "quotation" for a quotation) and the model's
// does not.
[[nodiscard]] bool keepsWhatItIs(const QString &model, const QString &rules, const FileContent &content);
// The rules' title names a kind noun of the paper's kind heading that the model's title lacks.
[[nodiscard]] bool keepsHeading(const QString &model, const QString &rules, const FileContent &content,
                                FileCategory category);
// The rules' title names the sender of an invoice, receipt, statement or ticket and the model's title neither names
// it nor adds anything of its own from the paper.
[[nodiscard]] bool keepsSender(const QString &model, const QString &rules, const FileContent &content,
                               FileCategory category);
// The rules' title keeps most words of the paper's subject line and the model's title few of them.
[[nodiscard]] bool keepsSubject(const QString &model, const QString &rules, const FileContent &content);
// The model said only common paper words (or a bare kind heading) and the rules' title has a word printed in the
// paper's head.
[[nodiscard]] bool keepsSomeone(const QString &model, const QString &rules, const FileContent &content,
                                FileCategory category);

} // namespace pellam::NamePicker
