// One rule per picture kind for which one the picture shows, and shouted text in sentence case.
#include "Reading/Pictures/PictureWhich.h"

#include "Foundation/PlainText.h"
#include "Reading/Pictures/PictureTitleWords.h"

#include <QRegularExpression>

#include <unicode/uchar.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace pellam::PictureTitle {
namespace {

using Found = std::optional<QString>;

// The text a rule reads: the whole text, its lines and the lines that are not screen furniture.
struct Shown
{
    QString text;
    QStringList lines;
    // Positions here differ from those in `lines` as soon as one line is dropped, so an index
    // found in one list must not be used in the other.
    QStringList screen;
};

Regex caseless(const QString &pattern)
{
    // Builds a new pattern at each call, so callers keep the result in a static.
    return Regex(pattern, Regex::caseInsensitive);
}

// The text itself when it has 1 to 6 words and a letter.
Found shortened(const QString &text)
{
    const qsizetype count = words(text).size();
    if (count < 1 || count > 6 || !hasLetter(text))
        return std::nullopt;
    return text;
}

// The index of the first line that passes `test`, or -1.
qsizetype firstIndex(const QStringList &lines, const std::function<bool(const QString &)> &test)
{
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (test(lines[i]))
            return i;
    return -1;
}

// The first line that passes decides alone: when it has more than six words or no letter the
// result is none, and later lines are not tried.
Found firstShort(const QStringList &lines, const std::function<bool(const QString &)> &test)
{
    const qsizetype at = firstIndex(lines, test);
    return at < 0 ? std::nullopt : shortened(lines[at]);
}

// The first code point of the text, empty for an empty text.
QString firstCharacter(const QString &text)
{
    // A high surrogate with a unit after it takes two units, so that the pair is not split; a lone
    // one at the end takes one.
    return text.first(text.isEmpty() ? 0 : text.front().isHighSurrogate() && text.size() > 1 ? 2 : 1);
}

// Lets through "Mac & Cheese" or "Baker's", while a digit, comma or colon fails the text. Empty
// text passes, so the caller has to rule it out itself.
bool lettersOrNameMarks(const QString &text)
{
    const QList<uint> points = text.toUcs4();
    return std::all_of(points.cbegin(), points.cend(), [](uint c) {
        return c == u' ' || c == u'&' || c == u'\'' || c == 0x2019 || c == u'-' ||
               (U_GET_GC_MASK(UChar32(c)) & (U_GC_L_MASK | U_GC_M_MASK));
    });
}

// A name that the picture breaks over two lines, joined again: the screen line after the name's own line when it
// reads as the name's second half (a few capitalised words, no digits, no heading word).
Found whole(const Found &name, const QStringList &screen)
{
    static const Regex bareHeading(
        u"(?i)^(by|ingredients|method|directions|serves|menu|rsvp|a novel|presents|with|and|or)\\b"_s);
    if (!name)
        return name;
    // The name must equal a full screen line to have a next line; when the same line occurs twice,
    // the first one's neighbour is looked at.
    const qsizetype at = screen.indexOf(*name);
    if (at < 0 || at + 1 >= screen.size())
        return name;
    const QString &next = screen[at + 1];
    const qsizetype nextWords = words(next).size();
    // "Summer" followed by "Garden Party" joins to three words. The total stays within six, the
    // limit of `shortened`, and both lines must be shouted or neither. The test for no words comes
    // first, so the look at the first code point never meets an empty line. A script without
    // capitals is never joined.
    if (nextWords == 0 || nextWords > 3 || hasDigit(next) || nextWords + words(*name).size() > 6 ||
        !lettersOrNameMarks(next) || isShouted(next) != isShouted(*name) ||
        !u_isUUppercase(UChar32(next.toUcs4().first())) || bareHeading.contains(next))
        return name;
    return *name + u' ' + next;
}

Found weather(const Shown &shown)
{
    static const Regex temperature(u"^-?\\d{1,3}\\s?°[CF]?$"_s);
    // Searches all lines, because a bare temperature has fewer than two letters and is missing
    // from the screen lines.
    const qsizetype at = firstIndex(shown.lines, [](const QString &line) { return temperature.contains(line); });
    // Walks up from the temperature to the nearest line that is neither furniture nor has a digit:
    // for "9:41", "Lisbon", "21°" it starts at "Lisbon" and returns it. Without a temperature `at`
    // is -1 and the loop does not run.
    for (qsizetype i = at - 1; i >= 0; --i) {
        const QString &line = shown.lines[i];
        if (!isScreenFurniture(line) && !hasDigit(line))
            return shortened(line);
    }
    return std::nullopt;
}

Found route(const Shown &shown)
{
    static const Regex destination(u"(?i)\\bto\\s+([^•\\n]{3,40}?)\\s*(?:•|\\n|$)"_s);
    static const Regex heading(u"(?i)^(directions|route)$"_s);
    static const Regex travel(u"(?i)\\b\\d+\\s?(min|km|mi|h)\\b"_s);
    // "Home to City Museum • 12 min" gives "City Museum": the bullet or the line's end closes the
    // destination. A match is final, so when its text is too long for a title the heading below is
    // not tried.
    if (const auto match = destination.firstMatch(shown.text))
        return shortened(trimmed(match->captured(shown.text, 1)));
    const QStringList &screen = shown.screen;
    const qsizetype at = firstIndex(screen, [](const QString &line) { return heading.contains(line); });
    // The fallback reads the heading, the start and the destination as three screen lines in a
    // row, so two lines must follow the heading: "Directions", "Home", "City Museum" gives the
    // last.
    if (at < 0 || at + 2 >= screen.size())
        return std::nullopt;
    if (hasDigit(screen[at + 1]) && !hasLetter(screen[at + 1]))
        return std::nullopt;
    // A travel time such as "12 min" in the third place means the destination is not there, so
    // there is no name.
    if (travel.contains(screen[at + 2]))
        return std::nullopt;
    return shortened(screen[at + 2]);
}

Found order(const Shown &shown)
{
    static const Regex shop(u"^(.{2,40}?)\\s[—–-]\\s.*(?i:order)"_s);
    static const Regex delivery = caseless(
        u"out for delivery|arriving|delivered|shipped|ordered|\\border\\b|qty|track|expected|on the way|#\\d"_s);
    // Reads the unfiltered lines, since a window title like "Bookshop — Order 12 — Safari" is
    // screen furniture but still names the shop. The lazy group ends at the first spaced dash,
    // giving "Bookshop". This result is bound by the pattern's 2 to 40 characters, not by the
    // six-word limit.
    for (const QString &line : shown.lines)
        if (const auto match = shop.firstMatch(line))
            return match->captured(line, 1);
    // Without such a title, the first screen line free of delivery words is taken for the shop.
    return firstShort(shown.screen, [](const QString &line) { return !delivery.contains(line); });
}

Found invitation(const Shown &shown)
{
    static const Regex invited = caseless(u"you are invited|you're invited|invited|join us|please join|save the date|"
                                          u"together with|celebrate|rsvp|presents"_s);
    // For "Save the date", "Summer", "Garden Party" the first line is skipped, "Summer" is found
    // and `whole` adds the next line: "Summer Garden Party".
    return whole(firstShort(shown.screen, [](const QString &line) { return !invited.contains(line); }), shown.screen);
}

Found recipe(const Shown &shown)
{
    static const Regex ingredients(u"(?i)^ingredients\\b"_s);
    const qsizetype at = firstIndex(shown.screen, [](const QString &line) { return ingredients.contains(line); });
    // The name has to stand above the ingredients heading, so a heading in the first place leaves
    // nothing to take, like no heading at all.
    if (at <= 0)
        return std::nullopt;
    // The search stops before the heading and skips lines with digits such as "Serves 4". `whole`
    // gets the full list, and its own heading pattern keeps it from joining "Ingredients" to the
    // name.
    return whole(firstShort(shown.screen.mid(0, at), [](const QString &line) { return !hasDigit(line); }),
                 shown.screen);
}

Found article(const Shown &shown)
{
    static const Regex readingTime(u"(?i)\\bmin read\\b"_s);
    static const Regex byline(u"(?i)^by\\s"_s);
    const QStringList &screen = shown.screen;
    const qsizetype at = firstIndex(screen, [](const QString &line) { return readingTime.contains(line); });
    if (at < 0)
        return std::nullopt;
    // A reading time within a byline ("By Staff • 5 min read") has the headline above it; a
    // reading time on a line of its own has it below.
    if (at > 0 && byline.contains(screen[at])) {
        QStringList above;
        // Takes up to two lines above the byline. With the byline at index 1 the count is 1, as a
        // count of 2 would take in the byline itself.
        for (const QString &line : screen.mid(qMax<qsizetype>(0, at - 2), at == 1 ? 1 : 2))
            if (!(isShouted(line) && words(line).size() <= 3)) // a section label
                above.append(line);
        if (above.size() == 2 && words(above[0]).size() + words(above[1]).size() > 12)
            above.removeFirst();
        if (above.isEmpty())
            return std::nullopt;
        // "How Cities" and "Stay Cool in Summer" make six words and are joined. With more than six
        // the join gives none, and the line nearest the byline is tried alone.
        if (const Found joined = shortened(above.join(u' ')))
            return joined;
        return shortened(above.last());
    }
    return at + 1 < screen.size() ? whole(shortened(screen[at + 1]), screen) : std::nullopt;
}

Found email(const Shown &shown)
{
    static const Regex sender(u"(?i)^from:?\\s"_s);
    const qsizetype at = firstIndex(shown.screen, [](const QString &line) { return sender.contains(line); });
    // The subject is the line just above the sender. `at` of 0 means nothing stands above it, and
    // -1 means no sender line; both give none.
    return at > 0 ? shortened(shown.screen[at - 1]) : std::nullopt;
}

Found balance(const Shown &shown)
{
    static const Regex account(u"(?i)balance|account|savings"_s);
    // For "City Bank", "Current balance", "$1,204.50" the result is "City Bank". A line naming the
    // account type is passed over even if it comes first.
    return firstShort(shown.screen, [](const QString &line) { return !hasDigit(line) && !account.contains(line); });
}

Found otp(const Shown &shown)
{
    // Takes a signature at the end of the message: "Your code is 123456 - City Bank" gives "City
    // Bank". The name must start with a capital from A to Z and contain no line break.
    static const Regex signature(u"[—–-]\\s*([A-Z][\\w&.' -]{2,40}?)\\s*$"_s);
    const auto match = signature.firstMatch(shown.text);
    return match ? shortened(match->captured(shown.text, 1)) : std::nullopt;
}

Found song(const Shown &shown)
{
    static const Regex clock(u"\\d{1,2}:\\d{2}"_s);
    // "Now Playing" and bare times are already gone from the screen lines; this test passes over
    // lines that mix a time with words.
    return firstShort(shown.screen, [](const QString &line) { return !clock.contains(line); });
}

Found nutrition(const Shown &shown)
{
    static const Regex heading(u"(?i)\\bnutrition(al)? (facts|information)\\b"_s);
    const qsizetype at = firstIndex(shown.screen, [](const QString &line) { return heading.contains(line); });
    if (at < 0)
        return std::nullopt;
    // Looks only below the heading, where "Serving size 30 g" is skipped for its digit. A heading
    // on the last line leaves an empty list and so none.
    return firstShort(shown.screen.mid(at + 1), [](const QString &line) { return !hasDigit(line); });
}

// Strips both ends only, so the apostrophe in "Baker's" stays, while "closed," becomes "closed"
// and can match a stop word.
QString withoutPunctuation(const QString &text)
{
    const auto isPunctuation = [](QChar c) { return c.isPunct(); };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isPunctuation(text[start]))
        ++start;
    while (end > start && isPunctuation(text[end - 1]))
        --end;
    return text.sliced(start, end - start);
}

