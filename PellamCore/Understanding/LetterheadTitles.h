// Titles of papers made better with their letterhead: made of sender and kind, completed with a missing sender,
// freed of the recipient and spelled as the paper prints its names.
#pragma once

#include "Records/FileCategory.h"
#include "Records/FileContent.h"

#include <QString>

#include <optional>

// Pure functions without state: any thread may call them at any time; none fails. When a rule does not apply, the
// title comes back as it was. Terms and word tables are those of Letterhead.h.
namespace pellam::Letterhead {

// The sender followed by the kind's words that say what the paper is: without "tax", "gst" and the like, without
// words the sender already has, "statement of account" as "statement", "document" when no word is left.
QString title(const QString &sender, const QString &kind);

// The title with the paper's sender in front, for the categories named by their sender, when the title lacks it and
// opens with a kind word, an article or, for an eager (styled) sender, reads as a sentence-case kind.
QString withSender(const QString &title, const FileContent &content, FileCategory category);

// The person or firm printed after a "Bill to" style label in the first 40 lines: more than two characters, at most
// six words and no digit.
std::optional<QString> billedTo(const FileContent &content);

// The title without the recipient joined on by "to", "for", "x", "&" or a dash, also when the title drops the
// recipient's company ends ("Globex" for "Globex Pvt Ltd"). A removal that would leave two characters or fewer is not
// made.
QString withoutRecipient(const QString &title, const FileContent &content);

// The name with each long word that is one or two edits from exactly one word printed in `text` respelled as
// printed, in the name's own case style; other words as they were.
QString spelledAsPrinted(const QString &name, const QString &text);

// The Levenshtein distance over characters, canonically equivalent characters being equal.
int distance(const QString &a, const QString &b);

} // namespace pellam::Letterhead
