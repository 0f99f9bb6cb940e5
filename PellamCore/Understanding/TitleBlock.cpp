// Title-block completion: a title checked against the first lines of a deck, sheet or paper and completed from them.
#include "Understanding/TitleBlock.h"

#include "Foundation/PlainText.h"
#include "Foundation/UnicodeText.h"
#include "Understanding/Characters.h"
#include "Understanding/Formats.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam::TitleBlock {
namespace {

using WordSet = QSet<QString>;

// The first lines of the text and what they say, as the completion rules read them.
struct Block
{
    QString first;  // L1: the first line without "Introducing" or "Welcome to"
    QString second; // L2: the second line, "Minutes" for a whole "Minutes of the meeting"
    std::optional<QString> third;
    WordSet firstWords;        // W1
    WordSet secondWords;       // W2: of L2 and of the second line as printed
    QStringList subtitleWords; // SW: the words of L2, in order
    WordSet all;               // W1, W2 and the third line's words
};

// The text of the period pattern.
QString periodSource()
{
    const QStringList months{u"january"_s, u"february"_s, u"march"_s,     u"april"_s,   u"may"_s,      u"june"_s,
                             u"july"_s,    u"august"_s,   u"september"_s, u"october"_s, u"november"_s, u"december"_s,
                             u"jan"_s,     u"feb"_s,      u"mar"_s,       u"apr"_s,     u"jun"_s,      u"jul"_s,
                             u"aug"_s,     u"sep"_s,      u"sept"_s,      u"oct"_s,     u"nov"_s,      u"dec"_s};
    return u"(?<!\\d\\s)(?<!\\d)\\b(?:(?:"_s + months.join(u'|') +
           u")\\.?\\s+(?:19|20)\\d{2}|fy\\s?\\d{2}(?:[-/]\\d{2})?|q[1-4]\\s+(?:19|20)\\d{2}|"
           u"(?:19|20)\\d{2}[-/]\\d{2}(?![-/.]\\d))\\b"_s;
}

// The title and the block, with what the file is.
struct Reading
{
    const QString &title;
    const Block &block;
    const WordSet &kinds;
    bool paperLike = false;
    bool formatFile = false;
    QStringList found; // the title's words that are in the block, in order
};

bool isPaperLike(const FileFacts &facts, const FileContent &content, FileCategory category, const QString &ext)
{
    if (category != FileCategory::studyMaterial && category != FileCategory::document)
        return false;
    if (papers().contains(ext))
        return true;
    return facts.type && facts.type->conforms(ContentType::image()) &&
           (content.paper.value_or(false) || content.scanned);
}

WordSet wordSet(const QString &text)
{
    const QStringList list = words(text);
    return WordSet(list.cbegin(), list.cend());
}

bool anyIn(const QStringList &list, const WordSet &set)
{
    return std::any_of(list.cbegin(), list.cend(), [&set](const QString &word) { return set.contains(word); });
}

bool allIn(const QStringList &list, const WordSet &set)
{
    return std::all_of(list.cbegin(), list.cend(), [&set](const QString &word) { return set.contains(word); });
}

QStringList blockLines(const QString &text)
{
    QStringList lines;
    for (const QString &line : Classifier::lines(text)) {
        const QString trimmed = Characters::trimmedOfWhitespace(line);
        if (!trimmed.isEmpty())
            lines.append(trimmed);
        if (lines.size() == 3)
            break;
    }
    return lines;
}

QString firstLine(const QString &line)
{
    static const Regex opening(u"^(?:introducing|welcome to)\\s*:?\\s+"_s, Regex::caseInsensitive);
    return Characters::trimmed(opening.replacing(line, QString()), [](QStringView c) {
        return c == u"!" || c == u"." || c == u"," || Characters::isWhitespace(c);
    });
}

QString secondLine(const QString &line)
{
    static const Regex minutes(u"(?i)^minutes of (?:the )?meeting$"_s);
    return minutes.contains(line) ? u"Minutes"_s : line;
}

Block readBlock(const QStringList &lines)
{
    Block block;
    block.first = firstLine(lines[0]);
    block.second = secondLine(lines[1]);
    if (lines.size() > 2)
        block.third = lines[2];
    block.firstWords = wordSet(block.first);
    block.secondWords = wordSet(block.second) + wordSet(lines[1]);
    block.subtitleWords = words(block.second);
    block.all = block.firstWords + block.secondWords + (block.third ? wordSet(*block.third) : WordSet());
    return block;
}

// A list, a quote or a table row opens the second line: no subtitle.
bool opensList(const QString &line)
{
    static const QStringList marks{u"#"_s, u"-"_s, u"*"_s, u"•"_s, u"["_s, u"|"_s, u">"_s};
    return std::any_of(marks.cbegin(), marks.cend(), [&line](const QString &mark) { return line.startsWith(mark); });
}

// A deck's first line and the subtitle of its second when the title has no word of the block but the second line
// names a kind.
std::optional<QString> slidesTitle(const QString &ext, const QStringList &titleWords, const Block &b,
                                   const WordSet &kinds)
{
    const QStringList &sw = b.subtitleWords;
    if (!Formats::presentations().contains(ext) || anyIn(titleWords, b.all) || sw.isEmpty() || sw.size() > 7 ||
        !anyIn(sw, kinds))
        return std::nullopt;
    return b.first + u' ' + subtitle(b.second);
}

// The title's words that are in the block, in order; nothing when a word outside the block is found elsewhere in
// the text: such a title is grounded in the text and stays.
std::optional<QStringList> foundInBlock(const QStringList &titleWords, const Block &b, const QString &text)
{
    const QString plainText = Classifier::plain(text);
    QStringList found;
    for (const QString &word : titleWords) {
        if (b.all.contains(word))
            found.append(word);
        else if (Classifier::has(word, plainText))
            return std::nullopt;
    }
    return found;
}

// ‘Syllabus: Data Science’ as ‘Data Science syllabus’, when the title does not name that kind yet.
std::optional<QString> labelTitle(const Reading &r)
{
    const QString &line = r.block.second;
    const qsizetype colon = line.indexOf(u':');
    if (!r.paperLike || colon < 0)
        return std::nullopt;
    const QStringList head = words(line.first(colon));
    const QString tail = Characters::trimmedOfWhitespace(line.sliced(colon + 1));
    const qsizetype tailWords = Characters::words(tail).size();
    if (head.isEmpty() || head.size() > 3 || !r.kinds.contains(head.last()) || tailWords < 1 || tailWords > 6 ||
        r.found.contains(head.last()))
        return std::nullopt;
    return tail + u' ' + head.last();
}

// Whether the second line may follow the first in a title: any line of a deck or sheet, a short kind line of a paper.
bool secondMayServe(const Reading &r)
{
    if (r.formatFile)
        return true;
    const QStringList &sw = r.block.subtitleWords;
    return r.paperLike && !sw.isEmpty() && sw.size() <= 3 && r.kinds.contains(sw.last()) &&
           !Characters::hasNumeric(r.block.second);
}

// The second line as a subtitle, after the title's part of the block or in place of a title taken from it.
std::optional<QString> subtitledTitle(const Reading &r)
{
    const Block &b = r.block;
    const QString &base = allIn(r.found, b.firstWords) ? b.first : r.title;
    const QStringList &sw = b.subtitleWords;
    QStringList kindWords = sw;
    kindWords.removeIf([&r](const QString &word) { return !r.kinds.contains(word); });
    if (sw.isEmpty() || sw.size() > 7 || kindWords.isEmpty() || !secondMayServe(r))
        return std::nullopt;
    const WordSet found(r.found.cbegin(), r.found.cend());
    if (!anyIn(kindWords, found) && !allIn(sw, b.firstWords)) {
        static const Regex colon(u"\\s*:\\s*"_s);
        if (sw.size() > 3 && b.second.contains(u':'))
            return colon.replacing(b.second, u" - "_s);
        return base + u' ' + subtitle(b.second);
    }
    if (!b.secondWords.isEmpty() && allIn(r.found, b.secondWords) && !anyIn(r.found, b.firstWords))
        return b.first + u' ' + subtitle(b.second);
    return std::nullopt;
}

// For decks and sheets: the first line when it has a period the title lacks, or a kind line followed by the
// organisation (and the period) of the lines below.
std::optional<QString> periodOrOrganisation(const Reading &r)
{
    const Block &b = r.block;
    if (!allIn(r.found, b.firstWords))
        return std::nullopt;
    if (periodPattern().contains(b.first) && !periodPattern().contains(r.title))
        return b.first;
    const QStringList &sw = b.subtitleWords;
    if (sw.size() < 2 || sw.size() > 5 || !organisations().contains(sw.last()) ||
        std::none_of(b.firstWords.cbegin(), b.firstWords.cend(),
                     [&r](const QString &w) { return r.kinds.contains(w); }))
        return std::nullopt;
    static const Regex wholePeriod(u'^' + periodSource() + u'$', Regex::caseInsensitive);
    QString joined = b.first + u' ' + b.second;
    if (b.third && wholePeriod.contains(*b.third))
        joined += u' ' + *b.third;
    return joined;
}

} // namespace