Found notice(const Shown &shown)
{
    static const QSet<QString> stops{
        u"will"_s,  u"is"_s,    u"are"_s, u"was"_s,  u"were"_s,   u"at"_s,     u"on"_s,       u"from"_s,
        u"for"_s,   u"to"_s,    u"has"_s, u"have"_s, u"starts"_s, u"begins"_s, u"closed"_s,   u"off"_s,
        u"shall"_s, u"would"_s, u"in"_s,  u"by"_s,   u"this"_s,   u"today"_s,  u"tomorrow"_s, u"due"_s,
    };
    const QStringList &screen = shown.screen;
    const qsizetype at =
        firstIndex(screen, [](const QString &line) { return noticeHeads().contains(Classifier::lowered(line)); });
    if (at < 0 || at + 1 >= screen.size())
        return std::nullopt;
    QStringList leading;
    // Collects the subject of the notice up to the first stop word: "Main Street Pool will be
    // closed today" stops at "will" and gives "Main Street Pool". Words keep their punctuation
    // here, and the finished phrase loses it at both ends.
    for (const QString &word : words(screen[at + 1])) {
        if (stops.contains(withoutPunctuation(Classifier::lowered(word))))
            break;
        leading.append(word);
    }
    // A line that opens with a stop word leaves nothing, and more than four words before one is no
    // longer a name; both give none.
    if (leading.isEmpty() || leading.size() > 4)
        return std::nullopt;
    return withoutPunctuation(leading.join(u' '));
}

