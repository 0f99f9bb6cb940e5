// The choice between the language model's title of a file and the title the rules made from its text.
#include "Naming/NamePicker.h"

#include "Foundation/PlainText.h"
#include "Foundation/Regex.h"
#include "Naming/NameQuality.h"
#include "Understanding/Letterhead.h"
#include "Understanding/LettersAndForms.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam::NamePicker {
namespace {

const QStringList &quotationWords()
{
    static const QStringList words{u"quotation"_s, u"quote"_s, u"estimate"_s};
    return words;
}

const QSet<QString> &receiptChatter()
{
    static const QSet<QString> words{
        u"money"_s,     u"received"_s,     u"payment"_s,    u"paid"_s,       u"your"_s,  u"order"_s,  u"orders"_s,
        u"confirmed"_s, u"confirmation"_s, u"successful"_s, u"success"_s,    u"thank"_s, u"thanks"_s, u"you"_s,
        u"dear"_s,      u"customer"_s,     u"details"_s,    u"summary"_s,    u"fax"_s,   u"cover"_s,  u"sheet"_s,
        u"page"_s,      u"original"_s,     u"duplicate"_s,  u"triplicate"_s, u"copy"_s};
    return words;
}

// Words that can fill a ticket's title without saying whose ticket it is. keepsSender gives a
// ticket the rules' title only when every lettered word of the model's is here or in the kind and
// vague lists.
const QSet<QString> &ticketWords()
{
    static const QSet<QString> words{u"booking"_s, u"confirmation"_s, u"reservation"_s, u"itinerary"_s, u"ticket"_s,
                                     u"tickets"_s, u"pass"_s,         u"boarding"_s,    u"e"_s,         u"your"_s};
    return words;
}

// The start anchor and the word boundary bind only the listed words, so ‘Store 12’ matches and
// ‘Storefront’ does not; a # followed by a digit matches anywhere, as in ‘Acme #12’.
const Regex &greetingPattern()
{
    static const Regex pattern(u"^(store|thank|thanks|welcome|dear|to|from|bill to|name)\\b|#\\d"_s,
                               Regex::caseInsensitive);
    return pattern;
}

// The mark after the word is required: ‘Re: refund’ matches, ‘Refund’ and ‘Regarding refund’ do
// not.
const Regex &subjectPattern()
{
    static const Regex pattern(u"^\\s*(subject|sub|re)\\s*[:.-]"_s, Regex::caseInsensitive);
    return pattern;
}

QStringList plainWords(const QString &text)
{
    return Classifier::plain(text).split(u' ', Qt::SkipEmptyParts);
}

bool holdsLetter(const QString &word)
{
    return std::any_of(word.begin(), word.end(), [](QChar c) { return c.isLetter(); });
}

// One word found is enough, and an empty list gives false, so callers that negate the result check
// for an empty list first.
template <typename Words> bool mentions(const QString &title, const Words &words)
{
    const QString plainTitle = Classifier::plain(title);
    return std::any_of(words.begin(), words.end(),
                       [&plainTitle](const QString &word) { return Classifier::has(word, plainTitle); });
}

// The plain form of the first 3000 characters of the text: where a word must stand to count as printed.
QString head(const FileContent &content)
{
    return Classifier::plain(content.text, 3000);
}

// The stop words of the sender tests: kind nouns and qualifiers, vague and generic words, company endings and the
// words of this paper's kind heading.
QSet<QString> commonPaperWords(const FileContent &content)
{
    QSet<QString> words = Letterhead::kindNouns();
    words.unite(Letterhead::kindQualifiers());
    words.unite(vague());
    words.unite(NameQuality::genericWords());
    words.unite(Letterhead::companyEnds());
    if (const std::optional<QString> heading = Letterhead::kindHeading(content))
        for (const QString &word : heading->split(u' ', Qt::SkipEmptyParts))
            words.insert(word);
    return words;
}

} // namespace

const QSet<QString> &vague()
{
    static const QSet<QString> words{u"document"_s, u"documents"_s, u"file"_s,    u"details"_s, u"information"_s,
                                     u"paper"_s,    u"scan"_s,      u"image"_s,   u"photo"_s,   u"copy"_s,
                                     u"page"_s,     u"store"_s,     u"untitled"_s};
    return words;
}

