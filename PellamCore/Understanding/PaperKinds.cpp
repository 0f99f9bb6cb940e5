// The paper-kind classifiers: model loading, language routing, averaging and the category of the labels.
#include "Understanding/PaperKinds.h"

#include "Foundation/UnicodeText.h"
#include "Understanding/LanguageIdentifier.h"

#include <QMap>
#include <QSet>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam::PaperKinds {
namespace {

// Guesses a paper's category by running the start of its text through trained models and adding up
// the label probabilities. `hypotheses` is the core: it uses the world model when that is loaded
// and `otherLanguage` names a language, otherwise the main model, averaged with the word model if
// there is one. `kind` sums its list by category, while `fineKind` takes the first entry and so
// depends on the list's order. `Models` loads each model on first request and hands out pointers
// into itself, so it must outlive their use.
constexpr qsizetype sampleCharacters = 1500;
constexpr qsizetype mostHypotheses = 8;
constexpr qsizetype fewestWords = 8;
constexpr qsizetype fewestWorldCharacters = 60;
constexpr double surestLanguage = 0.8;

// These names are also the file names looked for, with ".json" added, so changing one means
// renaming the installed model file too.
const QString mainModel = u"PaperKinds"_s;
const QString wordModel = u"PaperWords"_s;
const QString worldModel = u"PaperWorld"_s;

QStringList wordsOf(const QString &text)
{
    QStringList words;
    qsizetype start = -1;
    // Runs one step past the end, which counts as a space, so a last word without white space
    // behind it is still closed: "ab c" gives "ab" at 2 and "c" at 4.
    for (qsizetype at = 0; at <= text.size(); ++at) {
        const bool space = at == text.size() || text.at(at).isSpace();
        if (!space && start < 0)
            start = at;
        else if (space && start >= 0) {
            words.append(text.sliced(start, at - start));
            start = -1;
        }
    }
    return words;
}

qsizetype letterCount(const QString &word)
{
    qsizetype letters = 0;
    for (qsizetype at = 0; at < word.size(); ++at) {
        // Joins a surrogate pair into one code point, since neither half is a letter by itself;
        // the loop then steps over the second half.
        const char32_t codePoint = word.at(at).isHighSurrogate() && at + 1 < word.size()
                                       ? QChar::surrogateToUcs4(word.at(at), word.at(at + 1))
                                       : word.at(at).unicode();
        letters += QChar::isLetter(codePoint) ? 1 : 0;
        at += QChar::requiresSurrogates(codePoint) ? 1 : 0;
    }
    return letters;
}

// The label probabilities of two models averaged, each weighing one half.
QList<Hypothesis> averaged(const QList<Hypothesis> &first, const QList<Hypothesis> &second)
{
    // A label in both lists with 0.6 and 0.8 ends at 0.7; one with 0.4 in a single list ends at
    // 0.2. Labels stand in order of first appearance, so the caller has to sort.
    QList<Hypothesis> combined;
    const auto add = [&combined](const Hypothesis &hypothesis) {
        const auto found = std::find_if(combined.begin(), combined.end(),
                                        [&hypothesis](const Hypothesis &had) { return had.label == hypothesis.label; });
        if (found == combined.end())
            combined.append(Hypothesis{hypothesis.label, 0.5 * hypothesis.probability});
        else
            found->probability += 0.5 * hypothesis.probability;
    };
    for (const Hypothesis &hypothesis : first)
        add(hypothesis);
    for (const Hypothesis &hypothesis : second)
        add(hypothesis);
    return combined;
}

std::optional<FileCategory> categoryOf(const QString &label)
{
    if (const auto fine = fineKinds().constFind(label); fine != fineKinds().cend())
        return *fine;
    // A label outside the table may be a category's own stored name. If it is not that either,
    // there is no category and `kind` skips the label.
    return FileCategory::fromRawValue(label);
}

} // namespace

Models::Models(QStringList folders) : m_folders(std::move(folders))
{
    // Only the names are set here; no model file is looked for until `loaded` is called for its
    // slot.
    m_main.name = mainModel;
    m_words.name = wordModel;
    m_world.name = worldModel;
}

