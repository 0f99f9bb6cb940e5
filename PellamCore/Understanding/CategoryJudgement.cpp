// The category judgement: type, printed codes, about words, plain headings, then scores of the sign words.
#include "Understanding/CategoryJudgement.h"

#include "Foundation/PhraseSet.h"
#include "Foundation/PlainText.h"
#include "Foundation/Regex.h"
#include "Foundation/UnicodeText.h"
#include "Understanding/CategorySigns.h"
#include "Understanding/Formats.h"
#include "Understanding/LettersAndForms.h"
#include "Understanding/PaymentPhrases.h"
#include "Understanding/ReceiptTotal.h"
#include "Understanding/TypeCategories.h"

#include <QSet>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam::Classifier {
namespace {

constexpr qsizetype mostTopLines = 60;
constexpr qsizetype bodyCharacters = 4000;
constexpr qsizetype shortestPictureText = 41;

// The words the scores look for in the body searched at once: one automaton over all settling and pointing words and
// the study words, one over all headings, and for each record of signs() the indexes of its words in them.
struct SignIndex
{
    struct Record
    {
        QList<int> settling;
        QList<int> pointing;
        QList<int> headings;
    };

    PhraseSet words;
    PhraseSet headings;
    QList<Record> records;
    QList<int> study; // the indexes of studyWords() in `words`

    static const SignIndex &shared()
    {
        static const SignIndex index = made();
        return index;
    }

private:
    static SignIndex made()
    {
        SignIndex index;
        QStringList words;
        QStringList headings;
        const auto indexed = [](QStringList &into, const QStringList &added) {
            QList<int> indexes;
            for (const QString &word : added) {
                indexes.append(int(into.size()));
                into.append(word);
            }
            return indexes;
        };
        for (const Signs &record : signs())
            index.records.append(Record{.settling = indexed(words, record.settling),
                                        .pointing = indexed(words, record.pointing),
                                        .headings = indexed(headings, record.headings)});
        index.study = indexed(words, studyWords());
        index.words = PhraseSet(words);
        index.headings = PhraseSet(headings);
        return index;
    }
};

// The texts a judgement reads, derived once.
struct Texts
{
    QString raw;
    QString nameTitle;    // the plain base name and document title
    QStringList topLines; // the plain forms of the first 60 lines
    QString top4;         // the first four top lines one after the other
    QString topNoUnits;   // the first four lines without address units such as "Flat 4,"
    QString body;         // the plain form of the first 4000 characters
    QString bodyAndName;
    QSet<QString> headingSet; // the top lines trimmed: a heading counts only as a whole line
    QList<bool> wordsInBody;  // SignIndex::words found in bodyAndName
    QList<bool> wordsInTop;   // SignIndex::words found in top4