const QSet<QString> &formats()
{
    static const QSet<QString> extensions{u"pptx"_s, u"ppt"_s,     u"key"_s, u"odp"_s, u"xlsx"_s,
                                          u"xls"_s,  u"numbers"_s, u"ods"_s, u"csv"_s, u"tsv"_s};
    return extensions;
}

const QSet<QString> &papers()
{
    static const QSet<QString> extensions{u"pdf"_s, u"docx"_s, u"doc"_s, u"pages"_s, u"odt"_s, u"rtf"_s};
    return extensions;
}

const QSet<QString> &kinds()
{
    static const QSet<QString> words{
        u"pitch"_s,         u"deck"_s,     u"review"_s,    u"launch"_s,      u"plan"_s,       u"report"_s,
        u"proposal"_s,      u"update"_s,   u"roadmap"_s,   u"strategy"_s,    u"overview"_s,   u"results"_s,
        u"timetable"_s,     u"schedule"_s, u"list"_s,      u"register"_s,    u"budget"_s,     u"tracker"_s,
        u"examination"_s,   u"exam"_s,     u"quiz"_s,      u"payroll"_s,     u"inventory"_s,  u"agenda"_s,
        u"minutes"_s,       u"summary"_s,  u"forecast"_s,  u"kickoff"_s,     u"onboarding"_s, u"workshop"_s,
        u"retrospective"_s, u"recap"_s,    u"statement"_s, u"quotation"_s,   u"catalogue"_s,  u"catalog"_s,
        u"itinerary"_s,     u"planner"_s,  u"seed"_s,      u"fundraising"_s, u"wedding"_s,    u"birthday"_s,
        u"anniversary"_s,   u"project"_s,  u"syllabus"_s};
    return words;
}

