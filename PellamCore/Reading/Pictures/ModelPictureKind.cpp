// Sharpening the model's picture kind with labels and summary, and its agreement with them.
#include "Reading/Pictures/ModelPictureKind.h"

#include "Foundation/PlainText.h"
#include "Foundation/Regex.h"
#include "Reading/Pictures/PictureTitleWords.h"

#include <QRegularExpression>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace pellam::PictureTitle {
namespace {

QStringList lowered(const QStringList &texts)
{
    QStringList lower;
    for (const QString &text : texts)
        lower.append(Classifier::lowered(text));
    return lower;
}

// The lower-cased letter words of the text that are not generic, with at least `shortest` characters.
QSet<QString> wordsOf(const QString &text, qsizetype shortest)
{
    QSet<QString> found;
    for (const QString &word : letterWords(text)) {
        const QString lower = Classifier::lowered(word);
        if (lower.size() >= shortest && !generic().contains(lower))
            found.insert(lower);
    }
    return found;
}

// The "ies" test has to come first: "stories" becomes "story", where the plain rule would give
// "storie". "recipes" becomes "recipe" and "glass" stays. The result needn't be a real word, as it
// is only compared with other results of this function.
QString singular(const QString &word)
{
    if (word.endsWith(u"ies"_s))
        return word.chopped(3) + u'y';
    if (word.endsWith(u's') && !word.endsWith(u"ss"_s))
        return word.chopped(1);
    return word;
}

// Small words are dropped before the singular is formed. The other way round "this" would become
// "thi" and "has" would become "ha", and both would slip past the list.
QSet<QString> keyWords(const QString &text)
{
    static const QSet<QString> stops{u"the"_s,  u"and"_s,  u"with"_s,    u"for"_s,  u"from"_s, u"about"_s,
                                     u"into"_s, u"its"_s,  u"this"_s,    u"that"_s, u"some"_s, u"are"_s,
                                     u"has"_s,  u"have"_s, u"showing"_s, u"shows"_s};
    QSet<QString> found;
    for (const QString &word : wordsOf(text, 3))
        if (!stops.contains(word))
            found.insert(singular(word));
    return found;
}

} // namespace

// The order decides what kindNamed() returns, so a new noun must stand before any shorter noun it
// contains.
const QStringList &kinds()
{
    // clang-format off
    static const QStringList nouns{
        u"business card"_s, u"book cover"_s, u"sticky note"_s, u"to-do list"_s, u"music player"_s,
        u"bank statement"_s, u"boarding pass"_s, u"quote card"_s, u"shop sign"_s, u"whiteboard"_s, u"email"_s,
        u"chat"_s, u"message"_s, u"sign"_s, u"poster"_s, u"flyer"_s, u"banner"_s, u"advert"_s, u"menu"_s, u"recipe"_s,
        u"receipt"_s, u"ticket"_s, u"invitation"_s, u"map"_s, u"chart"_s, u"graph"_s, u"dashboard"_s, u"slide"_s,
        u"presentation"_s, u"meme"_s, u"quote"_s, u"logo"_s, u"wireframe"_s, u"mockup"_s, u"article"_s,
        u"certificate"_s, u"note"_s, u"list"_s, u"letter"_s, u"form"_s, u"weather forecast"_s, u"forecast"_s,
        u"song"_s, u"order"_s, u"error"_s, u"dialog"_s, u"calendar"_s, u"invoice"_s, u"diagram"_s, u"flowchart"_s,
    };
    // clang-format on
    return nouns;
}

// The first match in the order of kinds() wins, not the first in the text: "a letter with a map"
// gives "map". Each noun goes through the same plain() as the text so that both sides are spelled
// alike, and is trimmed so that the plural "s" joins its last letter.
std::optional<QString> kindNamed(const QString &text)
{
    const QString plain = Classifier::plain(text);
    for (const QString &noun : kinds()) {
        const QString wanted = Classifier::plain(noun).trimmed();
        if (Classifier::has(wanted, plain) || Classifier::has(wanted + u's', plain))
            return noun;
    }
    return std::nullopt;
}

// The label rules come first and end the search; only then is the summary asked. A change replaces
// the whole phrase with the bare noun.
QString sharpened(const QString &whatItIs, const QString &summary, const FileContent &content)
{
    // Without word bounds the pattern also matches inside longer words, so "playlist" keeps its
    // phrase too.
    static const Regex listWords(u"note|list|to-do|todo|checklist|schedule|plan"_s);
    static const Regex trailingClause(
        u"\\s(about|for|with|showing|that|which|from|to|on|in|at|by|listing|containing)\\s.*$"_s);
    static const QSet<QString> neverPut{u"message"_s, u"diagram"_s, u"order"_s};

    const QString lower = Classifier::lowered(whatItIs);
    const QStringList top = lowered(content.imageLabels.mid(0, 3));
    const QStringList cues = lowered(content.imageHints) + top;
    // Hints count here as well as the top labels, while the sticky note test below looks at the
    // top labels alone. A phrase with "dashboard" holds "board" and is not replaced by this rule.
    if (cues.contains(u"whiteboard"_s) && !lower.contains(u"board"_s))
        return u"whiteboard"_s;
    if (top.contains(u"sticky note"_s) && !listWords.contains(lower))
        return u"note"_s;

    // Leaves what the summary names first: "A recipe for soup, with a photo" is cut to "a recipe
    // for soup" and then to "a recipe".
    QString head = Classifier::lowered(summary);
    const qsizetype cut = head.indexOf(QRegularExpression(u"[,.;:]"_s));
    if (cut >= 0)
        head.truncate(cut);
    // Without this step a noun from the clause could win: "a list for the map" would give "map",
    // which stands before "list" in kinds().
    head = trailingClause.replacing(head, QString());

    const std::optional<QString> named = kindNamed(head);
    // A plain substring test: "notebook page" already holds "note" and stays as it is.
    if (!named || neverPut.contains(*named) || lower.contains(*named))
        return whatItIs;
    const std::optional<QString> own = kindNamed(lower);
    // "poster on a wall" with a summary head of "a menu" becomes "menu". A phrase that names the
    // same kind in another spelling is kept.
    return !own || *own != *named ? *named : whatItIs;
}

bool agrees(const QString &whatItIs, const QString &summary)
{
    const QSet<QString> phrase = keyWords(whatItIs);
    // all_of is true for an empty set, so without this test a phrase without key words would agree
    // with every summary.
    if (phrase.isEmpty())
        return false;
    const QSet<QString> said = keyWords(summary);
    return std::all_of(phrase.cbegin(), phrase.cend(), [&](const QString &word) { return said.contains(word); });
}

bool seen(const QString &whatItIs, const FileContent &content)
{
    const QSet<QString> phrase = wordsOf(whatItIs, 3);
    if (phrase.isEmpty())
        return false;
    // Words are compared as written, without singular(): a label "dogs" does not confirm the
    // phrase "dog". One shared word is enough, whereas agrees() needs all of them.
    QSet<QString> cues;
    for (const QString &label : content.imageLabels.mid(0, 3) + content.imageHints)
        cues.unite(wordsOf(label, 1));
    return phrase.intersects(cues);
}

} // namespace pellam::PictureTitle
