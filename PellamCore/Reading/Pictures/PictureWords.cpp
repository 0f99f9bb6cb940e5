// Broad, vague and specific picture labels.
#include "Reading/Pictures/PictureWords.h"

#include "Foundation/PlainText.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam::PictureWords {
namespace {

// Gives one entry for each label in the same order, which lets specific() treat the last entry as
// the classifier's last label.
QStringList lowered(const QStringList &labels)
{
    QStringList lower;
    lower.reserve(labels.size());
    for (const QString &label : labels)
        lower.append(Classifier::lowered(label));
    return lower;
}

} // namespace

// Entries have to be written in lower case: callers look up lowered labels by exact match, so an
// entry with a capital would never be found.
const QSet<QString> &broad()
{
    // clang-format off
    static const QSet<QString> words{
        u"recreation"_s, u"sport"_s, u"sports equipment"_s, u"ballgames"_s, u"games"_s, u"structure"_s,
        u"wood processed"_s, u"material"_s, u"outdoor"_s, u"indoor"_s, u"land"_s, u"sky"_s, u"liquid"_s, u"water"_s,
        u"water body"_s, u"animal"_s, u"mammal"_s, u"bird"_s, u"raptor"_s, u"arthropods"_s, u"insect"_s,
        u"invertebrate"_s, u"reptile"_s, u"plant"_s, u"foliage"_s, u"people"_s, u"adult"_s, u"consumable"_s,
        u"food"_s, u"baked goods"_s, u"conveyance"_s, u"vehicle"_s, u"machine"_s, u"tool"_s, u"textile"_s, u"art"_s,
        u"music"_s, u"musical instrument"_s, u"string instrument"_s, u"keyboard instrument"_s, u"document"_s,
        u"printed page"_s, u"electronics"_s, u"container"_s, u"decoration"_s, u"ungulates"_s, u"ungulate"_s,
        u"canine"_s, u"feline"_s, u"primate"_s, u"rodent"_s, u"carnivore"_s, u"herbivore"_s, u"bovine"_s, u"equine"_s,
        u"vertebrate"_s, u"reptilia"_s, u"amphibian"_s, u"crustacean"_s, u"mollusk"_s,
    };
    // clang-format on
    return words;
}

// Overlaps broad() except for "media" and "record", which are in this set alone; hints() therefore
// has to test both sets.
const QSet<QString> &vague()
{
    static const QSet<QString> words{u"recreation"_s,     u"sport"_s,      u"sports equipment"_s,
                                     u"ballgames"_s,      u"games"_s,      u"structure"_s,
                                     u"wood processed"_s, u"material"_s,   u"outdoor"_s,
                                     u"indoor"_s,         u"land"_s,       u"sky"_s,
                                     u"liquid"_s,         u"water"_s,      u"water body"_s,
                                     u"consumable"_s,     u"conveyance"_s, u"textile"_s,
                                     u"container"_s,      u"decoration"_s, u"media"_s,
                                     u"record"_s};
    return words;
}

QStringList specific(const QStringList &labels)
{
    const QStringList lower = lowered(labels);
    QStringList kept;
    // {"Animal", "Dog"} becomes {"animal", "dog"}; "animal" is dropped and "dog" is kept.
    for (const QString &label : lower)
        if (!broad().contains(label))
            kept.append(label);
    if (!kept.isEmpty())
        return kept;
    // Every label is broad: the most specific of them comes last in a classifier's answer.
    const auto last =
        std::find_if(lower.crbegin(), lower.crend(), [](const QString &label) { return !vague().contains(label); });
    // The search runs from the back: {"outdoor", "animal", "water"} skips the vague "water" and
    // gives "animal". For {"sky", "land"} it reaches the end, which must not be dereferenced, so
    // the list is empty.
    return last == lower.crend() ? QStringList() : QStringList{*last};
}

std::optional<QString> subject(const QStringList &labels)
{
    const QStringList found = specific(labels);
    if (found.isEmpty())
        return std::nullopt;
    // Compares each label with all the others: for {"retriever", "golden retriever"} the first
    // holds no other label, the second holds "retriever" and is returned. The inequality test
    // keeps a label, or a repeat of it, from matching itself. The match is by substring, not by
    // whole words.
    for (const QString &label : found)
        for (const QString &other : found)
            if (other != label && label.contains(other))
                return label;
    // Safe to call first() here, since an empty list has already returned above.
    return found.first();
}

QStringList hints(const QStringList &labels)
{
    QStringList found;
    for (const QString &label : lowered(labels))
        if (!broad().contains(label) && !vague().contains(label))
            found.append(label);
    return found;
}

bool isList(const QString &text)
{
    // Counts commas, not items: "cup, plate, fork" has two and is a list, "cup, plate" has one and
    // is not.
    return text.count(u',') >= 2;
}

} // namespace pellam::PictureWords
