// The 54 signals of a finished proposal and the classifiers that weigh them.
#include "Naming/Confidence.h"

#include "Foundation/PlainText.h"
#include "Naming/NameQuality.h"
#include "Understanding/Formats.h"
#include "Understanding/Letterhead.h"
#include "Understanding/TextDates.h"

#include <QSet>

#include <cmath>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace pellam::Confidence {

namespace {

// The categories with a signal of their own; ebook, installer, archive, code and other have none.
const QList<FileCategory> &signalledCategories()
{
    // The one list behind both the "cat_" names and the "cat_" values, so the two stay in step
    // when it changes. A proposal in a category outside it has 0 in each "cat_" signal.
    static const QList<FileCategory> categories{
        FileCategory::invoice,       FileCategory::receipt,     FileCategory::bankStatement, FileCategory::taxDocument,
        FileCategory::contract,      FileCategory::idDocument,  FileCategory::ticket,        FileCategory::resume,
        FileCategory::studyMaterial, FileCategory::document,    FileCategory::screenshot,    FileCategory::photo,
        FileCategory::graphic,       FileCategory::spreadsheet, FileCategory::presentation,  FileCategory::audio,
        FileCategory::video};
    return categories;
}

double flag(bool value)
{
    return value ? 1 : 0;
}

bool isImage(const FileFacts &facts)
{
    return facts.type && facts.type->conforms(ContentType::image());
}

// A picture that is not a paper: no sender, heading or paper kind is asked of it.
bool isPlainPicture(const Inputs &inputs)
{
    // An image whose paper mark is unset counts as a plain picture too; only a clear true or a
    // scan makes it a paper.
    return isImage(inputs.facts) && inputs.content.paper != true && !inputs.content.scanned;
}

// The words of a plain text that hold at least one letter.
QStringList letterWords(const QString &plainText)
{
    QStringList words;
    for (const QString &piece : plainText.split(u' ', Qt::SkipEmptyParts)) {
        // Words of digits alone are dropped: "invoice 2024 acme" gives two words, so a year or
        // number adds nothing to name_words or name_printed.
        if (std::any_of(piece.cbegin(), piece.cend(), [](QChar c) { return c.isLetter(); }))
            words.append(piece);
    }
    return words;
}

qsizetype characterCount(const QString &text)
{
    // Counts code points rather than UTF-16 units, so a letter stored as a surrogate pair counts
    // once against the three-character limits.
    return text.toUcs4().size();
}

// The share of key words the text head holds; −1 when the head is too short or no word is a key word.
double namePrinted(const QStringList &titleWords, const QString &textHead)
{
    QStringList keyWords;
    for (const QString &word : titleWords) {
        // Short, generic and kind words could turn up in many texts, so a match on them would say
        // little about whether the name came from this one.
        if (characterCount(word) >= 3 && !NameQuality::genericWords().contains(word) &&
            !Letterhead::kindNouns().contains(word))
            keyWords.append(word);
    }
    if (characterCount(textHead) < 3 || keyWords.isEmpty())
        return -1;
    const auto found = std::count_if(keyWords.cbegin(), keyWords.cend(),
                                     [&textHead](const QString &word) { return Classifier::has(word, textHead); });
    // A word that stands twice in the title counts twice here. With three key words of which two
    // are in the text head, the result is 0.67; the early return above keeps the divisor from
    // being zero.
    return double(found) / double(keyWords.size());
}

// Whether a telling word of the sender stands in the title: 1, 0, or −1 without a sender.
double senderInName(const std::optional<QString> &sender, const QString &plainTitle)
{
    if (!sender)
        return -1;
    // One matching word is enough. A sender made up only of short words and company endings gives
    // 0, not −1, because a sender was found.
    for (const QString &word : Classifier::plain(*sender).split(u' ', Qt::SkipEmptyParts)) {
        if (characterCount(word) >= 3 && !Letterhead::companyEnds().contains(word) && Classifier::has(word, plainTitle))
            return 1;
    }
    return 0;
}

double datePrinted(const std::optional<FileDescription> &description, const QString &text, const QDateTime &now)
{
    if (!description || !description->date)
        return -1;
    // Both sides are compared as local calendar days, so a different time of day on the same date
    // still matches.
    const QDate day = description->date->toLocalTime().date();
    for (const QDateTime &date : TextClues::dates(text, now, false)) {
        if (date.toLocalTime().date() == day)
            return 1;
    }
    return 0;
}

// Among the letters of the text's first 2000 characters, the share beyond Latin Extended-B.
double nonLatin(const QString &text)
{
    qsizetype letters = 0;
    qsizetype beyond = 0;
    // The cut is made in UTF-16 units and may split a surrogate pair; the lone half becomes the
    // replacement character, which is no letter and so is not counted.
    const QList<uint> scalars = text.left(2000).toUcs4();
    for (const uint scalar : scalars) {
        if (!QChar::isLetter(char32_t(scalar)))
            continue;
        ++letters;
        // Accented letters such as "é" and "ž" lie below this bound, Greek and Cyrillic above it.
        // Latin letters from later blocks, such as the Vietnamese "ế", also count as beyond. Six
        // Cyrillic letters among thirty give 0.2.
        if (scalar >= 0x250)
            ++beyond;
    }
    return letters == 0 ? 0 : double(beyond) / double(letters);
}

std::optional<QByteArray> environment(const char *name)
{
    if (!qEnvironmentVariableIsSet(name))
        return std::nullopt;
    return qgetenv(name);
}

} // namespace