Found terminal(const Shown &shown)
{
    for (const QString &line : shown.lines) {
        const auto match = promptPattern().firstMatch(line);
        if (!match)
            continue;
        QStringList command;
        for (const QString &word : words(match->captured(line, 1))) {
            // The command ends at its first option or after four words: "git commit -m fix" gives
            // "git commit".
            if (word.startsWith(u'-') || command.size() == 4)
                break;
            command.append(word);
        }
        const QString joined = command.join(u' ');
        // The first prompt decides: when its command has no letter the result is none, and later
        // prompts are not read.
        return hasLetter(joined) ? Found(joined) : std::nullopt;
    }
    return std::nullopt;
}

Found code(const Shown &shown)
{
    static const Regex fileName(u"^([\\w.-]+\\.[A-Za-z]{1,5})\\s"_s);
    // The window title is expected in the first two lines, so one line such as a clock may stand
    // above it. File names further down in the code are not taken.
    for (const QString &line : shown.lines.mid(0, 2)) {
        // This test limits the name to known source extensions; `fileName` alone would accept any
        // ending of one to five letters.
        if (!codeTitlePattern().contains(line))
            continue;
        const auto match = fileName.firstMatch(line);
        return match ? Found(match->captured(line, 1)) : std::nullopt;
    }
    return std::nullopt;
}