const QHash<FileCategory, QStringList> &kindsOwnWords()
{
    static const QHash<FileCategory, QStringList> words{
        {FileCategory::invoice, {u"invoice"_s, u"bill"_s}},
        {FileCategory::receipt, {u"receipt"_s}},
        {FileCategory::bankStatement, {u"statement"_s}},
        {FileCategory::ticket, {u"ticket"_s, u"pass"_s, u"booking"_s}},
        {FileCategory::contract, {u"agreement"_s, u"contract"_s, u"lease"_s}},
    };
    return words;
}

QString best(const QString &model, const std::optional<QString> &rules, const FileContent &content,
             FileCategory category)
{
    if (!rules || rules->isEmpty())
        return model;
    // With this variable set to 1 only the first test can choose the rules' title. It is read on
    // each call that gets this far; when unset it gives a null string and all the tests apply.
    if (qEnvironmentVariable("QUILLORY_PICKER") == u"1"_s)
        return keepsWhatItIs(model, *rules, content) ? *rules : model;
    // The model's title stands unless one of these tests finds that it lost something the rules'
    // title kept. One success is enough, and the order decides only which later tests are skipped.
    const bool keep = keepsWhatItIs(model, *rules, content) || keepsHeading(model, *rules, content, category) ||
                      keepsSender(model, *rules, content, category) || keepsSubject(model, *rules, content) ||
                      keepsSomeone(model, *rules, content, category);
    return keep ? *rules : model;
}

bool keepsWhatItIs(const QString &model, const QString &rules, const FileContent &content)
{
    QStringList words;
    if (const std::optional<QString> said = Classifier::selfDescription(content))
        for (const QString &word : said->split(u' ', Qt::SkipEmptyParts))
            if (word.size() > 2)
                words.append(word);
    // The quotation words replace the self-description instead of joining it, and any of them will
    // do: under a quotation heading ‘Acme quote’ beats ‘Acme prices’, while a model title with
    // ‘estimate’ already says enough for this test.
    if (const std::optional<QString> heading = Letterhead::kindHeading(content))
        if (mentions(*heading, quotationWords()))
            words = quotationWords();
    return !words.isEmpty() && !mentions(model, words) && mentions(rules, words);
}

bool keepsHeading(const QString &model, const QString &rules, const FileContent &content, FileCategory category)
{
    const std::optional<QString> heading = Letterhead::kindHeading(content);
    if (!heading)
        return false;
    // A model title with one of the category's usual words is not overruled here even when the
    // heading uses another: ‘Acme receipt’ stands for a receipt headed as an invoice. Categories
    // without a row skip this step.
    if (const auto own = kindsOwnWords().constFind(category); own != kindsOwnWords().cend() && mentions(model, *own))
        return false;
    QStringList kinds = heading->split(u' ', Qt::SkipEmptyParts);
    kinds.removeIf([](const QString &word) { return !Letterhead::kindNouns().contains(word); });
    return !kinds.isEmpty() && !mentions(model, kinds) && mentions(rules, kinds);
}

