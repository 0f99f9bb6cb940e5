// What the ranker reads of an item: its description, signature, stemmed word fields and unit vector.
#include "Search/MeaningSearch.h"

#include "Foundation/WordPieces.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <string_view>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

// Turns an item into the forms the ranker compares: weighted word fields, a description to embed
// and a vector of length 1. fields() sends each source through field(), where tokens(), words()
// and stem() reduce it to sorted stems, and Field::has() relies on that sorting. Question words
// must go through the same stemming to meet them. sameSignature() decides whether an earlier
// result still stands, so whatever fields() or description() reads has to be compared there too.
QString spokenText(const SearchItem &item)
{
    QStringList pieces;
    for (const SpokenPiece &piece : item.spoken.value_or(QList<SpokenPiece>{}))
        pieces.append(piece.text);
    return pieces.join(u' ');
}

// Lower-cased first, because stem() and the look-ups compare case exactly. The set drops repeats
// but has no stable order; sorting gives has() the order its binary search needs and makes equal
// sources give equal fields.
MeaningSearch::Field field(const char *name, double weight, const QString &source)
{
    const QSet<QString> words = MeaningSearch::tokens(source.toLower());
    QStringList ordered(words.begin(), words.end());
    std::sort(ordered.begin(), ordered.end());
    return {QString::fromLatin1(name), weight, ordered};
}

// Equal text, the shared copy of one text found at once.
template <typename Text> bool same(const Text &a, const Text &b)
{
    // Cheapest test first: sizes, then the shared data pointer, and the contents only when both
    // leave it open.
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}

} // namespace

bool MeaningSearch::Field::has(const QString &word) const
{
    // Code-unit order, as QString's own, compared inline: this runs for every word of every item searched.
    const auto view = [](const QString &text) {
        return std::u16string_view(reinterpret_cast<const char16_t *>(text.constData()), size_t(text.size()));
    };
    const std::u16string_view wanted = view(word);
    // Words that begin with the wanted one sort directly from its own place on, so looking at a
    // single entry is enough: "invo" among "inner", "invoice" and "iron" lands on "invoice".
    const auto first = std::lower_bound(ordered.cbegin(), ordered.cend(), wanted,
                                        [&](const QString &entry, std::u16string_view w) { return view(entry) < w; });
    if (first == ordered.cend())
        return false;
    const std::u16string_view found = view(*first);
    // Below four characters only the exact word counts, so "inv" does not find "invoice". substr()
    // stops at the end of a shorter entry.
    return found == wanted || (wanted.size() >= 4 && found.substr(0, wanted.size()) == wanted);
}

QString MeaningSearch::description(const SearchItem &item)
{
    static const QRegularExpression joiners(u"[-_]"_s);
    const QStringList parts{
        item.name().replace(joiners, u" "_s),
        item.summary,
        item.labels.mid(0, 4).join(", "_L1),
        item.category ? item.category->label() : QString(),
    };
    QStringList present;
    // Empty parts are left out so that the joined text has no stray ". " between them.
    for (const QString &part : parts) {
        if (!part.isEmpty())
            present.append(part);
    }
    return present.join(". "_L1);
}

bool MeaningSearch::sameSignature(const SearchItem &a, const SearchItem &b)
{
    // -1 keeps an item without spoken pieces apart from one whose list is empty.
    const auto spokenCount = [](const SearchItem &item) { return item.spoken ? item.spoken->size() : -1; };
    return a.id == b.id && same(a.text, b.text) && same(a.summary, b.summary) && same(a.labels, b.labels) &&
           same(a.folder, b.folder) && same(a.tags, b.tags) && same(a.upcoming, b.upcoming) &&
           a.category == b.category && spokenCount(a) == spokenCount(b);
}

// The order matters as much as the weights, because a word is credited to the first field holding
// it: one in both name and text counts 3.0, and one in both text and speech counts 1.2, not 1.4.
QList<MeaningSearch::Field> MeaningSearch::fields(const SearchItem &item)
{
    return {
        field("name", 3.0, item.name()),
        field("upcoming", 3.0, item.upcoming),
        field("picture", 2.5, item.labels.join(u' ')),
        field("folder", 2.0, item.folder + u' ' + item.tags.join(u' ')),
        field("summary", 2.0, item.summary),
        field("text", 1.2, item.text),
        field("said", 1.4, spokenText(item)),
    };
}

QStringList MeaningSearch::words(const QString &text)
{
    QStringList words = wordPieces(text);
    for (QString &word : words)
        word = stem(word);
    return words;
}

QSet<QString> MeaningSearch::tokens(const QString &text)
{
    const QStringList plain = words(text);
    QSet<QString> all(plain.begin(), plain.end());
    if (text.contains(u'-')) {
        // All hyphens go at once, so "2024-03-15" also gives "20240315". Words without a hyphen
        // come up a second time, and the set absorbs them.
        const QStringList joined = words(QString(text).remove(u'-'));
        all.unite(QSet<QString>(joined.begin(), joined.end()));
    }
    return all;
}

QString MeaningSearch::stem(const QString &word)
{
    const qsizetype length = word.size();
    // The longest ending is tried first; otherwise the plain "s" rule would turn "batteries" into
    // "batterie". "ties" is too short for this rule and becomes "tie" below.
    if (length >= 5 && word.endsWith("ies"_L1))
        return word.left(length - 3) + u'y';
    if (length >= 5 && word.endsWith("es"_L1)) {
        const QStringView before = QStringView(word).left(length - 2);
        // "es" goes only after these sounds: "matches" gives "match", while "files" falls through
        // and loses just its "s".
        for (const QLatin1StringView ending : {"s"_L1, "x"_L1, "z"_L1, "ch"_L1, "sh"_L1}) {
            if (before.endsWith(ending))
                return before.toString();
        }
    }
    // "glass" keeps its double "s", and "bus" is too short to be cut.
    if (length >= 4 && word.endsWith(u's') && !word.endsWith("ss"_L1))
        return word.left(length - 1);
    return word;
}

QStringList MeaningSearch::stems(const QStringList &words)
{
    QStringList stemmed;
    stemmed.reserve(words.size());
    for (const QString &word : words)
        stemmed.append(stem(word));
    return stemmed;
}

QList<float> MeaningSearch::unit(QList<float> vector)
{
    float sum = 0;
    for (const float value : vector)
        sum += value * value;
    // Written as a negation so that a NaN sum is turned away along with zero, before the division.
    if (!(sum > 0))
        return vector;
    // For (3, 4) the sum is 25 and the scale 0.2, giving (0.6, 0.8). With both sides at length 1,
    // their dot product is the cosine of the angle between them.
    const float scale = 1 / std::sqrt(sum);
    for (float &value : vector)
        value *= scale;
    return vector;
}

} // namespace pellam