    Texts(const FileFacts &facts, const FileContent &content) : raw(content.text)
    {
        static const Regex addressUnit(u"(?i)\\b(unit|shop|flat|suite|plot|block)\\s+\\d+\\s*,"_s);
        nameTitle = nameAndTitle(facts, content);
        PlainStart start = plainStart(raw, bodyCharacters, mostTopLines);
        topLines = std::move(start.lines);
        body = std::move(start.text);
        for (const QString &line : topLines)
            headingSet.insert(line.trimmed());
        top4 = topText(topLines);
        for (const QString &line : lines(raw, 4))
            topNoUnits += plain(addressUnit.replacing(line, u" "_s));
        bodyAndName = body + u' ' + nameTitle;
        // Spaces part the body from the name, so no phrase runs from one into the other: each is searched alone.
        const SignIndex &index = SignIndex::shared();
        wordsInBody = index.words.found(body);
        const QList<bool> inName = index.words.found(nameTitle);
        for (qsizetype word = 0; word < wordsInBody.size(); ++word)
            wordsInBody[word] = wordsInBody[word] || inName[word];
        wordsInTop = index.words.found(top4);
    }
};

struct Candidate
{
    FileCategory category;
    int score;
};

bool isPicture(const FileFacts &facts)
{
    return facts.type && facts.type->conforms(ContentType::image());
}

bool hasFewerCharacters(const QString &text, qsizetype count)
{
    return text.size() < count || graphemeCount(leadingGraphemes(text, count)) < count;
}

// Three or more blanks to fill in, as a form has.
bool hasBlanks(const QString &text)
{
    int blanks = 0;
    for (qsizetype at = text.indexOf("____"_L1); at >= 0 && blanks < 3; at = text.indexOf("____"_L1, at + 4))
        ++blanks;
    return blanks >= 3;
}

int countFound(const QList<int> &indexes, const QList<bool> &found)
{
    return int(std::count_if(indexes.cbegin(), indexes.cend(), [&found](int index) { return found[index]; }));
}

bool anyFound(const QList<int> &indexes, const QList<bool> &found)
{
    return countFound(indexes, found) > 0;
}

// The about-word step: whether the first line or the name says what the paper is about (a guide, a recipe, minutes,
// an application form). A first line whose about word lies inside a settling word it holds ("course handbook") is
// scored instead.
bool saysWhatItIsAbout(const Texts &texts)
{
    static const PhraseSet about(aboutWords());
    const QString firstLine = texts.topLines.isEmpty() ? texts.nameTitle : texts.topLines.first();
    const QList<bool> aboutInFirst = about.found(firstLine);
    if (!about.any(texts.nameTitle) && !aboutInFirst.contains(true))
        return false;
    const SignIndex &index = SignIndex::shared();
    const QList<bool> signsInFirst = index.words.found(firstLine);
    for (qsizetype record = 0; record < index.records.size(); ++record) {
        const QStringList &settling = signs()[record].settling;
        for (qsizetype word = 0; word < settling.size(); ++word) {
            if (!signsInFirst[index.records[record].settling[word]])
                continue;
            for (qsizetype aboutWord = 0; aboutWord < aboutWords().size(); ++aboutWord)
                if (aboutInFirst[aboutWord] && settling[word].contains(aboutWords()[aboutWord]))
                    return false;
        }
    }
    return true;
}

bool isAcademic(const Texts &texts)
{
    return countFound(SignIndex::shared().study, texts.wordsInBody) > 1 ||
           (texts.headingSet.contains(u"abstract"_s) &&
            (texts.headingSet.contains(u"references"_s) || texts.headingSet.contains(u"bibliography"_s)));
}

// Numbered study work in the top lines ("Lecture 4", "第3講"), or a slide deck of a week or session at a school.
bool isNumberedStudyWork(const FileFacts &facts, const Texts &texts)
{
    static const Regex eastAsianWork(u"第 ?\\d+ ?[講课課章]|제 ?\\d+ ?[강장]"_s);
    static const Regex weekOrSession(u" (week|session) \\d{1,2} "_s);
    static const Regex school(u" (university|college|school|institute|academy) "_s);
    return numberedWorkPattern().contains(texts.topNoUnits) || eastAsianWork.contains(texts.topNoUnits) ||
           (Formats::presentations().contains(facts.fileExtension.toLower()) &&
            weekOrSession.contains(texts.topNoUnits) && school.contains(texts.topNoUnits));
}

// A photographed till receipt: a total followed by an amount (or one the receipt reader finds further on its row:
// "Total Inclusive GST: 191.20"), and a till or payment word.
bool looksLikeTillReceipt(const QString &raw)
{
    static const Regex total(
        u"(?i)\\b(sub ?total|total|totaal|totale|summe|jumlah|合計|合计|합계|итого)\\b[^\\n\\d]{0,12}[\\d][\\d.,]*"_s);
    static const Regex till(
        u"(?i)\\b(cash|change|kembali|kembalian|tunai|qty|debit|credit|visa|master\\w*|card|tendered|baki|edc|bayar|"
        u"pb1|svc|cashier|kasir|"
        u"karte|bar|pin|contant|kasse|kassa|carte|espèces|efectivo|tarjeta|contanti|bancomat)\\b"_s);
    return till.contains(raw) && (total.contains(raw) || TextClues::receiptTotal(raw));
}

struct Flags
{
    bool letterOrForm = false;
    bool plainish = false;
    bool academic = false;
};

// Scoring: each record of signs() in order, as a design note.
//  1. A settling word in the body or name adds 7 when it is also in the top four lines, else 6, and settles it.
//  2. A pointing word there adds 2 when also in the top four lines, else 1.
//  3. A heading that is a whole top line, or is in the name, adds 3.
//  4. Study material: numbered study work adds 6 and settles it. Receipt: a photographed till receipt adds 4.
//  5. Resume: its headings among the top lines count once more when two or more are there, the name says "resume" or
//     "cv", or a settling word was found; otherwise the resume scores nothing.
//  6. A letter, form or plain document takes a paper category only when settled (study material on an academic
//     text gains 3 instead).
//  Categories scoring at least 1 are candidates, in the order of signs().
QList<Candidate> scored(const FileFacts &facts, const Texts &texts, const Flags &flags)
{
    const SignIndex &index = SignIndex::shared();
    const QList<bool> &inBody = texts.wordsInBody;
    const QList<bool> &inTop = texts.wordsInTop;
    const QList<bool> headingInName = index.headings.found(texts.nameTitle);
    QList<Candidate> candidates;
    for (qsizetype at = 0; at < index.records.size(); ++at) {
        const SignIndex::Record &words = index.records[at];
        const Signs &record = signs()[at];
        int score = 0;
        bool settled = false;
        for (const int word : words.settling)
            if (inBody[word]) {
                score += inTop[word] ? 7 : 6;
                settled = true;
            }
        for (const int word : words.pointing)
            if (inBody[word])
                score += inTop[word] ? 2 : 1;
        int wholeLineHeadings = 0;
        for (qsizetype heading = 0; heading < record.headings.size(); ++heading) {
            const bool wholeLine = texts.headingSet.contains(record.headings[heading]);
            wholeLineHeadings += wholeLine ? 1 : 0;
            if (wholeLine || headingInName[words.headings[heading]])
                score += 3;
        }
        if (record.category == FileCategory::studyMaterial && isNumberedStudyWork(facts, texts)) {
            score += 6;
            settled = true;
        }
        if (record.category == FileCategory::receipt && isPicture(facts) && looksLikeTillReceipt(texts.raw))
            score += 4;
        if (record.category == FileCategory::resume) {
            if (wholeLineHeadings >= 2 || has(u"resume"_s, texts.nameTitle) || has(u"cv"_s, texts.nameTitle) ||
                settled) {
                score += wholeLineHeadings;
            } else {
                score = 0;
                settled = false;
            }
        }
        if (flags.plainish) {
            if (record.category == FileCategory::studyMaterial && flags.academic)
                score += 3;
            else if (!settled)
                score = 0;
        }
        if (score >= 1)
            candidates.append(Candidate{record.category, score});
    }
    return candidates;
}

// When both invoice and receipt score, a text that says it is paid and nothing is due leans to the receipt, one that
// says something is due and nothing is paid to the invoice. A paid shop bill is often headed "Tax Invoice": an
// invoice showing payment at the counter is a receipt even when no receipt word scored.
void weighPaidOrDue(QList<Candidate> &candidates, const QString &bodyAndName)
{
    const auto find = [&candidates](FileCategory category) {
        return std::find_if(candidates.begin(), candidates.end(),
                            [category](const Candidate &candidate) { return candidate.category == category; });
    };
    const bool counter = KnownDocuments::showsPayment(bodyAndName);
    if (counter && find(FileCategory::invoice) != candidates.end() && find(FileCategory::receipt) == candidates.end())
        candidates.append(Candidate{FileCategory::receipt, 0});
    const auto invoice = find(FileCategory::invoice);
    const auto receipt = find(FileCategory::receipt);
    if (invoice == candidates.end() || receipt == candidates.end())
        return;
    const bool paid = counter || KnownDocuments::isPaid(bodyAndName);
    const bool due = KnownDocuments::isDue(bodyAndName);
    if (paid && !due)
        receipt->score = std::max(receipt->score, invoice->score + 3);
    else if (due && !paid)
        invoice->score = std::max(invoice->score, receipt->score + 3);
}

// Whether a settling word of the category stands in a title line: one of the first four top lines with at most ten
// words that is no subject line of a letter or mail.
bool isTitled(const Texts &texts, qsizetype record)
{
    const SignIndex &index = SignIndex::shared();
    for (const QString &line : texts.topLines.mid(0, 4)) {
        const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
        if (words.size() > 10 || (!words.isEmpty() && (words.first() == "subject"_L1 || words.first() == "sub"_L1 ||
                                                       words.first() == "re"_L1)))
            continue;
        if (anyFound(index.records[record].settling, index.words.found(line)))
            return true;
    }
    return false;
}

qsizetype recordOf(FileCategory category)
{
    const QList<Signs> &table = signs();
    return std::find_if(table.cbegin(), table.cend(),
                        [category](const Signs &record) { return record.category == category; }) -
           table.cbegin();
}

} // namespace