// The sender's own words (not common paper words, not receipt chatter) must be in the rules' title and not the
// model's. Then a ticket keeps the rules' title when the model said only ticket words; another paper when the model
// copied a greeting or a store number, or added no word printed in the paper's head beyond sender and kind lines.
bool keepsSender(const QString &model, const QString &rules, const FileContent &content, FileCategory category)
{
    if (!Letterhead::namedBySender().contains(category))
        return false;
    const std::optional<QString> sender = Letterhead::sender(content);
    if (!sender)
        return false;
    const QSet<QString> common = commonPaperWords(content);
    // The full list is kept beside the filtered one because the last step must excuse every word
    // of the sender, short and common ones included.
    const QStringList senderPlain = plainWords(*sender);
    QStringList senderWords = senderPlain;
    senderWords.removeIf([&common](const QString &word) {
        return word.size() < 3 || common.contains(word) || receiptChatter().contains(word);
    });
    if (senderWords.isEmpty() || !mentions(rules, senderWords) || mentions(model, senderWords))
        return false;

    const QStringList modelWords = plainWords(model);
    if (category == FileCategory::ticket) {
        // Numbers are set aside, so ‘Booking 4471’ is judged by ‘booking’ alone. A title of
        // numbers only leaves an empty list, which all_of would accept, hence the check for
        // emptiness.
        QStringList lettered = modelWords;
        lettered.removeIf([](const QString &word) { return !holdsLetter(word); });
        return !lettered.isEmpty() && std::all_of(lettered.begin(), lettered.end(), [](const QString &word) {
            return Letterhead::kindNouns().contains(word) || Letterhead::kindQualifiers().contains(word) ||
                   vague().contains(word) || ticketWords().contains(word);
        });
    }
    if (greetingPattern().contains(model))
        return true;

    const QString printed = head(content);
    QSet<QString> kindLineWords;
    for (const QString &line : Classifier::plainLines(content.text, 8))
        if (std::any_of(Letterhead::kindNouns().begin(), Letterhead::kindNouns().end(),
                        [&line](const QString &noun) { return Classifier::has(noun, line); }))
            for (const QString &word : line.split(u' ', Qt::SkipEmptyParts))
                kindLineWords.insert(word);
    // A word counts for the model only if it is printed in the head and no list excuses it. For
    // the sender ‘Acme Power’, ‘Monthly Charges’ stands if ‘charges’ is printed outside the kind
    // lines and is no common word; if neither word is printed, the rules' title wins.
    return std::none_of(modelWords.begin(), modelWords.end(), [&](const QString &word) {
        return word.size() >= 3 && holdsLetter(word) && !common.contains(word) && !senderPlain.contains(word) &&
               !kindLineWords.contains(word) && Classifier::has(word, printed);
    });
}

bool keepsSubject(const QString &model, const QString &rules, const FileContent &content)
{
    const QStringList lines = Classifier::lines(content.text);
    // Only the first subject line is used; when it proves too short, no later one is tried.
    const auto line =
        std::find_if(lines.begin(), lines.end(), [](const QString &each) { return subjectPattern().contains(each); });
    if (line == lines.end())
        return false;
    QStringList words = plainWords(*line);
    words.removeIf(
        [](const QString &word) { return word.size() < 4 || word == u"subject"_s || word == u"regarding"_s; });
    // With one word the share could only be 0 or 1, and with none the division below would have a
    // zero divisor.
    if (words.size() < 2)
        return false;
    const QString plainRules = Classifier::plain(rules);
    const QString plainModel = Classifier::plain(model);
    const auto share = [&words](const QString &plainTitle) {
        const auto count = std::count_if(words.begin(), words.end(), [&plainTitle](const QString &word) {
            return Classifier::has(word, plainTitle);
        });
        return double(count) / double(words.size());
    };
    // Both limits must hold. Of five subject words the rules' title needs three (0.6) and the
    // model's may have one (0.2) but not two (0.4). Of two words the rules' title needs both and
    // the model's must have neither.
    return share(plainRules) >= 0.6 && share(plainModel) < 0.34;
}

bool keepsSomeone(const QString &model, const QString &rules, const FileContent &content, FileCategory category)
{
    if (!Letterhead::namedBySender().contains(category) || category == FileCategory::ticket)
        return false;
    const QString plainModel = Classifier::plain(model).trimmed();
    QStringList modelWords = plainModel.split(u' ', Qt::SkipEmptyParts);
    modelWords.removeIf([](const QString &word) { return !holdsLetter(word); });
    if (modelWords.isEmpty())
        return false;
    const QSet<QString> common = commonPaperWords(content);
    const bool ownWords = std::any_of(modelWords.begin(), modelWords.end(), [&common](const QString &word) {
        return word.size() > 2 && !common.contains(word);
    });
    // Distinctive words normally save the model's title, but not when the whole title equals a
    // known world heading. The comparison takes the full plain title, numbers included, so a
    // heading with anything added is no longer excused.
    if (ownWords && !Letterhead::worldHeadings().contains(plainModel))
        return false;
    const QString printed = head(content);
    const QStringList rulesWords = plainWords(rules);
    // The rules' title must offer a distinctive word that is really printed in the head; otherwise
    // one empty title would only replace another and the model's stays.
    return std::any_of(rulesWords.begin(), rulesWords.end(), [&](const QString &word) {
        return word.size() >= 3 && holdsLetter(word) && !common.contains(word) && Classifier::has(word, printed);
    });
}

} // namespace pellam::NamePicker
