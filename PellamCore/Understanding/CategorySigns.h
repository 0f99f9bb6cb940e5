// The words that tell the nine paper categories apart, and the smaller word tables of the category judgement.
#pragma once

#include "Foundation/Regex.h"
#include "Records/FileCategory.h"

#include <QList>
#include <QSet>
#include <QStringList>

// Constant tables. Those made from others (signs(), formPhrases(), numberedWorkPattern()) are built once, on first
// use, safe under concurrent first use, and never changed: any thread may read every table. Every word here is in
// plain form (Foundation/PlainText.h), to be searched as whole words with Classifier::has, unless said otherwise.
namespace pellam::Classifier {

// The sign words of one paper category.
struct Signs
{
    FileCategory category;
    QStringList settling; // each settles the category by itself ("tax invoice")
    QStringList pointing; // each only leans towards it ("subtotal")
    QStringList headings; // each titles it when it stands alone as a top line ("invoice")

    friend bool operator==(const Signs &, const Signs &) = default;
};

// The English signs, one record per paper category in the order invoice, receipt, bankStatement, taxDocument,
// contract, idDocument, ticket, resume, studyMaterial: the order in which categories are scored and that equal
// scores keep.
const QList<Signs> &englishSigns();

// The signs the judgement uses: each English record with the world words of its category (WorldWords::signs())
// made plain and appended, list by list. A word already in a list, English or from another language, is not added
// again, so each word of a list counts once.
const QList<Signs> &signs();

// Whole top lines that make a paper a plain document: menus, manuals, quotations.
const QSet<QString> &plainHeadings();
// Headings of a payslip, in plain form and several languages: a payslip is a plain document, never a bill.
const QStringList &payslipHeadings();
// First-line openings of plain documents: travel plans, invitations.
const QStringList &plainOpenings();
// Words by which a paper calls itself a plain document.
const QStringList &plainDocumentWords();
// Words by which a paper's first line or name says what it is about, in this order.
const QStringList &aboutWords();
// Subjects that may be a document's own format: reports, plans, updates.
const QStringList &formatSubjects();
// Words of prose of another kind than a format subject.
const QStringList &proseWords();
// Words of studying; two of them make a paper academic.
const QStringList &studyWords();
// Words of an offer of employment.
const QStringList &employmentOffer();
// English words of numbered study work ("lecture", "chapter").
const QStringList &numberedWorkWords();
// English closings of a letter, lower-cased, searched as substrings of the lower-cased raw text (so the comma of
// "sincerely," counts).
const QStringList &englishLetterClosings();
// Lower-case extensions, without the dot, that mark source code.
const QSet<QString> &codeExtensions();

// WorldWords::formWords() made plain, in order.
const QStringList &formPhrases();
// A study-work word followed by a number, in plain text: " (assignment|lecture|…|bab) \d+ ".
const Regex &numberedWorkPattern();

} // namespace pellam::Classifier