Found quote(const Shown &shown)
{
    static const Regex attribution(u"^[—–-]\\s*\\p{L}"_s);
    static const Regex lead(u"^[—–-]\\s*(?:after\\s+)?"_s, Regex::caseInsensitive);
    // A dash must be followed by a letter, so a list line like "- 5 eggs" is not taken for an
    // attribution.
    const qsizetype at = firstIndex(shown.screen, [](const QString &line) { return attribution.contains(line); });
    // Removes the dash and a following "after": "— After a folk tale" gives "a folk tale".
    return at < 0 ? std::nullopt : shortened(lead.replacing(shown.screen[at], QString()));
}

Found bookCover(const Shown &shown)
{
    const qsizetype at =
        firstIndex(shown.screen, [](const QString &line) { return bookLines().contains(Classifier::lowered(line)); });
    if (at <= 0)
        return std::nullopt;
    // Joins every screen line above the genre line, so a title broken over lines comes out whole:
    // "The Glass", "Harbour", "A Novel" gives "The Glass Harbour". More than six words in all give
    // none.
    const QString joined = shown.screen.mid(0, at).join(u' ');
    const qsizetype count = words(joined).size();
    return count >= 1 && count <= 6 ? Found(joined) : std::nullopt;
}

Found wireframe(const Shown &shown)
{
    // A line is passed over only when all of it is a box name: "Header" is skipped, "Checkout
    // Header" is kept.
    return firstShort(shown.screen,
                      [](const QString &line) { return !placeholders().contains(Classifier::lowered(line)); });
}

Found firstScreenLine(const Shown &shown)
{
    // Only the first line counts; when it is longer than six words, the next one is not tried.
    return shown.screen.isEmpty() ? std::nullopt : shortened(shown.screen.first());
}

Found meme(const Shown &shown)
{
    // Unlike the rules that refuse long text, this one cuts to seven words across all screen
    // lines. "WHEN THE TV" and "STOPS WORKING" give "When the TV stops working".
    return readable(words(shown.screen.join(u' ')).mid(0, 7).join(u' '));
}

Found alert(const Shown &shown)
{
    // The first line ending in a full stop is taken as the alert's message and the line above it
    // as its heading: "Storage Almost Full" over "Free up space in Settings." gives the former.
    const qsizetype at = firstIndex(shown.screen, [](const QString &line) { return line.endsWith(u'.'); });
    return at > 0 ? shortened(shown.screen[at - 1]) : std::nullopt;
}

Found videoCall(const Shown &shown)
{
    static const Regex leave(u"(?i)•\\s*leave$"_s);
    static const Regex leavePart(u"(?i)\\s*•\\s*leave$"_s);
    const qsizetype at = firstIndex(shown.lines, [](const QString &line) { return leave.contains(line); });
    // "Team Standup • Leave" gives "Team Standup". A line of only "• Leave" is left empty, which
    // `shortened` turns into none.
    return at < 0 ? std::nullopt : shortened(leavePart.replacing(shown.lines[at], QString()));
}

} // namespace

