// Noting, forgetting and looking up what the user taught the naming engine.
#include "Naming/Lessons.h"

#include "Files/FileInspector.h"
#include "Foundation/PlainText.h"
#include "Foundation/SiteNames.h"
#include "Naming/NameBuilder.h"
#include "Naming/NameQuality.h"
#include "Understanding/Letterhead.h"

using namespace Qt::Literals::StringLiterals;

namespace pellam {

namespace {

// A file name without its last dot and what follows it.
QString stem(const QString &name)
{
    // Only the last dot counts: "notes.tar.gz" gives "notes.tar". A name whose only dot comes
    // first gives an empty stem, which noteRename() treats as no name.
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

template <typename T> void keepNewest(QList<T> &list)
{
    // New entries are appended, so the oldest stand at the front and are cut there. A list that is
    // far too long is brought down to the limit in one step.
    if (list.size() > Lessons::most)
        list.remove(0, list.size() - Lessons::most);
}

// The file's base name and the shown names of the sites it came from, in plain form.
QString plainNameText(const FileFacts &facts)
{
    QStringList sites;
    for (const QString &origin : facts.origins)
        sites.append(SiteNames::name(origin));
    return Classifier::plain(facts.baseName + u' ' + sites.join(u' '));
}

// The newest entry whose word stands in the name text, or else in the identity text.
template <typename T, typename Wanted>
std::optional<T> newestMarked(const QList<T> &entries, const FileFacts &facts, const FileContent &content,
                              Wanted wanted)
{
    if (entries.isEmpty())
        return std::nullopt;
    // Both texts are made once, before the loop, because they depend on the file and not on the
    // entry.
    const QString name = plainNameText(facts);
    const QString identity = Lessons::identity(content);
    // Age decides before the place of the match: a newer entry found only in the identity text
    // wins over an older one found in the name.
    for (auto entry = entries.crbegin(); entry != entries.crend(); ++entry) {
        if (!wanted(*entry))
            continue;
        if (Classifier::has(entry->word, name) || Classifier::has(entry->word, identity))
            return *entry;
    }
    return std::nullopt;
}

} // namespace

const QSet<QString> &Lessons::monthWords()
{
    // May needs no entry, since its three letters already fall short of the four that
    // markingWord() asks for.
    static const QSet<QString> words{u"january"_s, u"february"_s,  u"march"_s,   u"april"_s,    u"june"_s,    u"july"_s,
                                     u"august"_s,  u"september"_s, u"october"_s, u"november"_s, u"december"_s};
    return words;
}

std::optional<QString> Lessons::markingWord(const FileFacts &facts, const QString &name)
{
    for (const QString &origin : facts.origins) {
        // An origin with a dot and no slash is read as a bare host name. The first such origin
        // decides, and the file name is then not looked at.
        if (origin.contains(u'.') && !origin.contains(u'/'))
            return SiteNames::name(origin).toLower();
    }
    const QString words = NameBuilder::withoutStamp(stem(name));
    QString piece;
    // Closes the word gathered so far: the piece is emptied whether or not the word qualifies, so
    // a rejected word does not run into the next one.
    const auto take = [&piece]() -> std::optional<QString> {
        const QString word = piece.toLower();
        piece.clear();
        // Length is counted in code points, so a letter stored as a surrogate pair counts once. In
        // "March tax harbour", "march" is a month and "tax" is too short, which leaves "harbour"
        // unless it is generic.
        if (word.toUcs4().size() >= 4 && !NameQuality::genericWords().contains(word) && !monthWords().contains(word))
            return word;
        return std::nullopt;
    };
    const QList<uint> scalars = words.toUcs4();
    for (const uint scalar : scalars) {
        if (QChar::isLetter(char32_t(scalar))) {
            piece += QString::fromUcs4(reinterpret_cast<const char32_t *>(&scalar), 1);
            continue;
        }
        // Anything but a letter ends a word, digits included. Several separators in a row yield
        // empty pieces, which fail the length test.
        if (auto word = take())
            return word;
    }
    // The last word has no separator after it, so it has to be tested here.
    return take();
}

QString Lessons::identity(const FileContent &content)
{
    const QStringList top = Classifier::lines(content.text, 2);
    // Absent parts add only spaces, so a file without text or sender still gives a usable string.
    QString text = top.join(u' ');
    text += u' ' + content.sender.value_or(QString());
    text += u' ' + Letterhead::sender(content).value_or(QString());
    return Classifier::plain(text);
}

void Lessons::noteRename(FileCategory category, const QString &suggested, const QString &chosen, const QString &old)
{
    const QString suggestedStem = stem(suggested);
    const QString chosenStem = stem(chosen);
    // Stems are compared, so a change of extension alone teaches nothing.
    if (chosenStem.isEmpty() || chosenStem == stem(old) || chosenStem == suggestedStem)
        return;
    // The earlier entry goes whatever its category, which leaves one correction per suggested name
    // and puts the new one at the newest end.
    renamed.removeIf([&suggestedStem](const Renamed &entry) { return entry.suggested == suggestedStem; });
    renamed.append(Renamed{category, suggestedStem, chosenStem});
    keepNewest(renamed);
}

void Lessons::noteKind(const Proposal &proposal, FileCategory category)
{
    const FileFacts facts = FileInspector::facts(proposal.original());
    // The proposed name is tried first, and the file's original name only when that yields no
    // word.
    std::optional<QString> word = markingWord(facts, proposal.newName);
    if (!word)
        word = markingWord(facts, proposal.original().fileName());
    if (!word)
        return;
    int times = 1;
    // The count has to be read before the old entry is removed below. Teaching a word as invoice
    // twice gives 2; teaching it as receipt next starts again at 1, because only an unbroken run
    // of one category counts.
    for (auto entry = taught.crbegin(); entry != taught.crend(); ++entry) {
        if (entry->word != *word)
            continue;
        if (entry->category == category)
            times = entry->times.value_or(1) + 1;
        break;
    }
    // Leaves one entry per word, so a new category replaces the old one instead of standing beside
    // it.
    taught.removeIf([&word](const Taught &entry) { return entry.word == *word; });
    taught.append(Taught{*word, category, times});
    keepNewest(taught);
}

void Lessons::notePlace(const FileUrl &url, FileCategory category, const QString &folder)
{
    const FileFacts facts = FileInspector::facts(url);
    const std::optional<QString> word = markingWord(facts, url.fileName());
    if (!word)
        return;
    // Unlike a taught kind, a place is replaced only for the same word and category, so one word
    // can lead invoices and receipts to different folders.
    placed.removeIf(
        [&word, category](const Placed &entry) { return entry.word == *word && entry.category == category; });
    placed.append(Placed{*word, category, folder});
    keepNewest(placed);
}

void Lessons::forgetKind(const QString &word)
{
    taught.removeIf([&word](const Taught &entry) { return entry.word == word; });
}

void Lessons::forgetPlace(const QString &word, const QString &folder)
{
    // The category is not compared, so a folder chosen for several kinds under this word is
    // forgotten for all of them.
    placed.removeIf([&](const Placed &entry) { return entry.word == word && entry.folder == folder; });
}

void Lessons::forgetAll()
{
    renamed.clear();
    taught.clear();
    placed.clear();
}

QList<Lessons::Taught> Lessons::repeated() const
{
    QList<Taught> found;
    for (const Taught &entry : taught) {
        // An entry without a count stands for a single lesson and is left out. The taught-word
        // suggestions in Habits are drawn from this list.
        if (entry.times && *entry.times >= 2)
            found.append(entry);
    }
    return found;
}

std::optional<Lessons::Kind> Lessons::kind(const FileFacts &facts, const FileContent &content) const
{
    const auto entry = newestMarked(taught, facts, content, [](const Taught &) { return true; });
    if (!entry)
        return std::nullopt;
    return Kind{entry->category, entry->word};
}

std::optional<Lessons::Placed> Lessons::place(const FileFacts &facts, const FileContent &content,
                                              FileCategory category) const
{
    // The category is tested before the word, so a newer place for another kind does not hide an
    // older one that fits.
    return newestMarked(placed, facts, content, [category](const Placed &entry) { return entry.category == category; });
}

QStringList Lessons::styleExamples(FileCategory category) const
{
    QStringList examples;
    // Walks from the newest end and stops after three matches, however many renames are stored.
    for (auto entry = renamed.crbegin(); entry != renamed.crend() && examples.size() < 3; ++entry) {
        if (entry->category == category)
            examples.append(u"Not \u201C"_s + entry->suggested + u"\u201D but \u201C"_s + entry->chosen + u"\u201D."_s);
    }
    return examples;
}

QSet<QString> Lessons::exampleTitles(FileCategory category) const
{
    QSet<QString> titles;
    for (const Renamed &entry : renamed) {
        if (entry.category != category)
            continue;
        titles.insert(entry.chosen.toLower());
        // Both forms go into the set; for a name without a stamp they are equal and collapse into
        // one.
        titles.insert(NameBuilder::withoutStamp(entry.chosen).toLower());
    }
    return titles;
}

} // namespace pellam