const QStringList &signalNames()
{
    // These names decide what a model is fed: chance() walks this list, so a value whose name is
    // absent here never reaches a model, and a name without a value is fed as 0. Any new signal
    // therefore needs an entry both here and in signalValues().
    static const QStringList names = [] {
        QStringList made{u"paper"_s, u"image"_s, u"screenshot"_s, u"office"_s, u"mail"_s, u"media"_s, u"note"_s};
        for (const FileCategory category : signalledCategories())
            made.append(u"cat_"_s + category.rawValue());
        made << u"rules_certainty"_s << u"rules_agree"_s << u"known"_s << u"headed"_s << u"format_kind"_s
             << u"model_asked"_s << u"model_agree"_s << u"model_named"_s << u"picked_rules"_s << u"second_prob"_s
             << u"second_agree"_s << u"name_changed"_s << u"old_unclear"_s << u"name_words"_s << u"name_printed"_s
             << u"has_sender"_s << u"sender_in_name"_s << u"kind_heading"_s << u"kind_in_name"_s << u"has_date"_s
             << u"date_printed"_s << u"has_amount"_s << u"text_len"_s << u"words_missed"_s << u"scanned"_s
             << u"settled"_s << u"evidence_doubt"_s << u"name_doubt"_s << u"non_latin"_s << u"labels"_s;
        return made;
    }();
    return names;
}

