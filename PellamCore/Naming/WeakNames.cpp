// Weak names, moments and disagreeing words: the engine's small checks of a title, a picture and the model's kind.
#include "Naming/Pellamer.h"

#include "Foundation/PlainText.h"
#include "Foundation/UnicodeText.h"
#include "Naming/NamePicker.h"
#include "Naming/NameQuality.h"
#include "Reading/Pictures/Capture.h"
#include "Records/ContentType.h"
#include "Understanding/CategoryJudgement.h"
#include "Understanding/Letterhead.h"
#include "Understanding/LettersAndForms.h"
#include "Understanding/TypeCategories.h"

using namespace Qt::Literals::StringLiterals;

namespace pellam {

namespace {

// The engine's own vague words, besides the picker's.
const QStringList engineVague = {
    u"text"_s,      u"texts"_s,       u"written"_s,  u"with"_s,       u"details"_s, u"detail"_s,   u"personal"_s,
    u"financial"_s, u"legal"_s,       u"official"_s, u"letter"_s,     u"page"_s,    u"pages"_s,    u"in"_s,
    u"it"_s,        u"a"_s,           u"an"_s,       u"the"_s,        u"of"_s,      u"and"_s,      u"own"_s,
    u"person"_s,    u"persons"_s,     u"showing"_s,  u"containing"_s, u"some"_s,    u"various"_s,  u"account"_s,
    u"printed"_s,   u"handwritten"_s, u"words"_s,    u"writing"_s,    u"content"_s, u"contents"_s, u"hindi"_s,
    u"korean"_s,    u"japanese"_s,    u"chinese"_s,  u"arabic"_s,     u"german"_s,  u"french"_s,   u"spanish"_s,
    u"english"_s,   u"turkish"_s,     u"italian"_s,  u"portuguese"_s, u"dutch"_s,   u"russian"_s,  u"s"_s,
};

const QString documentSentence = u"Its name says only that it's a document; what it is wasn't clear."_s;
const QString senderSentence = u"Its name doesn't say who it's from."_s;

// The words of a plain text split at single spaces, empty pieces dropped.
QStringList spaced(const QString &plainText)
{
    return plainText.split(u' ', Qt::SkipEmptyParts);
}

// True when at least one character is a letter; a number or an empty word gives false.
bool hasLetter(const QString &word)
{
    return std::any_of(word.cbegin(), word.cend(), [](QChar c) { return c.isLetter(); });
}

} // namespace

const QSet<QString> &Pellamer::vagueNameWords()
{
    // The picker's words and the engine's are merged once, at the first call; later calls share
    // the same set by reference.
    static const QSet<QString> words = [] {
        QSet<QString> all = NamePicker::vague();
        for (const QString &word : engineVague)
            all.insert(word);
        return all;
    }();
    return words;
}

// Two checks in turn: a title made up of vague words alone gets the document sentence, then a bill
// whose title names no sender gets the sender sentence. Nothing means the name is good enough for
// both.
std::optional<QString> Pellamer::weakName(const FileDescription &description, FileCategory category, const FileFacts &,
                                          const FileContent &content)
{
    const QString plainTitle = Classifier::plain(description.title);
    QStringList words = spaced(plainTitle);
    // Words without a letter say nothing about the content, so "page 12" is judged on "page"
    // alone.
    words.removeIf([](const QString &word) { return !hasLetter(word); });

    const QSet<QString> &vague = vagueNameWords();
    // all_of is true for an empty list, so without the first test a title of numbers alone would
    // be called a vague document.
    if (!words.isEmpty() &&
        std::all_of(words.cbegin(), words.cend(), [&](const QString &word) { return vague.contains(word); }))
        return documentSentence;

    const bool bill = category == FileCategory::invoice || category == FileCategory::receipt ||
                      category == FileCategory::bankStatement;
    // Only these three categories are asked for a sender, and a title with "rent" in it passes
    // without one.
    if (!bill || words.contains(u"rent"_s))
        return std::nullopt;

    // The words a bill's name may hold without naming anyone: kinds, their qualifiers, vague and generic words,
    // company endings and the paper's own kind heading.
    QSet<QString> vocabulary = Letterhead::kindNouns();
    // The additions go into this function's own copy of the set; the shared word sets stay as they
    // are.
    vocabulary += Letterhead::kindQualifiers();
    vocabulary += vague;
    vocabulary += NameQuality::genericWords();
    vocabulary += Letterhead::companyEnds();
    // The paper's own heading describes its kind, so a title that merely repeats those words still
    // names no one.
    if (const auto heading = Letterhead::kindHeading(content)) {
        for (const QString &word : heading->split(u' ', Qt::SkipEmptyParts))
            vocabulary.insert(word);
    }

    // The first word longer than one grapheme and outside the vocabulary settles the answer; the
    // words after it are not looked at.
    for (const QString &word : std::as_const(words)) {
        if (graphemeCount(word) <= 1 || vocabulary.contains(word))
            continue;
        // A word that names no kind is taken for a sender, unless the whole title is a kind heading of the world.
        if (Letterhead::worldHeadings().contains(plainTitle.trimmed()))
            return senderSentence;
        return std::nullopt;
    }
    // Reached when no word could be a sender, which includes a bill titled with numbers alone.
    return senderSentence;
}

std::optional<Moment> Pellamer::moment(const FileFacts &facts, const FileContent &content)
{
    // A screenshot, or a file of unknown type, has no moment even when its content holds a date or
    // place.
    if (!facts.type || facts.isScreenshot)
        return std::nullopt;
    if (!facts.type->conforms(ContentType::image()) && !facts.type->conforms(ContentType::movie()))
        return std::nullopt;

    Moment found;
    // The date found in the content wins over one read from the file name; both may be missing,
    // and the moment is still returned.
    found.taken = content.taken ? content.taken : Capture::inName(facts.baseName);
    found.latitude = content.latitude;
    found.longitude = content.longitude;
    found.labels = content.imageLabels + content.imageHints;
    found.faces = content.faceCount;
    // Cut to 300 UTF-16 units, which can be fewer than 300 visible characters.
    found.text = content.text.left(300);
    return found;
}

// True only when the classifier's own reading is likely, differs from the judgement's category and
// says more than the file's format does. Each earlier return is a case where the judgement is left
// undisputed.
bool Pellamer::wordsDisagree(const std::optional<Judgement> &judgement, const FileFacts &facts,
                             const FileContent &content,
                             const std::function<bool(const FileFacts &, const FileContent &)> &known)
{
    if (!judgement || !judgement->category || judgement->heard == true)
        return false;
    // `known` may be empty, and calling an empty std::function throws, so it is tested before the
    // call.
    if (Classifier::fixedCategory(facts) || (known && known(facts, content)))
        return false;
    if (*judgement->category == FileCategory::document && Classifier::callsItselfPlain(facts, content))
        return false;
    const Classifier::Judgement reading = Classifier::judge(facts, content);
    // Only a reading of exactly `likely` certainty can dispute the judgement.
    if (reading.certainty != Classifier::Certainty::likely || reading.category == *judgement->category)
        return false;
    // A reading equal to the fallback repeats what the format suggests without content, so it is
    // no evidence against the judgement.
    return reading.category != Classifier::fallbackCategory(facts);
}

} // namespace pellam
