// Letter, form and plain-document tests.
#include "Understanding/LettersAndForms.h"

#include "Foundation/PhraseSet.h"
#include "Foundation/PlainText.h"
#include "Understanding/CategorySigns.h"
#include "Understanding/WorldWords.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam::Classifier {
namespace {

// Recognises letters, forms and plain documents by looking for fixed phrases in a text's opening
// lines, its name and its closing words. The tests work on plain lines, which keep a space at both
// ends, so a pattern with its own spaces matches whole words. The overloads that take a file and
// its content work out the name, top text or lines and then hand over to the overloads that take
// those. Phrase sets are function-local statics, built on first use and only read afterwards.
bool containsAny(const QString &text, const QStringList &pieces)
{
    return std::any_of(pieces.cbegin(), pieces.cend(), [&text](const QString &piece) { return text.contains(piece); });
}

bool isAddressed(const QStringList &plainLines)
{
    // The minimum keeps the end iterator inside a list of fewer than four lines; an empty list
    // gives false.
    return std::any_of(plainLines.cbegin(), plainLines.cbegin() + std::min<qsizetype>(4, plainLines.size()),
                       [](const QString &line) {
                           // "to" must fill the whole line, so "to whom it may concern" does not
                           // count, while the other openings may be followed by more words, as in
                           // "dear sir".
                           return line == " to "_L1 || line.startsWith(" dear "_L1) ||
                                  line.startsWith(" the branch manager "_L1) || line.startsWith(" the manager "_L1);
                       });
}

// Whether a letter opening of another language begins one of the first ten lines, as whole words (or, for a script
// that joins words, at the start of the line). The first one found decides whether the paper is a letter.
bool opensALetter(const QStringList &plainLines)
{
    // Each opening as the start of a plain line: followed by a space, unless its script joins words.
    static const QStringList starts = [] {
        QStringList made;
        for (const QString &opening : WorldWords::letterOpenings())
            made.append(u' ' + opening + (joinsWords(opening) ? QString() : u" "_s));
        return made;
    }();
    const QStringList first = plainLines.mid(0, 10);
    return std::any_of(first.cbegin(), first.cend(), [](const QString &line) {
        return std::any_of(starts.cbegin(), starts.cend(),
                           [&line](const QString &start) { return line.startsWith(start); });
    });
}

const PhraseSet &plainDocumentPhrases()
{
    // Built on the first call; both lookups in callsItselfPlain share this one set.
    static const PhraseSet phrases(plainDocumentWords());
    return phrases;
}

} // namespace

QString nameAndTitle(const FileFacts &facts, const FileContent &content)
{
    // The space keeps the last word of the name apart from the first word of the title; a missing
    // title adds nothing.
    return plain(facts.baseName + u' ' + content.documentTitle.value_or(QString()));
}

QString topText(const QStringList &plainLines)
{
    // No separator is needed: " menu " and " lunch " join as " menu  lunch ", so words of
    // neighbouring lines stay apart.
    return plainLines.mid(0, 4).join(QString());
}

bool isLetter(const QStringList &plainLines, const QString &text)
{
    // An addressed paper without an English closing is not turned down yet; it still goes through
    // the openings of the other languages.
    if (isAddressed(plainLines) && containsAny(lowered(text), englishLetterClosings()))
        return true;
    if (opensALetter(plainLines))
        return containsAny(lowered(text), WorldWords::letterClosings());
    return false;
}

bool callsItselfForm(const QStringList &plainLines)
{
    static const PhraseSet phrases(formPhrases());
    const QStringList first = plainLines.mid(0, 10);
    // Each line is tested by itself, so a phrase cannot be put together from the end of one line
    // and the start of the next.
    return std::any_of(first.cbegin(), first.cend(), [](const QString &line) { return phrases.any(line); });
}

bool callsItselfPlain(const QString &name, const QString &top)
{
    return plainDocumentPhrases().any(name) || plainDocumentPhrases().any(top);
}

bool callsItselfPlain(const FileFacts &facts, const FileContent &content)
{
    // The whole text is made plain only when the name and the top lines have not already settled
    // the answer.
    return callsItselfPlain(nameAndTitle(facts, content), topText(plainLines(content.text, 4))) ||
           has(u"unsubscribe"_s, plain(content.text));
}

bool plainlyHeaded(const FileFacts &facts, const FileContent &content)
{
    // A file of unknown type counts as no picture, so its headings are tested whatever `paper`
    // says.
    const bool isPicture = facts.type && facts.type->conforms(ContentType::image());
    return plainlyHeaded(plainLines(content.text, 4), isPicture, content.paper);
}

bool plainlyHeaded(const QStringList &plainLines, bool isPicture, std::optional<bool> paper)
{
    // A photo or a graphic is never plainly headed; a photographed paper may be.
    if ((isPicture && paper != true) || plainLines.isEmpty())
        return false;
    // The list is not empty here, which the call to first() at the end relies on.
    const QStringList first = plainLines.mid(0, 4);
    if (std::any_of(first.cbegin(), first.cend(),
                    [](const QString &line) { return plainHeadings().contains(line.trimmed()); }))
        return true;
    // A payslip's heading often shares its line with the employer's name.
    static const PhraseSet payslips(payslipHeadings());
    if (payslips.any(topText(first)))
        return true;
    static const PhraseSet openings(plainOpenings());
    return openings.any(u' ' + first.first().trimmed() + u' ');
}

bool formatSubject(const FileFacts &facts, const FileContent &content)
{
    static const PhraseSet subjects(formatSubjects());
    static const PhraseSet prose(proseWords());
    const QString name = nameAndTitle(facts, content);
    const QString top = topText(plainLines(content.text, 4));
    if (!subjects.any(top) && !subjects.any(name))
        return false;
    // One prose word in either place outweighs a subject found in the other: a paper named "plan"
    // with "notes" at its top is turned down.
    if (prose.any(top) || prose.any(name))
        return false;
    return !has(u"unsubscribe"_s, plain(content.text));
}

std::optional<QString> selfDescription(const FileContent &content)
{
    const QStringList first = plainLines(content.text, 1);
    if (first.isEmpty())
        return std::nullopt;
    const QStringList &words = aboutWords();
    // The search runs over the table, so with two about words in the line the one earlier in the
    // table wins, not the one printed first.
    const auto found =
        std::find_if(words.cbegin(), words.cend(), [&first](const QString &word) { return has(word, first.first()); });
    return found == words.cend() ? std::nullopt : std::optional<QString>(*found);
}

} // namespace pellam::Classifier
