// The top of a paper: who sent it (the issuer its letterhead prints, not the recipient and not an address) and the
// heading by which it names its own kind ("tax invoice", "statement").
#pragma once

#include "Records/FileCategory.h"
#include "Records/FileContent.h"

#include <QSet>
#include <QString>

#include <optional>

// Pure functions without state: any thread may call them at any time; none fails. Odd or empty input gives no
// sender, no heading, no score or an unchanged line. The word tables are lower case, made on first use (safe under
// concurrent first use) and never changed afterwards. Characters are grapheme clusters; "words" are the pieces between
// single spaces. Titles built from these findings are in LetterheadTitles.h.
namespace pellam::Letterhead {

// Words that end or mark a company name ("ltd", "gmbh", "bank").
const QSet<QString> &companyEnds();
// Words of a sentence or a letter's body, never of a name ("dear", "your").
const QSet<QString> &sentenceWords();
// Nouns that name a paper's kind ("invoice", "statement").
const QSet<QString> &kindNouns();
// Words that may stand before or between kind nouns ("tax", "electricity", "of").
const QSet<QString> &kindQualifiers();
// The categories whose papers are named after their sender.
const QSet<FileCategory> &namedBySender();
// The headings and settling words of the paper categories in the other languages, plain and trimmed.
const QSet<QString> &worldHeadings();

// A candidate line without whitespace and punctuation at its ends (except ".", "&" and ")", so ‘Ltd.’ and
// ‘(India)’ keep their ends), its runs of white space made one space.
QString clean(const QString &line);

// Whether the line reads as a street address of the Korean, Japanese, Chinese or a European, Russian, Turkish,
// Indonesian or Arabic style.
bool isForeignAddress(const QString &line);

// Whether the line reads as a street address: a foreign one, or one with street, estate or floor words ("Jalan",
// "Taman", "Kawasan", "Lot", "No. 5", "Floor") or a five-digit postcode (not a registration number "88842-H").
bool isAddress(const QString &line);

// Whether the line carries a company form ("Sdn Bhd", "Bhd", "Enterprise", "Trading", "Ltd", "GmbH", "S.A.",
// "Co."), also as text recognition misreads "Sdn Bhd" ("SON BHD", "SDN BHI", "S/B").
bool hasCompanyForm(const QString &line);

// Whether the line is printed by a till, never a name or a heading: a total with its sum ("TOTAL (EX) 4.60") or a
// table's column heads ("Description Amount", "Item Qty Price").
bool isTillLine(const QString &line);

// The cleaned line without the Malaysian company forms ("Sdn Bhd", "Bhd", "S/B", "Co. (M)") and registration
// numbers at its end ("AEON CO. (M) BHD. (126926-H)" gives "AEON"); forms of other countries ("GmbH", "Ltd") stay.
// The cleaned line when nothing of two characters or more would be left. Initials keep their letters as recognition
// misreads them with digits ("D.1.¥." gives "D.I.Y.").
QString companyName(const QString &line);

// How much the line looks like a sender's name; nothing when it cannot be one (a sentence, a heading, an address, a
// number). `first`: the first candidate of the page; `large`: printed in large type.
std::optional<int> score(const QString &line, bool first, bool large);

// The paper's sender, spelled as printed and cleaned: the sender the reader already knew, a payee of a printed code
// that the text shows, a labelled seller in the first 14 lines; else, from the letterhead before any "Bill to"
// block, the first of the first 12 lines carrying a company form (joined to the name line above when it has no
// name of its own), the name line above a registration number, the shop a receipt thanks for shopping at, the name
// of a web address the paper also prints as a word, the merchant line of a card slip, the company of a footer's tax
// line (taxLineShop()), or the best-scoring of the first 5 lines, company forms taken off (companyName()); else the
// shop of its e-mail or web address (addressShop()). Addresses, totals, column heads, short lower-case notes and a
// shop's greetings, hours and slogans are never the sender.
std::optional<QString> sender(const FileContent &content);

// The kind heading from the large-print headings, then the first 6 lines: lower-case words joined by single spaces
// ("tax invoice"), or "prescription" for a line "Rx".
std::optional<QString> kindHeading(const FileContent &content);

} // namespace pellam::Letterhead
