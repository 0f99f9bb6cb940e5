// User rules: matching a file, changing a proposal, the phrases shown and the stored form.
#include "Records/Rule.h"

#include "Foundation/FolderPath.h"
#include "Records/Proposal.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

// Decides whether a rule is about a file, changes a proposal by it, words it for the user and
// stores it as JSON. Matching and changing are separate steps: apply() looks at neither the switch
// nor the conditions, so fits() has to be asked first. The two phrases are built from the same
// fields that matching and changing use, so a new condition or action needs a place in both. The
// action names are indexed by enum value and must keep the order of ActionCases.
constexpr std::array<const char *, Rule::Action::count> actionNames{"move", "leaveAlone", "keepName"};

// Gives false for an empty list, which is why fits() tests for "no words needed" before calling
// it.
bool containsAny(const QString &text, const QStringList &pieces)
{
    return std::any_of(pieces.begin(), pieces.end(),
                       [&](const QString &piece) { return text.contains(piece, Qt::CaseInsensitive); });
}

// Kinds in declaration order, so that equal sets are always written alike.
QList<FileCategory> ordered(const QSet<FileCategory> &kinds)
{
    // A QSet has no fixed order of iteration; without the sort the same rule could be written
    // differently from one save to the next.
    QList<FileCategory> list(kinds.begin(), kinds.end());
    std::sort(list.begin(), list.end(), [](FileCategory a, FileCategory b) { return a < b; });
    return list;
}

QString dotted(const QStringList &extensions)
{
    QStringList list;
    for (const QString &extension : extensions)
        list.append(u'.' + extension);
    return list.join(", "_L1);
}

} // namespace

const char *Rule::Action::rawName(Value value)
{
    return actionNames[value];
}

// Two rules built from the same arguments still compare unequal, since the random id takes part in
// equality.
Rule::Rule(QString text, QSet<FileCategory> kinds, QStringList words, QStringList extensions, QStringList places,
           Action action, QString folder)
    : id(QUuid::createUuid()), text(std::move(text)), kinds(std::move(kinds)), words(std::move(words)),
      extensions(std::move(extensions)), places(std::move(places)), action(action), folder(std::move(folder))
{}

bool Rule::fits(const QString &name, const QString &about, FileCategory category, const QString &fileExtension,
                const QString &folderName) const
{
    if (!isOn)
        return false;
    // Receipts and invoices count as one kind here: a rule that names just one of them accepts
    // both. The widening is done on a copy, so the stored kinds stay as they were.
    QSet<FileCategory> widened = kinds;
    if (widened.contains(FileCategory::receipt) || widened.contains(FileCategory::invoice))
        widened.unite({FileCategory::receipt, FileCategory::invoice});
    if (!widened.isEmpty() && !widened.contains(category))
        return false;
    // The file's extension is lowered but the list isn't, so the list must already be lower case:
    // a file's "PDF" meets the entry "pdf".
    if (!extensions.isEmpty() && !extensions.contains(fileExtension.toLower()))
        return false;
    // Part of the folder's name is enough, in any case: "load" fits "Downloads".
    if (!places.isEmpty() && !std::any_of(places.begin(), places.end(), [&](const QString &place) {
            return folderName.contains(place, Qt::CaseInsensitive);
        }))
        return false;
    // Words match as parts of longer ones, so "tax" is found in "Taxes 2020". The space keeps a
    // name ending in "in" and a description starting with "voice" from reading as "invoice".
    return words.isEmpty() || containsAny(name + u' ' + about, words);
}

Proposal Rule::apply(Proposal proposal, const FileUrl &watched) const
{
    switch (action) {
    // Undoes both halves of the proposal, the new name and the move. The two other actions touch
    // one half each: keepName leaves the proposed destination, and move leaves the proposed name.
    case Action::leaveAlone:
        proposal.newName = proposal.original().fileName();
        proposal.destinationFolder.reset();
        break;
    case Action::keepName:
        proposal.newName = proposal.original().fileName();
        break;
    case Action::move:
        // Here folder is the rule's own relative path, and watched is the base it is placed under.
        proposal.destinationFolder = FolderPath::under(watched, folder);
        break;
    }
    proposal.rule = text;
    return proposal;
}