QHash<QString, double> signalValues(const Inputs &inputs, const QDateTime &now, const PaperKinds::Models &paperKinds)
{
    const FileFacts &facts = inputs.facts;
    const FileContent &content = inputs.content;
    const bool plainPicture = isPlainPicture(inputs);
    const QString extension = facts.fileExtension.toLower();
    static const QSet<QString> documents{u"docx"_s, u"doc"_s, u"pages"_s, u"odt"_s, u"rtf"_s};
    static const QSet<QString> mail{u"eml"_s, u"ics"_s, u"vcf"_s, u"msg"_s};
    // Without a description the file's present name is judged instead, so the signals about the
    // name still have something to measure.
    const QString title = inputs.description ? inputs.description->title : facts.baseName;
    const QString plainTitle = Classifier::plain(title);
    const QStringList titleWords = letterWords(plainTitle);

    QHash<QString, double> values;
    values.insert(u"paper"_s, flag(!plainPicture));
    values.insert(u"image"_s, flag(isImage(facts)));
    values.insert(u"screenshot"_s, flag(facts.isScreenshot));
    values.insert(u"office"_s, flag(Formats::spreadsheets().contains(extension) ||
                                    Formats::presentations().contains(extension) || documents.contains(extension)));
    values.insert(u"mail"_s, flag(mail.contains(extension)));
    values.insert(u"media"_s, flag(inputs.category == FileCategory::audio || inputs.category == FileCategory::video));
    values.insert(u"note"_s, flag(extension == "txt"_L1 || extension == "md"_L1));
    for (const FileCategory category : signalledCategories())
        values.insert(u"cat_"_s + category.rawValue(), flag(inputs.category == category));

    // The enumerator's number is the signal itself, so reordering the certainty levels would
    // change what a model sees.
    values.insert(u"rules_certainty"_s, double(int(inputs.reading.certainty)));
    values.insert(u"rules_agree"_s, flag(inputs.reading.category == inputs.category));
    values.insert(u"known"_s, flag(inputs.known));
    values.insert(u"headed"_s, flag(inputs.headed));
    values.insert(u"format_kind"_s, flag(inputs.formatKind));
    // When the model was not asked, model_agree is 0 just as when it disagreed; this signal is
    // what tells the two cases apart.
    values.insert(u"model_asked"_s, flag(inputs.judged.has_value()));
    values.insert(u"model_agree"_s, flag(inputs.judged && inputs.judged->category == inputs.category));
    values.insert(u"model_named"_s, flag(inputs.judged && inputs.judged->titled));
    values.insert(u"picked_rules"_s, flag(inputs.pickedRules));

    // The second opinion on the category comes from the text alone. For plain pictures and empty
    // texts it is not sought, and both of its signals are 0.
    std::optional<PaperKinds::Kind> second;
    if (!plainPicture && !content.text.isEmpty())
        second = PaperKinds::kind(content.text, paperKinds);
    values.insert(u"second_prob"_s, second ? second->probability : 0);
    values.insert(u"second_agree"_s, flag(second && second->category == inputs.category));

    values.insert(u"name_changed"_s, flag(inputs.newName != facts.name));
    values.insert(u"old_unclear"_s, flag(NameQuality::isUnclear(facts.baseName)));
    values.insert(u"name_words"_s, double(titleWords.size()));
    values.insert(u"name_printed"_s, namePrinted(titleWords, Classifier::plain(content.text, 4000)));

    // A plain picture has no sender by definition here, so it gets 0 for has_sender and −1 for
    // sender_in_name.
    const std::optional<QString> sender = plainPicture ? std::nullopt : Letterhead::sender(content);
    values.insert(u"has_sender"_s, flag(sender.has_value()));
    values.insert(u"sender_in_name"_s, senderInName(sender, plainTitle));
    values.insert(u"kind_heading"_s, flag(!plainPicture && Letterhead::kindHeading(content).has_value()));
    values.insert(u"kind_in_name"_s, flag(std::any_of(titleWords.cbegin(), titleWords.cend(), [](const QString &w) {
                      return Letterhead::kindNouns().contains(w);
                  })));

    values.insert(u"has_date"_s, flag(inputs.description && inputs.description->date));
    values.insert(u"date_printed"_s, datePrinted(inputs.description, content.text, now));
    values.insert(u"has_amount"_s, flag(inputs.description && inputs.description->amount));
    // The logarithm keeps long texts from dwarfing the other signals, and the added 1 makes an
    // empty text 0: 99 characters give 2, 9999 give 4.
    values.insert(u"text_len"_s, std::log10(double(characterCount(content.text)) + 1));
    values.insert(u"words_missed"_s, flag(content.wordsMissed));
    values.insert(u"scanned"_s, flag(content.scanned));
    values.insert(u"settled"_s, flag(inputs.description && inputs.description->settled));
    values.insert(u"evidence_doubt"_s, flag(inputs.evidenceDoubt));
    values.insert(u"name_doubt"_s, flag(inputs.nameDoubt));
    values.insert(u"non_latin"_s, nonLatin(content.text));
    values.insert(u"labels"_s, double(content.imageLabels.size()));
    return values;
}