const Models &Models::shared()
{
    static const Models models(ModelFile::standardFolders());
    return models;
}

const TextModel *Models::loaded(Slot &slot) const
{
    // Threads asking for the same slot wait here until the first has finished, so none sees a
    // half-loaded model. The flag also keeps a failed load from being tried again.
    std::call_once(slot.once, [this, &slot] {
        if (const auto path = ModelFile::locate(slot.name + u".json"_s, m_folders))
            slot.model = TextModel::load(*path);
    });
    // The pointer leads into the slot. It stays valid as long as this object, because the model is
    // not replaced after loading and the object cannot be copied.
    return slot.model ? &*slot.model : nullptr;
}

const QHash<QString, FileCategory> &fineKinds()
{
    static const QHash<QString, FileCategory> table = [] {
        const QList<std::pair<FileCategory, QStringList>> groups{
            {FileCategory::invoice,
             {u"freelance_invoice"_s, u"gst_invoice"_s, u"phone_bill"_s, u"property_tax_bill"_s, u"saas_invoice"_s,
              u"service_invoice"_s, u"utility_bill"_s}},
            {FileCategory::receipt,
             {u"cafe_receipt"_s, u"donation_receipt"_s, u"fee_receipt"_s, u"food_delivery"_s, u"fuel_receipt"_s,
              u"online_order"_s, u"payment_confirmation"_s, u"pharmacy_bill"_s, u"rent_receipt"_s, u"ride_receipt"_s,
              u"shop_receipt"_s}},
            {FileCategory::bankStatement,
             {u"bank_statement"_s, u"card_statement"_s, u"investment_statement"_s, u"loan_statement"_s}},
            {FileCategory::taxDocument, {u"tax_form"_s, u"tax_notice"_s}},
            {FileCategory::contract,
             {u"employment_contract"_s, u"nda"_s, u"offer_letter"_s, u"rent_agreement"_s, u"service_agreement"_s}},
            {FileCategory::idDocument,
             {u"aadhaar"_s, u"driving_licence"_s, u"pan_card"_s, u"passport"_s, u"voter_id"_s}},
            {FileCategory::ticket,
             {u"bus_ticket"_s, u"event_ticket"_s, u"flight_ticket"_s, u"hotel_booking"_s, u"train_ticket"_s}},
            {FileCategory::resume, {u"resume"_s}},
            {FileCategory::studyMaterial,
             {u"assignment"_s, u"course_handbook"_s, u"exam_result"_s, u"lecture_notes"_s, u"research_paper"_s,
              u"syllabus"_s}},
            {FileCategory::document,
             {u"blank_form"_s,
              u"certificate"_s,
              u"chat_export"_s,
              u"guide"_s,
              u"insurance_policy"_s,
              u"invitation"_s,
              u"job_description"_s,
              u"letter"_s,
              u"list"_s,
              u"manual"_s,
              u"medical_report"_s,
              u"meeting_notes"_s,
              u"newsletter"_s,
              u"note"_s,
              u"notice"_s,
              u"payslip"_s,
              u"plan"_s,
              u"prescription"_s,
              u"quotation"_s,
              u"release_notes"_s,
              u"report"_s,
              u"warranty"_s}},
            {FileCategory::spreadsheet, {u"sheet"_s}},
            {FileCategory::presentation, {u"slides"_s}},
            {FileCategory::ebook, {u"book"_s}},
            {FileCategory::archive, {u"archive"_s}},
        };
        QHash<QString, FileCategory> made;
        // Turns the groups round into a label-to-category table. A label listed in two groups
        // would end in the later one, because `insert` replaces the earlier entry.
        for (const auto &[category, labels] : groups)
            for (const QString &label : labels)
                made.insert(label, category);
        return made;
    }();
    return table;
}

