// The description of a file made by rules alone: its category, a short title from its own text, its date and amount.
#include "Naming/BasicNamer.h"

#include "Foundation/PhraseSet.h"
#include "Foundation/PlainText.h"
#include "Foundation/Regex.h"
#include "Foundation/SiteNames.h"
#include "Naming/NameDetails.h"
#include "Reading/Pictures/PictureTitle.h"
#include "Reading/Pictures/PictureWhich.h"
#include "Reading/Pictures/PictureWords.h"
#include "Records/ContentType.h"
#include "Understanding/Amounts.h"
#include "Understanding/BillKinds.h"
#include "Understanding/CategoryJudgement.h"
#include "Understanding/CategorySigns.h"
#include "Understanding/Letterhead.h"
#include "Understanding/LetterheadTitles.h"
#include "Understanding/TextDates.h"
#include "Understanding/TitleLines.h"

#include <QLocale>

#include <climits>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace pellam::BasicNamer {
namespace {

// Extensions that make titleFor() treat a picture as screen-like even when nothing marks it as a
// screenshot. They are compared with a lower-case extension, so entries must be lower case; "jpg"
// is not among them.
const QStringList &pictureExtensions()
{
    static const QStringList extensions{u"png"_s, u"gif"_s, u"webp"_s, u"tif"_s, u"tiff"_s, u"bmp"_s};
    return extensions;
}

// Picture labels that say no more than that a screen is shown. titleFor() drops them for
// screen-like files, since they would give names such as "Screenshot of screen".
const QStringList &screenSubjects()
{
    static const QStringList subjects{u"screenshot"_s, u"screen"_s, u"text"_s};
    return subjects;
}

// The studio words count only with a year from 1900 to 2099 after them on the line: "Lakeside
// Studio 2019" is a credit, "Lakeside Studio" is not.
const Regex &creditPattern()
{
    static const Regex pattern(u"^(photo|photos|shot|image|picture)\\s+by\\b"
                               u"|\\b(photography|studio|pictures)\\b.*\\b(19|20)\\d{2}\\b"
                               u"|\\bnot for sale\\b|\\bwatermark\\b"_s,
                               Regex::caseInsensitive);
    return pattern;
}

// The mark after the label is required, so "Re: Garden fence" matches while "Rent" and "Subject
// matter" don't.
const Regex &subjectPattern()
{
    // A hyphen joined to the next word makes one word ("Sub-Total"), not a label.
    static const Regex pattern(u"^\\s*(subject|sub|re)\\s*([:.]|-(?!\\p{L}))\\s*"_s, Regex::caseInsensitive);
    return pattern;
}

const Regex &requestPattern()
{
    static const Regex pattern(u"^(request|complaint|application)\\s+(for|regarding)\\s+"_s, Regex::caseInsensitive);
    return pattern;
}

// Lines that open with one of these words address someone or state payment terms. baseTitle()
// falls back on them only when no other line is left. The closing word boundary keeps "Today's
// agenda" from matching "to".
const Regex &addressedPattern()
{
    static const Regex pattern(u"^(billed to|bill to|ship to|to|from|dear|date|invoice to|payment due|payment terms|"
                               u"amount due|balance due|due date|due within|pay by|please pay)\\b"_s,
                               Regex::caseInsensitive);
    return pattern;
}

// Four or five digits before a word are read as a postcode and town, as in "10115 Berlin"; a year
// before a word, as in "2024 edition", matches too.
const Regex &placeOrAddressPattern()
{
    static const Regex pattern(u"\\d{4,5}\\s+\\p{L}|@|www\\.|https?:"_s);
    return pattern;
}

// Splits at plain spaces only, so a tab doesn't part two words, and a run of spaces gives no empty
// word.
QStringList spaceWords(const QString &text)
{
    return text.split(u' ', Qt::SkipEmptyParts);
}

QString trimmedOfSpacesAndTabs(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && (text[start] == u' ' || text[start] == u'\t'))
        ++start;
    while (end > start && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    return text.mid(start, end - start);
}

// Trimmed of white space, line breaks and punctuation at both ends.
QString trimmedOfPunctuation(const QString &text)
{
    // Punctuation covers dashes, quotes and brackets but not symbols such as "+" or a currency
    // sign, which stay. A text made only of loose characters becomes empty, so callers test the
    // result for that.
    const auto loose = [](QChar c) { return c.isSpace() || c.isPunct(); };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && loose(text[start]))
        ++start;
    while (end > start && loose(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

// The answer steers three things in titleFor(): credit lines are dropped, headings are ignored,
// and a ruled photo title counts as settled. A picture of a paper, or a scan, keeps its credits
// and headings like any other paper.
bool isPlainPicture(const FileFacts &facts, const FileContent &content)
{
    return facts.type && facts.type->conforms(ContentType::image()) && content.paper != true && !content.scanned;
}

// Three hits are needed because one or two of these words also occur in real titles: "File
// history" has two and is kept, "File Edit View Window" has four and is taken for a menu bar.
bool isMenuBar(const QString &line)
{
    int count = 0;
    for (const QString &word : spaceWords(line.toLower()))
        count += menuBarWords().contains(word) ? 1 : 0;
    return count >= 3;
}

bool isCredit(const QString &line)
{
    // The prefix tests and the anchored part of the pattern look at the very start, so indentation
    // has to go first.
    const QString trimmed = trimmedOfSpacesAndTabs(line);
    return trimmed.startsWith(u"©"_s) || trimmed.startsWith(u'@') || trimmed.toLower().startsWith(u"(c)"_s) ||
           creditPattern().contains(trimmed);
}

std::optional<QString> subjectLine(const QString &text)
{
    for (const QString &line : Classifier::lines(text)) {
        const auto match = subjectPattern().firstMatch(line);
        if (!match)
            continue;
        const Regex::Range whole = match->ranges.value(0);
        const QString rest = trimmedOfSpacesAndTabs(line.mid(whole.start + whole.length));
        // A label with nothing after it doesn't end the search: the next labelled line may still
        // hold a subject. The line below a bare label is not taken for it.
        if (rest.isEmpty())
            continue;
        // The two matched words are put back as they were written, each followed by one space, so
        // only the white space around them changes: "Application   for  leave" becomes
        // "Application for leave".
        return requestPattern().replacing(rest, u"$1 $2 "_s);
    }
    return std::nullopt;
}

// Answers the first heading that is also among the kept title lines, so a heading has to pass the
// same tests as other lines. The match is exact, on the heading without its outer punctuation.
std::optional<QString> headingTitle(const FileContent &content, const QStringList &kept)
{
    const std::optional<QString> sender = Letterhead::sender(content);
    for (const QString &heading : content.headings) {
        const QString trimmed = trimmedOfPunctuation(heading);
        if (trimmed.isEmpty() || !kept.contains(trimmed) || Letterhead::isTillLine(trimmed))
            continue;
        // The sender's own name is passed over as a heading, since paperTitle() adds the sender
        // itself and the title would otherwise say nothing else.
        if (sender && Letterhead::clean(heading) == *sender)
            continue;
        return trimmed;
    }
    return std::nullopt;
}

// Tries the sources in order: the subject line, the heading, the first kept line of fewer than
// seven words, the first longer one, and last a line that only addresses someone. With "Bill to
// Harbour Cafe" and "Garden maintenance plan" kept, the second is chosen although it comes later.
std::optional<QString> baseTitle(const std::optional<QString> &subject, const std::optional<QString> &heading,
                                 const QStringList &kept)
{
    if (subject)
        return subject;
    if (heading)
        return heading;
    // A till's total or column heads never name a paper.
    QStringList named = kept;
    named.removeIf([](const QString &line) { return Letterhead::isTillLine(line); });
    QStringList body = named;
    body.removeIf([](const QString &line) { return addressedPattern().contains(line); });
    for (const QString &line : body)
        if (spaceWords(line).size() < 7)
            return line;
    if (!body.isEmpty())
        return body.first();
    if (!named.isEmpty())
        return named.first();
    return std::nullopt;
}

// The theme of a picture whose rules' title was found: from the kind its text shows, when the title tells which one.
std::optional<Theme> pictureThemeOf(const FileContent &content, const std::optional<QString> &base, bool screenshot,
                                    bool screenLike)
{
    const std::optional<QString> kind = PictureTitle::kind(content, screenshot, screenLike);
    if (!kind)
        return std::nullopt;
    std::optional<QString> telling = PictureTitle::which(*kind, content);
    if (!telling) {
        // Kinds in ownLineKinds() accept no substitute: without a line from which() they get no
        // theme. Other kinds fall back on the rules' title, and without one there is nothing to
        // judge.
        if (PictureTitle::ownLineKinds().contains(*kind) || !base)
            return std::nullopt;
        telling = base;
    }
    // The theme is given only when the text tells which one of its kind the picture is.
    if (!PictureTitle::tells(*telling, *kind))
        return std::nullopt;
    return PictureTitle::theme(*kind);
}

// White space alone counts as no text; anything else comes back untrimmed.
std::optional<QString> nonEmpty(const std::optional<QString> &text)
{
    if (text && !text->trimmed().isEmpty())
        return text;
    return std::nullopt;
}

// Whether a plain text holds a word by which a contract of any language calls itself ("mietvertrag").
bool namesContract(const QString &plainText)
{
    // Built once, on first use, from the contract record in Classifier::signs(), which must exist.
    // The text has to be in the form Classifier::plain() gives, as both callers pass it.
    static const PhraseSet words = [] {
        const QList<Classifier::Signs> &signs = Classifier::signs();
        const auto record = std::find_if(signs.cbegin(), signs.cend(), [](const Classifier::Signs &signs) {
            return signs.category == FileCategory::contract;
        });
        return PhraseSet(record->settling + record->headings);
    }();
    return words.any(plainText);
}

// A contract's own heading in its language, not the sender ("MIETVERTRAG"), in sentence case: a one-word heading is
// too short for the title lines, and an address line must not stand in for it.
std::optional<QString> worldContractHeading(FileCategory category, const FileContent &content, const QString &sender)
{
    if (category != FileCategory::contract)
        return std::nullopt;
    for (const QString &heading : content.headings) {
        const QString trimmed = trimmedOfPunctuation(heading);
        if (trimmed.isEmpty() || Letterhead::clean(heading) == sender || !namesContract(Classifier::plain(trimmed)))
            continue;
        // Only a heading wholly in capitals is recast, because lowering a mixed one would spoil
        // its names and abbreviations. "Mietvertrag Wohnung" stays as it is; "MIETVERTRAG WOHNUNG"
        // becomes "Mietvertrag wohnung".
        if (trimmed != trimmed.toUpper())
            return trimmed;
        const QString lower = trimmed.toLower();
        return lower.left(1).toUpper() + lower.mid(1);
    }
    return std::nullopt;
}

// The payslip heading among a paper's first fifteen lines ("payslip", "entgeltabrechnung"), in plain form: an
// employer's name alone doesn't say the paper is a payslip.
std::optional<QString> payslipHeading(const QString &text)
{
    static const QStringList &headings = Classifier::payslipHeadings();
    static const PhraseSet set(headings);
    const QList<bool> found = set.found(Classifier::plainLines(text, 15).join(QString()));
    // The flags run parallel to the headings, so the index of the first set flag picks the phrase.
    // When several occur, the one earlier in the list wins, not the one higher up on the paper.
    const qsizetype at = found.indexOf(true);
    return at < 0 ? std::nullopt : std::optional(headings[at]);
}

// The title of a paper or any other file that is neither a picture nor a recording.
std::optional<QString> paperTitle(FileCategory category, const FileContent &content, std::optional<QString> title,
                                  bool hasSubject)
{
    // A document title of two words or more replaces the title found in the text, a subject line
    // included. A single word is trusted less and serves only when there is no other title.
    if (content.documentTitle && spaceWords(*content.documentTitle).size() >= 2)
        title = content.documentTitle;
    else if (!nonEmpty(title))
        title = content.documentTitle;
    title = nonEmpty(title);

    // A paper with a subject line skips the sender, form and kind naming below; only the kind word
    // may still be added at the end.
    if (!hasSubject) {
        if (const std::optional<QString> sender = Letterhead::sender(content)) {
            std::optional<QString> kind = Letterhead::kindHeading(content);
            // A bill headed in another language is named what it bills for, not "invoice".
            if (!kind && category == FileCategory::invoice)
                kind = BillKinds::of(content);
            if (kind) {
                // A receipt headed "Tax Invoice" is named what it is.
                const bool paid = category == FileCategory::receipt && kind->contains(u"invoice"_s);
                title = Letterhead::title(*sender, paid ? u"receipt"_s : *kind);
            } else if (Letterhead::namedBySender().contains(category)) {
                const QLocale locale;
                // The sender takes the place of a title that doesn't hold its name, whatever the
                // case of the letters. For the sender "Harbour Bank", "March overview" gives way,
                // while "HARBOUR BANK overview" stays.
                if (!title || !locale.toLower(*title).contains(locale.toLower(*sender)))
                    title = *sender;
            } else if (const std::optional<QString> heading = worldContractHeading(category, content, *sender)) {
                title = *sender + u' ' + *heading;
            }
            if (category == FileCategory::document) {
                // This comes after the chain above and may replace the title it has just set,
                // unless that title already says the payslip word.
                const std::optional<QString> slip = payslipHeading(content.text);
                if (slip && !(title && Classifier::has(*slip, Classifier::plain(*title))))
                    title = Letterhead::title(*sender, *slip);
            }
        }
        if (category == FileCategory::document) {
            // Later findings outweigh earlier ones: a form's title replaces whatever the sender
            // gave, and the name of a plain kind replaces even the form's title.
            if (const std::optional<QString> form = formTitle(content.text))
                title = form;
            if (const std::optional<NameDetails::PlainKind> named = NameDetails::plainKind(content))
                title = named->name;
        }
    }
    // Checked again, because the steps above may have put in a blank title, and a kind word alone
    // must not become the name.
    title = nonEmpty(title);
    if (!title)
        return std::nullopt;

    return withKindWord(*title, category);
}

} // namespace

// The noun is what withKindWord() adds; the synonyms are the words that make adding it needless,
// so an invoice titled "Water bill" stays as it is. Synonyms are lower-case single words, because
// they are looked up among the lowered words of the title. Categories without an entry get no
// noun.
std::optional<KindWord> kindWord(FileCategory category)
{
    switch (category) {
    case FileCategory::invoice:
        return KindWord{u"invoice"_s, {u"invoice"_s, u"bill"_s, u"receipt"_s, u"notice"_s}};
    case FileCategory::receipt:
        return KindWord{u"receipt"_s, {u"receipt"_s, u"order"_s, u"bill"_s, u"invoice"_s}};
    case FileCategory::bankStatement:
        return KindWord{u"statement"_s, {u"statement"_s}};
    case FileCategory::contract:
        return KindWord{
            u"agreement"_s,
            {u"agreement"_s, u"contract"_s, u"lease"_s, u"terms"_s, u"offer"_s, u"appointment"_s, u"letter"_s}};
    case FileCategory::ticket:
        return KindWord{u"ticket"_s,
                        {u"ticket"_s, u"boarding"_s, u"pass"_s, u"booking"_s, u"itinerary"_s, u"reservation"_s}};
    default:
        return std::nullopt;
    }
}

QString withKindWord(const QString &title, FileCategory category)
{
    const std::optional<KindWord> kind = kindWord(category);
    if (!kind)
        return title;
    static const Regex nonLetters(u"[^\\p{L}]+"_s);
    // Everything but letters parts words, so "Invoice-2024" yields "invoice".
    const QStringList split = nonLetters.replacing(title.toLower(), u" "_s).split(u' ', Qt::SkipEmptyParts);
    const QSet<QString> words(split.begin(), split.end());
    // Whole words are compared, with a plain "s" allowed at the end: "receipts" counts as
    // "receipt", but "billing" doesn't count as "bill". Contracts are also recognised by their
    // words in other languages, which may sit inside a compound. "Harbour Cafe" as a receipt
    // becomes "Harbour Cafe receipt".
    const bool said =
        std::any_of(kind->synonyms.begin(), kind->synonyms.end(),
                    [&words](const QString &word) { return words.contains(word) || words.contains(word + u's'); }) ||
        (category == FileCategory::contract && namesContract(Classifier::plain(title)));
    return said ? title : title + u' ' + kind->noun;
}

const QSet<QString> &menuBarWords()
{
    // Entries must be lower case, since isMenuBar() lowers the line before it looks words up.
    static const QSet<QString> words{u"file"_s,      u"edit"_s, u"view"_s,   u"window"_s, u"help"_s, u"history"_s,
                                     u"bookmarks"_s, u"go"_s,   u"format"_s, u"insert"_s, u"tools"_s};
    return words;
}

// Words before which shorten() may cut a long title, because what follows them is usually detail.
// Lower case, as they are looked up with lowered words.
const QSet<QString> &breakWords()
{
    static const QSet<QString> words{u"between"_s, u"for"_s, u"with"_s, u"from"_s, u"by"_s, u"regarding"_s};
    return words;
}

const QSet<QString> &joiningWords()
{
    static const QSet<QString> words = [] {
        QSet<QString> made{u"and"_s, u"or"_s, u"of"_s, u"to"_s, u"the"_s, u"a"_s, u"an"_s, u"on"_s, u"in"_s, u"at"_s};
        // The break words are joining words too, so one left at the end of a cut title is dropped
        // like "and" or "the".
        made.unite(breakWords());
        return made;
    }();
    return words;
}

namespace {

// A title the rules found, whether it settles the name by itself, and the theme a ruled picture title gives.
struct Titled
{
    std::optional<QString> title;
    // True only for a title from PictureTitle::forRules(), and for a photo or graphic only when it
    // is a plain picture.
    bool settled = false;
    std::optional<Theme> theme;
};

// A title that leaves the name open to the other tests.
Titled unsettled(std::optional<QString> title)
{
    return {std::move(title), false, std::nullopt};
}

// What the rules can see in a file before its kind decides the title.
struct Sight
{
    // These three are borrowed from the caller of titleFor(), so a Sight must not outlive that
    // call.
    const FileFacts &facts;
    const FileContent &content;
    const std::function<void(const QString &)> &note;
    bool screenLike = false;
    std::optional<QString> subject;
    std::optional<QString> base;
};

// A ruled title comes first and settles the name. Then the text's title is used, as in "Train
// times screenshot", then the picture's subject, as in "Screenshot of map". With none of them the
// title stays empty and describe() answers nothing.
Titled screenshotTitle(const Sight &sight)
{
    if (const auto ruled = PictureTitle::forRules(sight.base, sight.content, true, false, sight.note))
        return {ruled, true, pictureThemeOf(sight.content, sight.base, true, false)};
    if (sight.base)
        return unsettled(*sight.base + u" screenshot"_s);
    if (sight.subject)
        return unsettled(u"Screenshot of "_s + *sight.subject);
    return {};
}

// Works like screenshotTitle(), but the text's title is taken without an added word, and a ruled
// title is settled only on a plain picture: a photographed or scanned paper stays open to the
// other tests.
Titled photoTitle(const Sight &sight, FileCategory category, bool plainPicture)
{
    const bool marked = sight.facts.isScreenshot;
    if (const auto ruled = PictureTitle::forRules(sight.base, sight.content, marked, sight.screenLike, sight.note))
        return {ruled, plainPicture, pictureThemeOf(sight.content, sight.base, marked, sight.screenLike)};
    if (sight.base)
        return unsettled(sight.base);
    if (sight.subject)
        return unsettled(pictureTitle(*sight.subject, category, sight.facts));
    return {};
}

// Goes from the most telling source to the least: the topic of what is said, the title in the
// text, what the pictures show, the site, and last the length. A video labelled "dog" from no
// known site becomes "Video of dog".
std::optional<QString> videoTitle(const Sight &sight)
{
    const FileContent &content = sight.content;
    const std::optional<QString> site = SiteNames::site(sight.facts.origins);
    const std::optional<QString> labelled = PictureWords::subject(content.imageLabels);
    if (const auto topic = TextClues::topic(content.said()))
        return topic;
    if (sight.base)
        return *sight.base + u" video"_s;
    if (labelled)
        return (site ? *site + u" video"_s : u"Video"_s) + u" of "_s + *labelled;
    if (site)
        return *site + u" video"_s;
    if (content.duration)
        return u"Video "_s + durationText(*content.duration);
    return std::nullopt;
}

// The lines that may title the file: title-like lines without menu bars, and without credits on a plain picture.
QStringList titleLines(const FileContent &content, bool plainPicture)
{
    QStringList kept;
    // Only the first 25 title-like lines are asked for, which also limits the headings
    // headingTitle() can accept, as they must be among these.
    for (const QString &line : TextClues::titleLikeLines(content.text, 25)) {
        if (isMenuBar(line) || (plainPicture && isCredit(line)))
            continue;
        kept.append(line);
    }
    return kept;
}

// Gathers what every kind of file needs, then lets the category choose the method that words the
// title. The order matters: the subject filter needs screenLike, and the text's title needs the
// kept lines and the heading.
Titled titleFor(const FileFacts &facts, const FileContent &content, FileCategory category,
                const std::function<void(const QString &)> &note)
{
    const bool plainPicture = isPlainPicture(facts, content);
    const QStringList kept = titleLines(content, plainPicture);
    Sight sight{facts, content, note, false, std::nullopt, std::nullopt};
    sight.screenLike = facts.isScreenshot || category == FileCategory::screenshot ||
                       pictureExtensions().contains(facts.url.pathExtension().toLower());
    sight.subject = PictureWords::subject(content.imageLabels);
    // Cleared here, once, so that none of the methods below can build a title on such a label.
    if (sight.subject && sight.screenLike && screenSubjects().contains(sight.subject->toLower()))
        sight.subject.reset();
    const std::optional<QString> subjectText = subjectLine(content.text);
    const std::optional<QString> heading = plainPicture ? std::nullopt : headingTitle(content, kept);
    // A misread picture's text names nothing; what the picture shows still may.
    if (content.misread != true)
        sight.base = baseTitle(subjectText, heading, kept);

    switch (category) {
    case FileCategory::screenshot:
        return screenshotTitle(sight);
    case FileCategory::photo:
    case FileCategory::graphic:
        return photoTitle(sight, category, plainPicture);
    case FileCategory::audio:
        // The text's title is not used for audio; without a topic in what is said there is no
        // title.
        return unsettled(TextClues::topic(content.said()));
    case FileCategory::video:
        return unsettled(videoTitle(sight));
    default:
        // An empty base is not enough here, because paperTitle() also reads the sender, the forms
        // and the headings from the same misread text.
        if (content.misread == true)
            return {};
        return unsettled(paperTitle(category, content, sight.base, subjectText.has_value()));
    }
}

} // namespace

// A paper's date can't lie after its file was there, so the earliest of now and the two file times
// is the limit; invalid times are passed over. With now 10 May, created 3 May and modified 1 May,
// the answer is 1 May.
QDateTime latestPaperDate(const FileFacts &facts, const QDateTime &now)
{
    QDateTime latest = now;
    for (const QDateTime &fileTime : {facts.created, facts.modified}) {
        if (fileTime.isValid() && fileTime < latest)
            latest = fileTime;
    }
    return latest;
}

// Answers nothing when the rules find no title, so a description always has a name in it. The
// category is judged first, because it decides the title's wording and whether a date and an
// amount are looked for.
std::optional<FileDescription> describe(const FileFacts &facts, const FileContent &content, const QDateTime &now,
                                        const std::function<void(const QString &)> &note)
{
    const FileCategory category = Classifier::judge(facts, content).category;
    const Titled titled = titleFor(facts, content, category, note);
    if (!titled.title)
        return std::nullopt;
    const QString shortened = shorten(*titled.title);
    if (shortened.isEmpty())
        return std::nullopt;

    std::optional<QDateTime> date;
    // Categories dated by creation get no date from their text.
    if (!category.datedByCreation())
        date = TextClues::firstDate(content.text, latestPaperDate(facts, now));
    std::optional<QString> amount;
    if (category.carriesAmount())
        amount = TextClues::totalAmount(content.text);

    FileDescription description(shortened, date, amount, category, category.label(), false);
    description.settled = titled.settled;
    description.theme = titled.theme;
    return description;
}

// Looks at the first ten lines, and the first one that holds a form phrase decides: either it
// gives the title or there is none.
std::optional<QString> formTitle(const QString &text)
{
    QStringList lines = Classifier::lines(text, 10);
    for (QString &line : lines)
        line = trimmedOfSpacesAndTabs(line);

    for (qsizetype at = 0; at < lines.size(); ++at) {
        const QString plainLine = Classifier::plain(lines[at]);
        const QStringList &phrases = Classifier::formPhrases();
        const bool isForm = std::any_of(phrases.begin(), phrases.end(), [&plainLine](const QString &phrase) {
            return Classifier::has(phrase, plainLine);
        });
        if (!isForm)
            continue;
        QString title = lines[at];
        // A one-word line such as "Application" says too little, so the next line joins it when
        // that has one to six words, a letter and no address: "Residence permit" gives
        // "Application Residence permit", while "10115 Berlin" is left out.
        if (spaceWords(title).size() == 1 && at + 1 < lines.size()) {
            const QString &next = lines[at + 1];
            const qsizetype words = spaceWords(next).size();
            const bool lettered = std::any_of(next.begin(), next.end(), [](QChar c) { return c.isLetter(); });
            if (words >= 1 && words <= 6 && lettered && !placeOrAddressPattern().contains(next))
                title = title + u' ' + next;
        }
        // Counted in characters after the joining. A shorter title ends the search; later form
        // lines are not tried.
        if (title.size() < 4)
            return std::nullopt;
        return title;
    }
    return std::nullopt;
}

// A known site goes first and leaves the word in lower case; otherwise the word opens the title
// and gets a capital. A graphic without a site and with the subject "tree" becomes "Image of
// tree".
QString pictureTitle(const QString &subject, FileCategory category, const FileFacts &facts)
{
    QString word = u"image"_s;
    if (category == FileCategory::screenshot)
        word = u"screenshot"_s;
    else if (category == FileCategory::photo)
        word = u"photo"_s;
    else if (category == FileCategory::video)
        word = u"video"_s;
    const std::optional<QString> site = SiteNames::site(facts.origins);
    const QString text = site ? *site + u' ' + word : word.left(1).toUpper() + word.mid(1);
    return text + u" of "_s + subject;
}

// The cut of a long title, positions counted from 0:
// 1. a "from" at 1 or later followed by a "to" at least two words on, at 8 or sooner: cut before the "to";
// 2. otherwise the first break word at 2 or later, at 8 or sooner: cut before it; otherwise after eight words;
// 3. then joining words are dropped from the end while more than two words remain.
QString shorten(const QString &title)
{
    QStringList words = spaceWords(title);
    // Up to seven words need no cut; only runs of spaces shrink to one. A title of exactly eight
    // words still goes through the rules below.
    if (words.size() < 8)
        return words.join(u' ');

    const auto find = [&words](const QString &word, qsizetype from) -> qsizetype {
        for (qsizetype at = from; at < words.size(); ++at)
            if (words[at].compare(word, Qt::CaseInsensitive) == 0)
                return at;
        return -1;
    };
    qsizetype keep = -1;
    // Looking from f + 2 leaves at least one word between the two. "Train ticket from Leeds to
    // York for two adults" has "from" at 2 and "to" at 4, so four words stay: "Train ticket from
    // Leeds". The break word rule alone would cut at "from" and lose the place.
    if (const qsizetype f = find(u"from"_s, 1); f >= 0)
        if (const qsizetype t = find(u"to"_s, f + 2); t >= 0 && t <= 8)
            keep = t;
    if (keep < 0) {
        keep = 8;
        for (qsizetype at = 2; at < words.size(); ++at) {
            // Only the first break word counts, and the search ends there even when it lies beyond
            // 8. "Minutes of the meeting with the garden committee" is cut at 4, before "with".
            if (breakWords().contains(words[at].toLower())) {
                if (at <= 8)
                    keep = at;
                break;
            }
        }
    }
    words = words.mid(0, keep);
    // "Annual report of the garden club and the local school" is first cut to eight words, ending
    // in "and the"; both go, leaving "Annual report of the garden club". Two words always remain,
    // even when they are joining words.
    while (words.size() > 2 && joiningWords().contains(words.last().toLower()))
        words.removeLast();
    return words.join(u' ');
}

} // namespace pellam::BasicNamer
