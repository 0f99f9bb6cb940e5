// The scoring rules: one proposal judged against what its file should become.
#include "Evaluation/Scoreboard.h"

#include "Foundation/PlainText.h"
#include "Foundation/Regex.h"
#include "Foundation/UnicodeText.h"
#include "Records/ContentType.h"
#include "Records/Theme.h"
#include "Records/VideoKind.h"

#include <QDirIterator>
#include <QFileInfo>

namespace pellam::Scoreboard {

using namespace Qt::Literals::StringLiterals;

namespace {

// Substring test under canonical equivalence.
bool holds(const QString &lowerName, const QString &part)
{
    // Both sides are brought to the same form, so an "é" stored as one character is found in a
    // name that spells it as "e" plus an accent. Case still counts here, which is why holdsAny and
    // avoidedWord lower their words first.
    return canonicalForm(lowerName).contains(canonicalForm(part));
}

// One part found is enough. An empty list gives false, so a label with an empty nameHas counts as
// a mistake.
bool holdsAny(const QString &lowerName, const QStringList &parts)
{
    return std::any_of(parts.begin(), parts.end(),
                       [&](const QString &part) { return holds(lowerName, part.toLower()); });
}

QString folderNameOf(const Proposal &proposal)
{
    return proposal.destinationFolder ? proposal.destinationFolder->fileName() : u"no folder"_s;
}

// "photo" and "graphic" stand in for one another: a photo where a graphic was expected passes,
// while a photo where an invoice was expected gives "is photo, should be invoice". As in the
// checks below, no text means no mistake.
std::optional<QString> categoryMistake(const Proposal &proposal, const QString &expected)
{
    const QString given = proposal.category.rawValue();
    const QStringList standIns{u"photo"_s, u"graphic"_s};
    if (given == expected || (standIns.contains(given) && standIns.contains(expected)))
        return std::nullopt;
    return u"is "_s + given + u", should be "_s + expected;
}

std::optional<QString> videoKindMistake(const Proposal &proposal, const QString &expected)
{
    const std::optional<VideoKind> kind = VideoKind::fromRawValue(expected);
    // An expected value that VideoKind doesn't know leaves nothing to compare with, so it yields
    // no mistake.
    if (!kind)
        return std::nullopt;
    const QString folder = kind->folderName().value_or(u"Video"_s);
    const bool hasFolder = proposal.destinationFolder.has_value();
    const QString there = hasFolder ? proposal.destinationFolder->fileName() : QString();
    if (hasFolder && there == folder)
        return std::nullopt;
    // A camera video may also lie in the folder of any theme; the other kinds must be in their own
    // folder, or in "Video" when they have none.
    if (hasFolder && *kind == VideoKind::camera) {
        const auto &themes = Theme::allCases();
        if (std::any_of(themes.begin(), themes.end(), [&](Theme theme) { return theme.folderName() == there; }))
            return std::nullopt;
    }
    return u"in "_s + folderNameOf(proposal) + u", should be "_s + folder;
}

// Compares folder names, not whole paths. An unknown theme yields no mistake, but a proposal
// without a folder does: "in no folder, should be" and the theme's folder.
std::optional<QString> themeMistake(const Proposal &proposal, const QString &expected)
{
    const std::optional<Theme> theme = Theme::fromRawValue(expected);
    if (!theme || (proposal.destinationFolder && proposal.destinationFolder->fileName() == theme->folderName()))
        return std::nullopt;
    return u"in "_s + folderNameOf(proposal) + u", should be "_s + theme->folderName();
}

std::optional<QString> avoidedWord(const QString &lowerName, const QStringList &words)
{
    for (const QString &word : words) {
        if (holds(lowerName, word.toLower()))
            return u"name says “"_s + word + u"”, which isn't in the file"_s;
    }
    return std::nullopt;
}

// Judges the first date in the name and no later one: with "2024-05-01" in the list, "2024-05-01
// to 2024-06-01" passes, and so does a name without a date. The texts themselves are compared, so
// the list must spell its dates year first, with hyphens.
std::optional<QString> dateMistake(const QString &lowerName, const QStringList &dates)
{
    static const Regex date(u"(19|20)\\d{2}-\\d{2}-\\d{2}"_s);
    const auto match = date.firstMatch(lowerName);
    if (!match)
        return std::nullopt;
    // The match holds positions, so captured() has to be given the very string that was searched.
    const QString written = match->captured(lowerName);
    if (dates.contains(written))
        return std::nullopt;
    return u"date "_s + written + u" isn't printed on it"_s;
}

std::optional<QString> sumMistake(const QString &lowerName, const QStringList &sums)
{
    const auto sum = sumInName(lowerName);
    // The value is written with two decimals before it is looked up: "$1,234.5" is sought as
    // "1234.50", and the list must spell its sums that way. A sum whose value could not be worked
    // out is not held against the name.
    if (!sum || !sum->second || sums.contains(QString::asprintf("%.2f", *sum->second)))
        return std::nullopt;
    return u"sum "_s + sum->first + u" isn't printed on it"_s;
}

// The decimal separator of a number text, when it has one.
std::optional<QChar> decimalSeparator(const QString &number)
{
    const bool points = number.contains(u'.');
    const bool commas = number.contains(u',');
    // When both marks occur, the later one is the decimal mark: "," in "1.234,56" and "." in
    // "1,234.56".
    if (points && commas)
        return number.lastIndexOf(u'.') > number.lastIndexOf(u',') ? u'.' : u',';
    // With one sort of mark, the digits after the last one decide. "12.5" and "12,50" have
    // decimals; "1.234" and "1,234" are taken as grouped thousands and get no separator. A comma
    // needs exactly two digits after it, a point one or two.
    static const Regex pointDecimals(u"\\.\\d{1,2}$"_s);
    static const Regex commaDecimals(u",\\d{2}$"_s);
    if (points && pointDecimals.contains(number))
        return u'.';
    if (commas && commaDecimals.contains(number))
        return u',';
    return std::nullopt;
}

QString digitsOnly(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        if (c.isDigit())
            digits += c;
    }
    return digits;
}

} // namespace

