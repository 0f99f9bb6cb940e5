// The query reader: tokens, the word tables and the labels of what was understood.
#include "Search/QueryReader.h"

#include "Foundation/WordPieces.h"
#include "Records/RuleWords.h"

#include <algorithm>
#include <array>
#include <initializer_list>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

// Turns typed search text into the SearchQuery that the ranking filters and scores by, along with
// the labels telling the user what was understood. read() drives it: the text is cut into tokens,
// the date phrase and time words are taken out, and take() looks up each token that remains in the
// word tables. read() then settles clashes between picture themes and file kinds, and builds the
// labels last from the settled query. The tables are matched by exact lower-case token, so
// singular and plural need entries of their own.
QString searchName(Theme theme)
{
    // Indexed by the theme, so the order here has to follow Theme's own. A theme added without a
    // name here would still compile and get an empty label.
    static const std::array<QLatin1StringView, Theme::count> names{
        "Photos of people"_L1,  "Food and drinks"_L1, "Travel and places"_L1,     "Nature"_L1,
        "Pets and animals"_L1,  "Outfits"_L1,         "Rooms and spaces"_L1,      "Sport"_L1,
        "Music and hobbies"_L1, "Desks and work"_L1,  "Notes and handwriting"_L1,
    };
    return names[theme];
}