const QSet<QString> &paperKinds()
{
    static const QSet<QString> words{u"manual"_s,     u"menu"_s,       u"guide"_s,    u"brochure"_s, u"handbook"_s,
                                     u"newsletter"_s, u"prospectus"_s, u"warranty"_s, u"card"_s,     u"syllabus"_s};
    return words;
}

const QSet<QString> &organisations()
{
    static const QSet<QString> words{u"college"_s,     u"school"_s,     u"university"_s, u"academy"_s, u"institute"_s,
                                     u"ltd"_s,         u"limited"_s,    u"inc"_s,        u"llc"_s,     u"llp"_s,
                                     u"bank"_s,        u"hospital"_s,   u"clinic"_s,     u"society"_s, u"club"_s,
                                     u"association"_s, u"foundation"_s, u"trust"_s,      u"council"_s};
    return words;
}

const Regex &periodPattern()
{
    static const Regex pattern(periodSource(), Regex::caseInsensitive);
    return pattern;
}

QString completed(const QString &title, const FileFacts &facts, const FileContent &content, FileCategory category)
{
    const QString ext = Classifier::lowered(facts.fileExtension);
    const bool paperLike = isPaperLike(facts, content, category, ext);
    const bool formatFile = formats().contains(ext);
    if (!paperLike && !formatFile)
        return title;
    const QStringList lines = blockLines(content.text);
    if (lines.size() < 2)
        return title;
    const Block block = readBlock(lines);
    const QStringList titleWords = words(title);
    if (opensList(block.second) || titleWords.isEmpty() || block.firstWords.isEmpty() || block.firstWords.size() > 6)
        return title;
    const WordSet kindSet = paperLike ? kinds() + paperKinds() : kinds();
    if (auto slides = slidesTitle(ext, titleWords, block, kindSet))
        return *slides;
    std::optional<QStringList> found = foundInBlock(titleWords, block, content.text);
    if (!found || found->isEmpty())
        return title;
    const Reading reading{.title = title,
                          .block = block,
                          .kinds = kindSet,
                          .paperLike = paperLike,
                          .formatFile = formatFile,
                          .found = std::move(*found)};
    if (auto labelled = labelTitle(reading))
        return *labelled;
    if (auto subtitled = subtitledTitle(reading))
        return *subtitled;
    if (paperLike)
        return title;
    return periodOrOrganisation(reading).value_or(title);
}

QString subtitle(const QString &line)
{
    static const Regex author(u"\\s+by\\s.*$|,.*$"_s, Regex::caseInsensitive);
    static const Regex owner(u"^(?:our|your|my)\\s+"_s, Regex::caseInsensitive);
    static const Regex year(u"\\s+(?:19|20)\\d{2}$"_s);
    const qsizetype dot = line.indexOf(u" · "_s);
    QString s = dot < 0 ? line : line.first(dot);
    s = year.replacing(owner.replacing(author.replacing(s, QString()), QString()), QString());
    if (Characters::letterCount(s) > 3 && s == Characters::uppercased(s) && !Characters::hasNumeric(s))
        return Classifier::lowered(s);
    const QStringList characters = graphemes(s);
    if (characters.size() < 2 || !Characters::isUppercase(characters[0]) || !Characters::isLetter(characters[1]))
        return s;
    const auto runEnd = std::find_if_not(characters.cbegin() + 1, characters.cend(), Characters::isLetter);
    if (!std::all_of(characters.cbegin() + 1, runEnd, Characters::isLowercase))
        return s;
    return Classifier::lowered(characters[0]) + s.sliced(characters[0].size());
}

QStringList words(const QString &text)
{
    return Classifier::plain(text).split(u' ', Qt::SkipEmptyParts);
}

} // namespace pellam::TitleBlock