// A check runs when its label is set, so whatever the truth leaves out is not judged. The order of
// the blocks is the order of the mistakes in the answer, and an empty list means that every label
// set was met.
QStringList mistakes(const Proposal &proposal, const Truth &truth)
{
    const QString lowerName = proposal.newName.toLower();
    QList<std::optional<QString>> found;
    if (truth.category)
        found.append(categoryMistake(proposal, *truth.category));
    if (truth.videoKind)
        found.append(videoKindMistake(proposal, *truth.videoKind));
    if (truth.theme)
        found.append(themeMistake(proposal, *truth.theme));
    if (truth.nameHas && !holdsAny(lowerName, *truth.nameHas))
        found.append(u"name doesn't say "_s + truth.nameHas->join(u" or "_s));
    if (truth.nameAlsoHas && !holdsAny(lowerName, *truth.nameAlsoHas))
        found.append(u"name doesn't say which: "_s + truth.nameAlsoHas->join(u" or "_s));
    if (truth.nameAvoids)
        found.append(avoidedWord(lowerName, *truth.nameAvoids));
    if (truth.amount && !holds(lowerName, *truth.amount))
        found.append(u"name doesn't have the total "_s + *truth.amount);
    if (truth.datesInPaper)
        found.append(dateMistake(lowerName, *truth.datesInPaper));
    if (truth.sumsInPaper)
        found.append(sumMistake(lowerName, *truth.sumsInPaper));
    QStringList texts;
    for (const auto &mistake : found) {
        if (mistake)
            texts.append(*mistake);
    }
    return texts;
}