QString Rule::when() const
{
    // Words such as "pictures" stand for photo and graphic together, so naming the photos is
    // enough. A rule with graphic alone still names it. The change is to a copy and affects the
    // phrase, not the matching.
    QSet<FileCategory> named = kinds;
    if (named.contains(FileCategory::photo))
        named.remove(FileCategory::graphic);
    QStringList names;
    if (named.contains(FileCategory::receipt) && named.contains(FileCategory::invoice)) {
        named.remove(FileCategory::receipt);
        named.remove(FileCategory::invoice);
        names.append(u"Receipts and invoices"_s);
    }
    QStringList plurals;
    for (FileCategory kind : named)
        plurals.append(kind.plural());
    // Sorted by the words shown, since the set's order isn't fixed; the joint receipts phrase was
    // added before and so stays in front.
    std::sort(plurals.begin(), plurals.end());
    names += plurals;

    QStringList parts;
    // Kinds receipt and invoice, extension "pdf" and place "Downloads" give "Receipts and invoices
    // ending .pdf in Downloads". Without kinds the extension becomes the subject, ".pdf files in
    // Downloads", and the "ending" part below is left out so that it isn't said twice.
    if (!names.isEmpty())
        parts.append(names.join(", "_L1));
    else if (!extensions.isEmpty())
        parts.append(dotted(extensions) + " files"_L1);
    else
        parts.append(u"Files"_s);
    if (!names.isEmpty() && !extensions.isEmpty())
        parts.append("ending "_L1 + dotted(extensions));
    if (!words.isEmpty()) {
        QStringList quoted;
        for (const QString &word : words)
            quoted.append(u"\u201C"_s + word + u"\u201D"_s);
        parts.append("mentioning "_L1 + quoted.join(" or "_L1));
    }
    if (!places.isEmpty())
        parts.append("in "_L1 + places.join(" or "_L1));
    return parts.join(u' ');
}

QString Rule::then() const
{
    switch (action) {
    case Action::leaveAlone:
        return u"are left alone"_s;
    case Action::keepName:
        return u"keep their names"_s;
    case Action::move:
        break;
    }
    // An empty folder gets wording of its own, as "go to " would otherwise end without a name.
    return folder.isEmpty() ? u"stay where they are"_s : "go to "_L1 + folder;
}

size_t qHash(const Rule &rule, size_t seed) noexcept
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, rule.id);
    seed = combine(seed, rule.text);
    seed = combine(seed, rule.isOn);
    seed = combine(seed, rule.kinds);
    seed = combine(seed, rule.words);
    seed = combine(seed, rule.extensions);
    seed = combine(seed, rule.places);
    seed = combine(seed, int(Rule::Action::Value(rule.action)));
    return combine(seed, rule.folder);
}

namespace json {

Rule Coder<Rule>::decode(const QJsonValue &value)
{
    const QJsonObject object = Coder<QJsonObject>::decode(value);
    const QList<FileCategory> kinds = require<QList<FileCategory>>(object, "kinds"_L1);
    Rule rule(require<QString>(object, "text"_L1), QSet<FileCategory>(kinds.begin(), kinds.end()),
              require<QStringList>(object, "words"_L1), require<QStringList>(object, "extensions"_L1),
              require<QStringList>(object, "places"_L1), require<Rule::Action>(object, "action"_L1),
              require<QString>(object, "folder"_L1));
    // The constructor has just made a new id and switched the rule on. Both must be overwritten,
    // or a stored rule would change identity at each load and one switched off would come back on.
    rule.id = require<QUuid>(object, "id"_L1);
    rule.isOn = require<bool>(object, "isOn"_L1);
    return rule;
}

QJsonValue Coder<Rule>::encode(const Rule &rule)
{
    QJsonObject object;
    put(object, "id"_L1, rule.id);
    put(object, "text"_L1, rule.text);
    put(object, "isOn"_L1, rule.isOn);
    put(object, "kinds"_L1, ordered(rule.kinds));
    put(object, "words"_L1, rule.words);
    put(object, "extensions"_L1, rule.extensions);
    put(object, "places"_L1, rule.places);
    put(object, "action"_L1, rule.action);
    put(object, "folder"_L1, rule.folder);
    return object;
}

} // namespace json
} // namespace pellam