namespace QueryReader {
namespace {

QSet<QString> setOf(std::initializer_list<const char16_t *> words)
{
    QSet<QString> set;
    for (const char16_t *word : words)
        set.insert(QString::fromUtf16(word));
    return set;
}

// Serves twice in read(): to tell whether the kinds typed can go with a picture theme, and as the
// kinds searched when a theme came without one.
const QSet<FileCategory> pictureKinds{FileCategory::photo, FileCategory::graphic, FileCategory::video};

// The reader's own plural of a kind; "Receipts and invoices" when the kinds read held an invoice.
QString kindLabel(FileCategory kind, bool invoiceRead)
{
    switch (kind) {
    case FileCategory::receipt:
        return invoiceRead ? u"Receipts and invoices"_s : u"Receipts"_s;
    case FileCategory::ticket:
        return u"Tickets and bookings"_s;
    case FileCategory::studyMaterial:
    case FileCategory::audio:
    case FileCategory::code:
    case FileCategory::other:
        return kind.label();
    // Adds a plain "s", so a kind whose label doesn't take one needs a case above.
    default:
        return kind.label() + u's';
    }
}

// The labels come out of hash sets, whose order isn't fixed; sorting gives the same query the same
// label each time.
QString sortedJoin(QStringList labels)
{
    std::sort(labels.begin(), labels.end());
    return labels.join(" or "_L1);
}

QString kindsLabel(QSet<FileCategory> kinds)
{
    // Read before the invoice is removed below, as kindLabel() needs it to choose "Receipts and
    // invoices". Invoices without receipts keep a label of their own.
    const bool invoiceRead = kinds.contains(FileCategory::invoice);
    if (kinds.contains(FileCategory::receipt))
        kinds.remove(FileCategory::invoice);
    // Photos speak for graphics in the label only; the query still holds both kinds.
    if (kinds.contains(FileCategory::photo))
        kinds.remove(FileCategory::graphic);
    QStringList labels;
    for (const FileCategory kind : kinds)
        labels.append(kindLabel(kind, invoiceRead));
    return sortedJoin(labels);
}

QString themesLabel(const QSet<Theme> &themes)
{
    QStringList labels;
    for (const Theme theme : themes)
        labels.append(searchName(theme));
    return sortedJoin(labels);
}

// "png" and "jpg" give ".jpg files or .png files".
QString extensionsLabel(const QSet<QString> &extensions)
{
    QStringList sorted(extensions.begin(), extensions.end());
    std::sort(sorted.begin(), sorted.end());
    QStringList labels;
    for (const QString &extension : sorted)
        labels.append(u'.' + extension + " files"_L1);
    return labels.join(" or "_L1);
}

// Sorts one token into the query; true when it was a broad theme word.
bool take(const QString &token, SearchQuery &query)
{
    // The order of the lookups decides what a word found in several tables means: ignored first,
    // then theme, kind and extension.
    if (ignored().contains(token))
        return false;
    if (const auto theme = themeWords().constFind(token); theme != themeWords().cend()) {
        query.themes.insert(*theme);
        if (broadThemeWords().contains(token))
            return true;
        // A specific word such as "beach" sets its theme and is also looked for in the file. A
        // broad one such as "vacation" has returned by now, so files needn't hold the word itself.
        query.words.append(token);
        return false;
    }
    if (const auto kinds = RuleReader::kindWords().constFind(token); kinds != RuleReader::kindWords().cend()) {
        // Paper words count only when kindWords() has them too. Their kinds go to looseKinds,
        // where the ranking gives a file holding the word a base of 3 and one merely of the kind
        // 1. If any file scored holds a narrowing word, only the files holding one stay.
        if (paperWords().contains(token)) {
            query.looseKinds.unite(*kinds);
            query.looseWords.append(token);
            if (!generalPaperWords().contains(token))
                query.narrowing.append(token);
        } else {
            query.kinds.unite(*kinds);
        }
        return false;
    }
    if (const auto extension = RuleReader::extensionWords().constFind(token);
        extension != RuleReader::extensionWords().cend()) {
        query.extensions.insert(*extension);
        return false;
    }
    query.words.append(token);
    return false;
}

// The first label: the themes, unless the user typed words beyond them; else the kinds read.
std::optional<QString> firstLabel(const SearchQuery &query, const QSet<FileCategory> &readKinds)
{
    // "dog" alone is labelled "Pets and animals". An unknown word beside it, with no broad theme
    // word or paper word, drops that label, since files outside the theme may then answer by their
    // words.
    const bool wordsBeyondThemes =
        query.wordsCanAnswer && std::any_of(query.words.cbegin(), query.words.cend(),
                                            [](const QString &word) { return !themeWords().contains(word); });
    if (!wordsBeyondThemes && !query.themes.isEmpty())
        return themesLabel(query.themes);
    if (readKinds.isEmpty())
        return std::nullopt;
    return kindsLabel(readKinds);
}

} // namespace

QStringList tokens(const QString &text)
{
    QString lowered = text.toLower();
    // Done before the cut, which would otherwise split at the typographic apostrophe and leave a
    // stray "s" as a token.
    lowered.replace(u'\u2019', u'\'');
    QStringList pieces;
    for (const QString &piece : wordPieces(lowered, u".'")) {
        qsizetype first = 0;
        qsizetype last = piece.size();
        const auto trimmed = [](QChar c) { return c == u'.' || c == u'\''; };
        while (first < last && trimmed(piece[first]))
            ++first;
        // Trimmed before the possessive is looked for: "year's." goes from 7 characters to 6, then
        // to the 4 of "year". A piece made only of full stops and apostrophes shrinks to nothing
        // and is dropped.
        while (last > first && trimmed(piece[last - 1]))
            --last;
        // "year's" is the year: a possessive would keep the word from matching.
        if (last - first > 2 && piece.mid(last - 2, 2) == "'s"_L1)
            last -= 2;
        if (last > first)
            pieces.append(piece.mid(first, last - first));
    }
    return pieces;
}

SearchQuery read(const QString &text, const QDateTime &now, const LocalCalendar &calendar)
{
    SearchQuery query;
    query.text = text.trimmed();
    QStringList remaining = tokens(query.text);
    // Needs the tokens whole, so it runs before time words and ignored words are dropped.
    const std::optional<DatePhrase> span = dates(remaining, now, calendar);
    if (span) {
        query.dates = span->interval;
        // Goes by value, so a used token disappears wherever it is repeated.
        remaining.removeIf([&](const QString &token) { return span->used.contains(token); });
    }
    // Leftover time words go even when no span was read; otherwise they would become words a file
    // has to match.
    remaining.removeIf(isTimeWord);

    bool broadThemeWord = false;
    // take() stands left of the || because it fills the query; on the right it would be skipped
    // for every token after the first broad word.
    for (const QString &token : std::as_const(remaining))
        broadThemeWord = take(token, query) || broadThemeWord;

    // Both copies are made before query.kinds may be widened to the picture kinds below. The
    // labels need what was read, and the ranking uses askedKinds when it tries an item again
    // without its themes.
    const QSet<FileCategory> readKinds = query.kinds + query.looseKinds;
    query.askedKinds = query.kinds;
    const bool readPictureKind = readKinds.intersects(pictureKinds);
    // A kind that isn't a picture outranks a theme: with "dinner" beside such a kind, the food
    // theme goes but "dinner" stays as a word to find. A theme without firm kinds, as in "sunset",
    // searches photos, graphics and videos.
    if (!query.themes.isEmpty() && !readKinds.isEmpty() && !readPictureKind)
        query.themes.clear();
    else if (!query.themes.isEmpty() && query.kinds.isEmpty())
        query.kinds = pictureKinds;
    // Lets a file that fails the theme still match when its fields hold all the words. A broad
    // word rules this out, as it was never kept among the words. Set after the themes are settled
    // and before firstLabel(), which reads it.
    query.wordsCanAnswer = !query.themes.isEmpty() && !broadThemeWord && query.looseKinds.isEmpty();

    if (const std::optional<QString> label = firstLabel(query, readKinds))
        query.understood.append(*label);
    if (span)
        query.understood.append(span->label);
    if (!query.extensions.isEmpty())
        query.understood.append(extensionsLabel(query.extensions));
    return query;
}

// A word added here is lost to the theme, kind and extension tables, though dates() still sees it.
// "find the signed lease" comes down to "lease".
const QSet<QString> &ignored()
{
    static const QSet<QString> words = setOf({
        u"a",      u"an",     u"the",      u"my",      u"me",   u"i",      u"of",       u"in",         u"on",
        u"at",     u"for",    u"from",     u"to",      u"with", u"and",    u"or",       u"that",       u"this",
        u"find",   u"show",   u"search",   u"where",   u"is",   u"was",    u"were",     u"are",        u"file",
        u"files",  u"folder", u"some",     u"all",     u"any",  u"please", u"which",    u"what",       u"taken",
        u"made",   u"got",    u"sent",     u"had",     u"have", u"about",  u"it",       u"its",        u"one",
        u"ones",   u"signed", u"sign",     u"paid",    u"pay",  u"bought", u"buy",      u"downloaded", u"download",
        u"saved",  u"save",   u"received", u"took",    u"take", u"shared", u"uploaded", u"scanned",    u"printed",
        u"opened", u"edited", u"wrote",    u"created", u"get",  u"need",   u"looking",
    });
    return words;
}

const QSet<QString> &paperWords()
{
    static const QSet<QString> words = setOf({
        u"receipt",    u"receipts",    u"invoice",  u"invoices",  u"bill",      u"bills",     u"statement",
        u"statements", u"tax",         u"taxes",    u"contract",  u"contracts", u"agreement", u"agreements",
        u"lease",      u"leases",      u"passport", u"passports", u"id",        u"ids",       u"ticket",
        u"tickets",    u"boarding",    u"resume",   u"resumes",   u"cv",        u"cvs",       u"notes",
        u"assignment", u"assignments", u"lecture",  u"lectures",
    });
    return words;
}

// Consulted only for words in paperWords(). "contract" leaves files of its kinds in the results
// beside those holding the word; a word left out of this list, such as "lease", can narrow them to
// its holders.
const QSet<QString> &generalPaperWords()
{
    static const QSet<QString> words = setOf(
        {u"receipt", u"receipts", u"invoice", u"invoices", u"bill", u"bills", u"contract", u"contracts", u"notes"});
    return words;
}

const QHash<QString, Theme> &themeWords()
{
    struct Group
    {
        Theme theme;
        std::initializer_list<const char16_t *> words;
    };
    // Written by theme and turned round into word to theme. A word listed under two themes would
    // keep the later one.
    static const QHash<QString, Theme> table = [] {
        const std::initializer_list<Group> groups = {
            {Theme::people,
             {u"selfie", u"selfies", u"portrait", u"portraits", u"face", u"faces", u"people", u"person", u"friends",
              u"family", u"group", u"headshot", u"headshots"}},
            {Theme::food,
             {u"food", u"meal", u"meals", u"dinner", u"lunch", u"breakfast", u"drink", u"drinks", u"cake", u"pizza",
              u"dessert", u"restaurant", u"cafe"}},
            {Theme::travel,
             {u"travel", u"trip", u"trips", u"vacation", u"holiday", u"holidays", u"beach", u"city", u"airport",
              u"landmark"}},
            {Theme::nature,
             {u"nature", u"flower", u"flowers", u"sunset", u"sunsets", u"sunrise", u"mountain", u"mountains", u"tree",
              u"trees", u"garden", u"landscape"}},
            {Theme::animals,
             {u"pet", u"pets", u"dog", u"dogs", u"puppy", u"cat", u"cats", u"kitten", u"animal", u"animals", u"bird",
              u"birds"}},
            {Theme::style, {u"outfit", u"outfits", u"clothes", u"dress", u"shoes", u"fashion"}},
            {Theme::spaces, {u"room", u"rooms", u"interior", u"interiors", u"kitchen", u"bedroom", u"house", u"home"}},
            {Theme::sport,
             {u"sport", u"sports", u"gym", u"workout", u"football", u"soccer", u"tennis", u"cricket", u"basketball",
              u"golf"}},
            {Theme::music, {u"music", u"guitar", u"piano", u"concert", u"instrument", u"painting", u"art"}},
            {Theme::work, {u"desk", u"laptop", u"office", u"whiteboard"}},
            {Theme::text, {u"handwriting", u"handwritten"}},
        };
        QHash<QString, Theme> words;
        for (const Group &group : groups) {
            for (const char16_t *word : group.words)
                words.insert(QString::fromUtf16(word), group.theme);
        }
        return words;
    }();
    return table;
}

// Has an effect only for words that themeWords() also holds, since take() asks here after finding
// the theme.
const QSet<QString> &broadThemeWords()
{
    static const QSet<QString> words = setOf({
        u"selfie",    u"selfies", u"portrait", u"portraits", u"face",      u"faces",       u"people",      u"person",
        u"friends",   u"family",  u"group",    u"headshot",  u"headshots", u"food",        u"meal",        u"meals",
        u"travel",    u"trip",    u"trips",    u"vacation",  u"holiday",   u"holidays",    u"nature",      u"landscape",
        u"pet",       u"pets",    u"animal",   u"animals",   u"outfit",    u"outfits",     u"fashion",     u"interior",
        u"interiors", u"sport",   u"sports",   u"music",     u"art",       u"handwriting", u"handwritten",
    });
    return words;
}

} // namespace QueryReader
} // namespace pellam