// Finds the first number with a currency mark before or after it and returns the text as written
// together with its value: "R$ 1.234,56" comes back whole, with 1234.56.
std::optional<std::pair<QString, std::optional<double>>> sumInName(const QString &name)
{
    // The lookarounds keep dates from being read as sums: "$2024-05" fails because its digits run
    // into a hyphen, and in "2024-05-01 €" the "01" fails because a hyphen precedes it. They also
    // stop a match from taking just some digits of a longer run.
    static const Regex sum(u"(?:(?:R\\$|[$€£₹¥₩]|\\brs\\.?)\\s?(\\d[\\d.,]*\\d|\\d)(?![\\d-]))|"
                           "(?:(?<![\\d-])(\\d[\\d.,]*\\d|\\d)\\s?(?:€|£|₹|¥|₩|\\bEUR\\b|\\bINR\\b))"_s,
                           Regex::caseInsensitive);
    const auto match = sum.firstMatch(name);
    if (!match)
        return std::nullopt;
    // The number is in group 1 when the mark comes first and in group 2 when it follows; the group
    // that took no part has a negative start.
    const QString number = match->ranges.value(1).start >= 0 ? match->captured(name, 1) : match->captured(name, 2);
    QString plainNumber;
    if (const std::optional<QChar> separator = decimalSeparator(number)) {
        const qsizetype at = number.lastIndexOf(*separator);
        plainNumber = digitsOnly(number.left(at)) + u'.' + digitsOnly(number.mid(at + 1));
    } else {
        plainNumber = digitsOnly(number);
    }
    bool ok = false;
    const double value = plainNumber.toDouble(&ok);
    return std::pair{match->captured(name), ok ? std::optional(value) : std::nullopt};
}

bool isPicture(const Proposal &proposal)
{
    const QString extension = proposal.original().pathExtension();
    if (extension.isEmpty())
        return false;
    const ContentType type = ContentType::forExtension(extension);
    return type != ContentType::data() && type.conforms(ContentType::image());
}

// True when a picture's new name says no more than the first text read from it, leaving aside a
// date, a number after that date and the word "screenshot".
bool namedByHeading(const Proposal &proposal)
{
    if (!isPicture(proposal))
        return false;
    const auto heading = std::find_if(proposal.why.begin(), proposal.why.end(),
                                      [](const Reason &reason) { return reason.kind == Reason::Kind::read; });
    if (heading == proposal.why.end())
        return false;
    // "Team lunch 2024-05-01 2" becomes "Team lunch": the date goes together with the number
    // behind it.
    static const Regex trailingDate(u"\\s*\\d{4}-\\d{2}-\\d{2}(\\s+\\d+)?$"_s);
    const QString extension = FileUrl::fromPath(u"/"_s + proposal.newName).pathExtension();
    const QString base = extension.isEmpty() ? proposal.newName : proposal.newName.chopped(extension.size() + 1);
    const QString name = Classifier::plain(trailingDate.replacing(base, QString()));
    const QString read = Classifier::plain(heading->text);
    // Without this test a name that is nothing but a date would be left empty and equal an empty
    // heading.
    if (read.trimmed().isEmpty())
        return false;
    // The literals have a space on one side only, so `read` must bring the space that parts it
    // from "screenshot"; they depend on how Classifier::plain pads its text.
    return name == read || name == read + u"screenshot "_s || name == u" screenshot"_s + read;
}

QList<FileUrl> allFiles(const FileUrl &folder)
{
    QList<FileUrl> files;
    QDirIterator walk(folder.path(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QFileInfo entry = walk.nextFileInfo();
        // isFile() looks through a link at its target, so links are ruled out separately. Hidden
        // files are not listed, and the order is the file system's, not sorted.
        if (entry.isFile() && !entry.isSymLink())
            files.append(FileUrl::fromPath(entry.filePath()));
    }
    return files;
}

} // namespace pellam::Scoreboard