Models::Models(QStringList folders) : m_folders(std::move(folders))
{
    m_main.name = u"Confidence"_s;
    m_rules.name = u"ConfidenceRules"_s;
}

const Models &Models::shared()
{
    static const Models models(ModelFile::standardFolders());
    return models;
}

const ConfidenceModel *Models::loaded(Slot &slot) const
{
    // Each file is looked for once, on first need, even when several threads ask together. A
    // missing file is remembered as missing, so one added later is not picked up by this object.
    // The returned pointer leads into the slot and is good only while this object lives.
    std::call_once(slot.once, [this, &slot] {
        if (const auto path = ModelFile::locate(slot.name + u".json"_s, m_folders))
            slot.model = ConfidenceModel::load(*path);
    });
    return slot.model ? &*slot.model : nullptr;
}

bool isOn(const Models &models)
{
    // Read at each call, unlike the cuts, and only the exact value "1" switches the weighing off.
    if (qgetenv("QUILLORY_NO_CONFIDENCE") == "1")
        return false;
    return models.main() != nullptr;
}

std::optional<double> chance(const QHash<QString, double> &signalMap, bool rulesOnly, const Models &models)
{
    // Without a rules-only model the main one answers for rules-only proposals too.
    const ConfidenceModel *model = rulesOnly && models.rulesOnly() ? models.rulesOnly() : models.main();
    if (!model)
        return std::nullopt;
    QHash<QString, double> fed;
    for (const QString &name : signalNames())
        fed.insert(name, signalMap.value(name, 0));
    return model->yes(fed);
}

// Spaces around the number are allowed. An empty text, "abc", "0,8", "nan" and "inf" give the
// fallback, but the range is not checked: "1.5" is taken as it stands.
double cutFrom(const std::optional<QByteArray> &value, double fallback)
{
    if (!value)
        return fallback;
    bool read = false;
    const double number = QString::fromUtf8(value->trimmed()).toDouble(&read);
    return read && std::isfinite(number) ? number : fallback;
}

double cut()
{
    // Kept from the first call on, so changing the variable later in the same process has no
    // effect.
    static const double value = cutFrom(environment("QUILLORY_CONFIDENCE_CUT"), 0.75);
    return value;
}

double rulesCut()
{
    static const double value = cutFrom(environment("QUILLORY_CONFIDENCE_RULES_CUT"), 0.9);
    return value;
}

std::optional<Verdict> weigh(const QHash<QString, double> &signalMap, bool rulesOnly, const Models &models)
{
    return weigh(signalMap, rulesOnly, cut(), rulesCut(), models);
}

std::optional<Verdict> weigh(const QHash<QString, double> &signalMap, bool rulesOnly, double mainCut,
                             double rulesOnlyCut, const Models &models)
{
    if (!isOn(models))
        return std::nullopt;
    const std::optional<double> probability = chance(signalMap, rulesOnly, models);
    if (!probability)
        return std::nullopt;
    Verdict verdict;
    verdict.probability = *probability;
    // The cut must belong to the model that chance() chose, so the condition is the same as there.
    // With the default cuts, a rules-only chance of 0.8 is not sure against 0.9 when the
    // rules-only model exists, but is sure against 0.75 when the main model stood in.
    verdict.cut = rulesOnly && models.rulesOnly() ? rulesOnlyCut : mainCut;
    verdict.sure = *probability >= verdict.cut;
    // Only an unsure verdict carries a trace, such as "confidence: 0.62 below 0.75". The chance is
    // rounded for display after the comparison, so 0.7496 reads "0.75 below 0.75".
    if (!verdict.sure)
        verdict.trace = u"confidence%1: %2 below %3"_s.arg(rulesOnly ? u" (rules only)"_s : QString())
                            .arg(*probability, 0, 'f', 2)
                            .arg(verdict.cut);
    return verdict;
}

} // namespace pellam::Confidence
