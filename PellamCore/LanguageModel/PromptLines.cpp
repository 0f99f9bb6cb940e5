// Prompt lines from what was read of a file, and the model's answer held to what the file bears out.
#include "LanguageModel/PromptLines.h"

#include "Foundation/DurationText.h"
#include "Foundation/Regex.h"
#include "Foundation/SiteNames.h"
#include "Foundation/UnicodeText.h"
#include "Reading/Pictures/PictureWords.h"
#include "Records/ContentType.h"
#include "Understanding/Amounts.h"

#include <unicode/uchar.h>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace pellam::ModelJudge {

namespace {

constexpr int mostChapters = 12;
constexpr int mostStyleExamples = 3;
// The transcript may spend at most this much of the shared room, however large the room is, so a
// long recording still leaves some for the subtitles and the text in the file when the room is
// larger than this.
constexpr qsizetype mostTranscript = 2600;
constexpr qsizetype mostSubtitles = 1200;
constexpr qsizetype fewestTextRoom = 100;
constexpr double heardShare = 0.2;
constexpr qsizetype dateLength = 10;
constexpr qint64 latestDateSeconds = 34'560'000; // 400 days
constexpr int mostVagueWords = 4;
// From 0.9 stillness up one frame stands for the whole video, from 0.75 up to 0.9 the first and
// last do, and below 0.75 all the good frames are shown.
constexpr double stillVideo = 0.9;
constexpr double calmVideo = 0.75;
constexpr qsizetype talkativeWords = 60;

bool isMovie(const FileFacts &facts)
{
    return facts.type && facts.type->conforms(ContentType::movie());
}

QString fenced(const QString &label, const QString &content)
{
    return label + u"\n\"\"\"\n"_s + content + u"\n\"\"\""_s;
}

// The first `room` characters of `text`, and what that spends of the room.
QString spend(const QString &text, qsizetype most, qsizetype &left)
{
    // `left` is shared by successive calls, so whatever one block uses is gone for the next. With
    // 3000 left and a `most` of 2600, a text of 5000 characters is cut to 2600 and leaves 400. A
    // text shorter than its limit spends only its own length.
    const QString cut = leadingGraphemes(text, std::max<qsizetype>(std::min(left, most), 0));
    left -= graphemeCount(cut);
    return cut;
}

// Says something only for movies. Without sound readings, silence is claimed only when no speech
// was transcribed either; if there is a transcript, the line is left out so the prompt doesn't
// contradict it.
std::optional<QString> soundLine(const FileFacts &facts, const FileContent &content)
{
    if (!isMovie(facts))
        return std::nullopt;
    if (!content.sounds)
        return content.spoken.isEmpty() ? std::optional(u"It has no sound."_s) : std::nullopt;
    QStringList sounds;
    if (content.sounds->speech >= heardShare)
        sounds.append(u"speech"_s);
    if (content.sounds->music >= heardShare)
        sounds.append(u"music"_s);
    // At most two further sounds are named, after speech and music, and they aren't held to
    // `heardShare` here.
    sounds += content.sounds->others.mid(0, 2);
    if (sounds.isEmpty())
        return u"It has little sound."_s;
    return u"Sounds in it: "_s + sounds.join(u", "_s) + u'.';
}

// Movies get one line for each spoken piece, led by its start time, as in "[1:15] Hello". Other
// files give their speech as plain text. The time marks count towards the room like the words
// themselves.
QString transcript(const FileFacts &facts, const FileContent &content)
{
    if (!isMovie(facts))
        return content.said();
    QStringList pieces;
    for (const SpokenPiece &piece : content.spoken)
        pieces.append(u'[' + clockTime(piece.start) + u"] "_s + piece.text);
    return pieces.join(u'\n');
}

// The numeric characters of a text (digits of any script, fractions and the like), as runs.
QStringList numericRuns(const QString &text)
{
    // The list starts with one empty run, and a non-numeric character opens a new one only when
    // the last holds something. "a12.50b" therefore gives "12", "50" and a trailing empty run, so
    // callers must allow for an empty string at the end.
    QStringList runs(1);
    // Going by whole code points keeps digits outside the basic plane, which take two UTF-16
    // units, in one piece.
    for (const char32_t code : text.toUcs4()) {
        if (u_getIntPropertyValue(UChar32(code), UCHAR_NUMERIC_TYPE) != U_NT_NONE)
            runs.last() += QString::fromUcs4(&code, 1);
        else if (!runs.last().isEmpty())
            runs.append(QString());
    }
    return runs;
}

// White space at both ends, but not line breaks.
QString trimmedSpaces(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c.isSpace() && c != u'\n' && c != u'\r'; };
    while (start < end && blank(text.at(start)))
        ++start;
    while (end > start && blank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

std::optional<QDateTime> acceptedDate(const QString &answer, const QString &source, const QDateTime &now)
{
    const QString date = trimmedSpaces(answer);
    // The length is checked before the year is taken from the first four characters. The source
    // needs to hold just those four in a row, so "2024-03-05" passes this step for a file named
    // "IMG_20240305".
    if (date.size() != dateLength || !source.contains(date.left(4)))
        return std::nullopt;
    // Parsing also turns down days the calendar doesn't have, such as "2023-02-30".
    const QDate day = QDate::fromString(date, u"yyyy-MM-dd"_s);
    if (!day.isValid())
        return std::nullopt;
    const QDateTime start = day.startOfDay();
    const QDateTime earliest(QDate(1990, 1, 1), QTime(0, 0), Qt::UTC);
    // Both ends of the range are themselves accepted. The day starts in local time while
    // `earliest` is in UTC, but QDateTime compares them as moments, so the two zones can be mixed
    // here.
    if (start < earliest || start > now.addSecs(latestDateSeconds))
        return std::nullopt;
    return start;
}

QString withoutLead(const QString &text, const Regex &lead)
{
    const std::optional<Regex::Match> match = lead.firstMatch(text);
    // A match further into the text must not count, because the cut below drops characters from
    // the very start.
    if (!match || match->ranges.first().start != 0)
        return text;
    return text.mid(match->ranges.first().length);
}

// `characters` is a set, not a phrase: with " ." any mix of spaces and full stops goes from both
// ends, in any order.
QString trimmedOf(const QString &text, const QString &characters)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && characters.contains(text.at(start)))
        ++start;
    while (end > start && characters.contains(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

// Peels the answer from the front, then decides whether what is left may stand. "JPEG image of a
// short video of a red kite." loses "JPEG image of ", then its full stop, then "a short video of a
// ", and comes out as "Red kite".
std::optional<QString> acceptedTitle(const QString &answer, const QString &source)
{
    static const Regex format(u"^(JPE?G|PNG|HEIC|HEIF|GIF|TIFF|WebP|MP4|MOV)\\s+(image|photo|picture|file|video)\\s+"
                              u"(of\\s+)?"_s,
                              Regex::caseInsensitive);
    static const Regex showing(u"^(a |an |the )?(short |quick )?(video|clip|footage|recording|film|photo|picture|"
                               u"image)\\s+(of|showing|about)\\s+(a |an |the )?"_s,
                               Regex::caseInsensitive);
    QString title = withoutLead(answer.trimmed(), format);
    // The format words have to go first, since `showing` matches only at the start of the text.
    // Trimming the full stop here also lets an answer like "Untitled." be recognised as an echo
    // below.
    title = withoutLead(trimmedOf(title, u" ."_s), showing);
    // The first character is raised as a whole grapheme, so a letter followed by combining marks
    // isn't split. The rest of the title keeps its case.
    if (!title.isEmpty() && title.at(0).isLower())
        title = leadingGraphemes(title, 1).toUpper() + title.mid(leadingGraphemes(title, 1).size());
    // These tests see the tidied title, so an answer that was nothing but format words is dropped
    // as empty. `echoes()` holds lower-case entries, hence the lowering.
    if (title.isEmpty() || echoes().contains(title.toLower()) || PictureWords::isList(title) ||
        madeUpDigits(title, source))
        return std::nullopt;
    return title;
}

} // namespace

// `isVague` looks up a single lower-cased word made of letters only, so an entry with a capital, a
// space or a hyphen would never match.
const QSet<QString> &vagueWords()
{
    static const QSet<QString> words{
        u"ball"_s,       u"bird"_s,   u"flower"_s,  u"flowers"_s, u"plant"_s,    u"animal"_s, u"dish"_s, u"food"_s,
        u"meal"_s,       u"fruit"_s,  u"vehicle"_s, u"car"_s,     u"building"_s, u"object"_s, u"item"_s, u"toy"_s,
        u"instrument"_s, u"insect"_s, u"fish"_s,    u"tree"_s,    u"drink"_s,    u"snack"_s};
    return words;
}

// Compared with the whole lower-cased title, which is why entries of several words work here and
// why "Photo album" isn't taken for an echo.
const QSet<QString> &echoes()
{
    static const QSet<QString> words{u"unclear"_s, u"unknown"_s,       u"untitled"_s, u"video"_s,
                                     u"photo"_s,   u"image"_s,         u"picture"_s,  u"document"_s,
                                     u"file"_s,    u"list of words"_s, u"words"_s};
    return words;
}

QString clockTime(double seconds)
{
    // NaN, infinity and negative times become 0 before the cast, which would be undefined for
    // values that don't fit. Fractions are dropped, not rounded: 75.9 gives "1:15" and 3725 gives
    // "1:02:05".
    const qint64 whole = std::isfinite(seconds) && seconds > 0 ? qint64(seconds) : 0;
    if (whole < 3600)
        return QString::asprintf("%d:%02d", int(whole / 60), int(whole % 60));
    return QString::asprintf("%d:%02d:%02d", int(whole / 3600), int(whole / 60 % 60), int(whole % 60));
}

QString lines(const FileFacts &facts, const FileContent &content, const QStringList &style, int room,
              const QString &words)
{
    QStringList lines{u"Current file name: "_s + facts.name};
    if (!facts.origins.isEmpty())
        lines.append(u"Came from: "_s + facts.origins.mid(0, 2).join(u", "_s));
    if (const std::optional<QString> site = SiteNames::site(facts.origins))
        lines.append(u"Downloaded from "_s + *site + u'.');
    if (facts.isScreenshot && facts.type && facts.type->conforms(ContentType::image()))
        lines.append(u"This is a screenshot."_s);
    if (content.duration) {
        QString length = u"Length: "_s + durationText(*content.duration);
        // A square picture counts as horizontal, and the orientation is told only together with a
        // duration.
        if (content.pictureSize)
            length += content.pictureSize->width() < content.pictureSize->height() ? u", filmed vertically"_s
                                                                                   : u", filmed horizontally"_s;
        lines.append(length + u'.');
    }
    if (content.documentTitle)
        lines.append(u"Its own title: "_s + *content.documentTitle);
    if (content.pageCount)
        lines.append(u"Pages: "_s + QString::number(*content.pageCount));
    if (content.camera)
        lines.append(u"Made with: "_s + *content.camera);
    if (content.artist)
        lines.append(u"Artist: "_s + *content.artist);
    if (content.note)
        lines.append(u"Its own description: "_s + *content.note);
    if (!content.chapters.isEmpty())
        lines.append(u"Its chapters: "_s + content.chapters.mid(0, mostChapters).join(u"; "_s));
    if (const std::optional<QString> sound = soundLine(facts, content))
        lines.append(*sound);

    // Only the transcript, the subtitles and the text draw on this, and their order here decides
    // who is served first. The labels, the fences and the other lines aren't counted, so the whole
    // prompt comes out longer than `room`. A negative room counts as 0.
    qsizetype left = std::max(room, 0);
    if (!content.spoken.isEmpty())
        lines.append(fenced(u"What is said in it:"_s, spend(transcript(facts, content), mostTranscript, left)));
    if (content.speechUnclear == true)
        lines.append(u"Someone speaks in it, in a language that couldn't be followed."_s);
    if (!content.subtitles.isEmpty())
        lines.append(fenced(u"Its subtitles:"_s, spend(content.subtitles, mostSubtitles, left)));
    // The text comes last and may take all that remains, but it is left out when 100 characters or
    // fewer are left.
    if (!content.text.isEmpty() && left > fewestTextRoom && !words.isEmpty())
        lines.append(fenced(words + u':', spend(content.text, left, left)));
    if (!style.isEmpty())
        lines.append(u"How the owner likes such files named:\n"_s + style.mid(0, mostStyleExamples).join(u'\n'));
    return lines.join(u'\n');
}

Judgement judgement(const QString &summary, const QString &title, const QString &date, const QString &amount,
                    const FileFacts &facts, const FileContent &content, const QDateTime &now)
{
    // Dates, amounts and titles are all held to this same source. The file name is part of it, so
    // a year or number found only there is enough.
    const QString source = content.text + u' ' + content.said() + u' ' + facts.name;
    Judgement judged;
    judged.summary = summary.trimmed();
    judged.date = acceptedDate(date, source, now);
    if (const QString sum = trimmedSpaces(amount); !sum.isEmpty() && TextClues::appears(sum, source))
        judged.amount = sum;
    judged.title = acceptedTitle(title, source);
    return judged;
}

bool madeUpDigits(const QString &answer, const QString &source)
{
    // Joining the runs makes punctuation between digits irrelevant: a source with "1,250.00"
    // becomes "125000", in which both "1250" and the runs "1" and "250" are found.
    const QString digits = numericRuns(source).join(QString());
    const QStringList runs = numericRuns(answer);
    // A single digit is let through without a check, and so is the empty run that `numericRuns`
    // may leave at the end.
    return std::any_of(runs.begin(), runs.end(),
                       [&digits](const QString &run) { return run.size() >= 2 && !digits.contains(run); });
}

// Only the last word decides: "Red ball 2" is vague because digits aren't words and "ball" comes
// last, while "Ball game" isn't. A title without letters, or with more than four words, isn't
// vague.
bool isVague(const QString &title)
{
    QStringList words(1);
    for (const char32_t code : title.toLower().toUcs4()) {
        if (u_isalpha(UChar32(code)))
            words.last() += QString::fromUcs4(&code, 1);
        else if (!words.last().isEmpty())
            words.append(QString());
    }
    words.removeAll(QString());
    if (words.isEmpty() || words.size() > mostVagueWords)
        return false;
    return vagueWords().contains(words.last());
}

QList<double> framesWorthShowing(const FileContent &content)
{
    const QList<double> &frames = content.goodFrames;
    // With fewer than two frames there is nothing to choose, and the index and the first and last
    // below rely on the list not being empty.
    if (frames.size() < 2)
        return frames;
    const qsizetype said = content.said().split(u' ', Qt::SkipEmptyParts).size();
    // Much speech is enough on its own, even in a lively video. With four good frames the third is
    // taken, at index 2.
    if (content.stillness >= stillVideo || said >= talkativeWords)
        return {frames.at(frames.size() / 2)};
    if (content.stillness < calmVideo)
        return frames;
    return {frames.first(), frames.last()};
}

} // namespace pellam::ModelJudge