std::optional<QString> which(const QString &kind, const FileContent &content)
{
    using Rule = Found (*)(const Shown &);
    // Each entry is a plain function pointer, so a rule cannot hold state; the lambda for "steps"
    // converts because it captures nothing, and it answers without reading the text. A new kind
    // needs an entry here to get a specific part.
    static const QHash<QString, Rule> rules{
        {u"weather"_s, weather},
        {u"map"_s, route},
        {u"order"_s, order},
        {u"invitation"_s, invitation},
        {u"recipe"_s, recipe},
        {u"article"_s, article},
        {u"email"_s, email},
        {u"balance"_s, balance},
        {u"otp"_s, otp},
        {u"steps"_s, [](const Shown &) -> Found { return u"Daily"_s; }},
        {u"song"_s, song},
        {u"nutrition label"_s, nutrition},
        {u"notice"_s, notice},
        {u"terminal"_s, terminal},
        {u"code"_s, code},
        {u"quote"_s, quote},
        {u"book cover"_s, bookCover},
        {u"wireframe"_s, wireframe},
        {u"slide"_s, firstScreenLine},
        {u"ad"_s, firstScreenLine},
        {u"meme"_s, meme},
        {u"alert"_s, alert},
        {u"video call"_s, videoCall},
    };
    // A kind that is not in the table yields a null pointer, which has to be tested before the
    // call.
    const Rule rule = rules.value(kind);
    if (!rule)
        return std::nullopt;
    Shown shown{.text = content.text, .lines = lines(content.text), .screen = {}};
    // Filled in a second step because it is derived from `lines`.
    shown.screen = screenLines(shown.lines);
    return rule(shown);
}

QString readable(const QString &text)
{
    // "may" is not in this set and not among the small words, so at three letters it stays as it
    // is written.
    static const QSet<QString> calendar{
        u"monday"_s,    u"tuesday"_s, u"wednesday"_s, u"thursday"_s, u"friday"_s,   u"saturday"_s,
        u"sunday"_s,    u"january"_s, u"february"_s,  u"march"_s,    u"april"_s,    u"june"_s,
        u"july"_s,      u"august"_s,  u"september"_s, u"october"_s,  u"november"_s, u"december"_s,
        u"christmas"_s, u"diwali"_s,  u"eid"_s,       u"easter"_s,
    };
    static const QSet<QString> small{
        u"me"_s,  u"my"_s,  u"you"_s, u"the"_s, u"and"_s, u"for"_s, u"one"_s, u"on"_s,  u"of"_s,  u"to"_s,  u"in"_s,
        u"at"_s,  u"is"_s,  u"it"_s,  u"vs"_s,  u"a"_s,   u"an"_s,  u"be"_s,  u"we"_s,  u"us"_s,  u"our"_s, u"all"_s,
        u"get"_s, u"got"_s, u"new"_s, u"now"_s, u"out"_s, u"how"_s, u"why"_s, u"who"_s, u"day"_s, u"so"_s,  u"or"_s,
        u"no"_s,  u"not"_s, u"but"_s, u"can"_s, u"her"_s, u"his"_s, u"him"_s, u"she"_s, u"he"_s,  u"i"_s,
    };
    static const QRegularExpression whitespace(u"\\s+"_s, QRegularExpression::UseUnicodePropertiesOption);
    // Any run of whitespace, line breaks included, becomes one space in the result.
    QStringList pieces = text.split(whitespace, Qt::SkipEmptyParts);
    for (QString &piece : pieces) {
        const QString letters = Classifier::lowered(letterWords(piece).join(QString()));
        // The length counts letters only: "DON'T" is "dont" with four and is lower-cased, while
        // "24/7" has none and stays as it is.
        if (letters.size() <= 3 && !small.contains(letters))
            continue;
        // "NEW TV ON FRIDAY!" becomes "new TV on Friday!": "FRIDAY!" is found by its letters
        // alone, keeps its first character as written and has the rest lower-cased.
        piece = calendar.contains(letters) || letters == u"i"_s
                    ? firstCharacter(piece) + Classifier::lowered(piece.mid(firstCharacter(piece).size()))
                    : Classifier::lowered(piece);
    }
    QString joined = pieces.join(u' ');
    const QString first = firstCharacter(joined);
    // The rest starts after the original character's length, because its upper-case form can be
    // longer.
    return uppercased(first) + joined.mid(first.size());
}

} // namespace pellam::PictureTitle