std::optional<Certainty> certaintyFrom(int value)
{
    if (value < int(Certainty::weak) || value > int(Certainty::certain))
        return std::nullopt;
    return Certainty(value);
}

// The judgement, as a design note: the first step that answers ends it.
//  1. The type settles the category: certain.
//  2. The first printed code that settles a category: certain.
//  3. A letter or a paper with three blanks to fill in is a letter-or-form and plainish; else a paper that calls
//     itself a form is both, one that calls itself plain, or says "unsubscribe", is plainish.
//  4. A first line or name that says what the paper is about, or a plain heading: a document, certain.
//  5. The sign words are scored (scored()), paid or due weighs invoice against receipt, and the candidates are
//     sorted by score, stably, so equal scores keep the order of signs().
//  6. No candidate scoring 3: a plainish paper that is no photo (or calls itself a form) is a document, certain;
//     anything else takes its fallback category, likely without candidates and weak with some.
//  7. A letter or form whose title lines name no settling word of the best category stays a document (an offer
//     letter excepted); a plainish paper so untitled is the best category, likely; otherwise the best category is
//     certain with a score of 6 and a lead of 3 over the next, else likely.
Judgement judge(const FileFacts &facts, const FileContent &content)
{
    if (const auto fixed = fixedCategory(facts))
        return {*fixed, Certainty::certain};
    for (const PrintedCode &code : content.codes.value_or(QList<PrintedCode>()))
        if (const auto settled = code.settles())
            return {*settled, Certainty::certain};

    const Texts texts(facts, content);
    Flags flags;
    if (isLetter(texts.topLines, texts.raw) || hasBlanks(texts.raw)) {
        flags.letterOrForm = flags.plainish = true;
    } else {
        flags.letterOrForm = callsItselfForm(texts.topLines);
        flags.plainish =
            flags.letterOrForm || callsItselfPlain(texts.nameTitle, texts.top4) || has(u"unsubscribe"_s, texts.body);
    }
    const bool picture = isPicture(facts);
    if (!(picture && hasFewerCharacters(texts.raw, shortestPictureText)) && saysWhatItIsAbout(texts))
        return {FileCategory::document, Certainty::certain};
    if (plainlyHeaded(texts.topLines, picture, content.paper))
        return {FileCategory::document, Certainty::certain};
    flags.academic = isAcademic(texts);

    QList<Candidate> candidates = scored(facts, texts, flags);
    weighPaidOrDue(candidates, texts.bodyAndName);
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate &a, const Candidate &b) { return a.score > b.score; });

    if (candidates.isEmpty() || candidates.first().score < 3) {
        if (flags.plainish && (!picture || callsItselfForm(texts.topLines)))
            return {FileCategory::document, Certainty::certain};
        return {fallbackCategory(facts, content), candidates.isEmpty() ? Certainty::likely : Certainty::weak};
    }
    const Candidate &best = candidates.first();
    const int margin = candidates.size() > 1 ? best.score - candidates.at(1).score : best.score;
    const bool titled = isTitled(texts, recordOf(best.category));
    if (flags.letterOrForm && !titled) {
        static const PhraseSet offers(employmentOffer());
        if (!(best.category == FileCategory::contract && offers.any(texts.body)))
            return {FileCategory::document, Certainty::certain};
    }
    if (flags.plainish && !titled)
        return {best.category, Certainty::likely};
    return {best.category, best.score >= 6 && margin >= 3 ? Certainty::certain : Certainty::likely};
}

} // namespace pellam::Classifier