std::optional<QString> otherLanguage(const QString &text)
{
    static const QSet<QString> supported{u"de"_s, u"fr"_s, u"es"_s, u"it"_s, u"pt"_s, u"nl"_s,      u"ja"_s,
                                         u"ko"_s, u"ru"_s, u"ar"_s, u"tr"_s, u"id"_s, u"zh-Hans"_s, u"zh-Hant"_s};
    static const QSet<QString> unspaced{u"ja"_s, u"zh-Hans"_s, u"zh-Hant"_s};
    const auto guess = LanguageIdentifier::best(leadingGraphemes(text, sampleCharacters));
    // English is not in the set, so English text gives nothing here and goes to the main model.
    if (!guess || guess->probability < surestLanguage || !supported.contains(guess->language))
        return std::nullopt;
    // These languages are written without spaces between words, so the word test below would say
    // nothing about them.
    if (unspaced.contains(guess->language))
        return guess->language;
    const QStringList words = wordsOf(text);
    const auto longWords =
        std::count_if(words.cbegin(), words.cend(), [](const QString &word) { return letterCount(word) > 2; });
    // Doubling the count avoids a rounded half: of 5 words, 3 must be long, as 2 would give 4,
    // which is less than 5.
    return 2 * longWords >= words.size() ? std::optional<QString>(guess->language) : std::nullopt;
}

QList<Hypothesis> hypotheses(const QString &text, const Models &models)
{
    const qsizetype wordCount = wordsOf(text).size();
    const QString sample = leadingGraphemes(text, sampleCharacters);
    // The language is identified only when the world model is there; without it, text in another
    // language goes on to the main model.
    if (const TextModel *world = models.world(); world && otherLanguage(text)) {
        // The character count lets through text without spaces: 80 Japanese characters may be a
        // single word here, yet pass the limit of 60. Cutting to 60 first avoids counting all of a
        // long text.
        if (wordCount >= fewestWords ||
            graphemeCount(leadingGraphemes(text, fewestWorldCharacters)) >= fewestWorldCharacters)
            return world->predict(sample, mostHypotheses);
        // A short text in another language gets no opinion rather than one from the main model.
        return {};
    }
    const TextModel *main = models.main();
    if (wordCount < fewestWords || !main)
        return {};
    QList<Hypothesis> found = main->predict(sample, mostHypotheses);
    if (const TextModel *second = models.words())
        found = averaged(found, second->predict(sample, mostHypotheses));
    // Averaging can change the ranking, and `fineKind` takes the first entry. The stable sort
    // leaves equal labels in the order the main model gave them.
    std::stable_sort(found.begin(), found.end(),
                     [](const Hypothesis &a, const Hypothesis &b) { return a.probability > b.probability; });
    return found;
}

std::optional<Kind> kind(const QString &text, const Models &models)
{
    // Ordered by stored name, so the first of equal sums is the one whose name sorts first.
    QMap<QString, double> sums;
    // Several modest labels can beat a single strong one: "utility_bill" 0.3 and "phone_bill" 0.25
    // make 0.55 for invoice, ahead of "bank_statement" at 0.4.
    for (const Hypothesis &hypothesis : hypotheses(text, models))
        if (const auto category = categoryOf(hypothesis.label))
            sums[category->rawValue()] += hypothesis.probability;
    if (sums.isEmpty())
        return std::nullopt;
    auto best = sums.cbegin();
    for (auto sum = sums.cbegin(); sum != sums.cend(); ++sum)
        if (sum.value() > best.value())
            best = sum;
    // The key was written from a category's own `rawValue`, which is why the result is read back
    // without a test.
    return Kind{*FileCategory::fromRawValue(best.key()), best.value()};
}

std::optional<Hypothesis> fineKind(const QString &text, const Models &models)
{
    const QList<Hypothesis> found = hypotheses(text, models);
    if (found.isEmpty() || !fineKinds().contains(found.first().label))
        return std::nullopt;
    return found.first();
}

bool available(const Models &models)
{
    // Asking loads the main model if nothing has used it yet, so the first call may take as long
    // as a load.
    return models.main() != nullptr;
}

QString whereLoaded(const Models &models)
{
    QStringList lines;
    for (const auto &[name, model] : {std::pair{mainModel, models.main()}, std::pair{wordModel, models.words()},
                                      std::pair{worldModel, models.world()}})
        if (model)
            lines.append(name + u": "_s + model->path());
    lines.sort();
    return lines.join(u'\n');
}

} // namespace pellam::PaperKinds
