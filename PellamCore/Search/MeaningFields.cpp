// What the ranker reads of an item: its description, signature, stemmed word fields and unit vector.
#include "Search/MeaningSearch.h"

#include "Foundation/WordPieces.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

QString spokenText(const SearchItem &item)
{
    QStringList pieces;
    for (const SpokenPiece &piece : item.spoken.value_or(QList<SpokenPiece>{}))
        pieces.append(piece.text);
    return pieces.join(u' ');
}

MeaningSearch::Field field(const char *name, double weight, const QString &source)
{
    const QSet<QString> words = MeaningSearch::tokens(source.toLower());
    QStringList ordered(words.begin(), words.end());
    std::sort(ordered.begin(), ordered.end());
    return {QString::fromLatin1(name), weight, ordered};
}

} // namespace

bool MeaningSearch::Field::has(const QString &word) const
{
    const auto first = std::lower_bound(ordered.cbegin(), ordered.cend(), word);
    if (first == ordered.cend())
        return false;
    return *first == word || (word.size() >= 4 && first->startsWith(word));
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
    for (const QString &part : parts) {
        if (!part.isEmpty())
            present.append(part);
    }
    return present.join(". "_L1);
}

size_t MeaningSearch::signature(const SearchItem &item)
{
    size_t seed = qHashMulti(QHashSeed::globalSeed(), item.id, item.summary, item.labels, item.folder, item.tags,
                             item.upcoming, item.text);
    seed = item.category ? qHashMulti(seed, 1, item.category->rawValue()) : qHashMulti(seed, 0);
    return qHashMulti(seed, item.spoken ? item.spoken->size() : -1);
}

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
        const QStringList joined = words(QString(text).remove(u'-'));
        all.unite(QSet<QString>(joined.begin(), joined.end()));
    }
    return all;
}

QString MeaningSearch::stem(const QString &word)
{
    const qsizetype length = word.size();
    if (length >= 5 && word.endsWith("ies"_L1))
        return word.left(length - 3) + u'y';
    if (length >= 5 && word.endsWith("es"_L1)) {
        const QStringView before = QStringView(word).left(length - 2);
        for (const QLatin1StringView ending : {"s"_L1, "x"_L1, "z"_L1, "ch"_L1, "sh"_L1}) {
            if (before.endsWith(ending))
                return before.toString();
        }
    }
    if (length >= 4 && word.endsWith(u's') && !word.endsWith("ss"_L1))
        return word.left(length - 1);
    return word;
}

QList<float> MeaningSearch::unit(QList<float> vector)
{
    float sum = 0;
    for (const float value : vector)
        sum += value * value;
    if (!(sum > 0))
        return vector;
    const float scale = 1 / std::sqrt(sum);
    for (float &value : vector)
        value *= scale;
    return vector;
}

} // namespace pellam
