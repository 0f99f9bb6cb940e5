// The naming pipeline's second stage: the file's description, from the best source at hand, then polished.
#include "Naming/NamingPass.h"

#include "Foundation/Regex.h"
#include "Naming/BasicNamer.h"
#include "Naming/NameBuilder.h"
#include "Naming/NameDetails.h"
#include "Naming/NamePatterns.h"
#include "Naming/NamePicker.h"
#include "Naming/ScreenApps.h"
#include "Naming/Versions.h"
#include "Platform/ExtendedAttributes.h"
#include "Platform/LocalCalendar.h"
#include "Reading/Pictures/ModelPictureKind.h"
#include "Records/ContentType.h"
#include "Understanding/Amounts.h"
#include "Understanding/LetterheadTitles.h"
#include "Understanding/ModelPictureTitle.h"
#include "Understanding/TextDates.h"
#include "Understanding/TitleBlock.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

namespace {

const QString notBorneOut = u"Nothing else in it bears out the local language model's name for it."_s;
const QString onlyItsWords = u"Its name is only the words written on it; what it is wasn't clear."_s;

bool isBill(FileCategory category)
{
    return category == FileCategory::invoice || category == FileCategory::receipt ||
           category == FileCategory::bankStatement || category == FileCategory::taxDocument;
}

bool isImage(const FileFacts &facts)
{
    return facts.type && facts.type->conforms(ContentType::image());
}

// Lines that credit a photographer or mark a picture as someone's, rather than say what it shows.
bool isCreditLine(const QString &line)
{
    static const Regex credit(u"^(photo|photos|shot|image|picture)\\s+by\\b|\\b(photography|studio|pictures)\\b.*"
                              "\\b(19|20)\\d{2}\\b|\\bnot for sale\\b|\\bwatermark\\b"_s,
                              Regex::caseInsensitive);
    const QString trimmed = line.trimmed();
    return trimmed.startsWith(u'©') || trimmed.startsWith(u'@') || trimmed.toLower().startsWith(u"(c)"_s) ||
           credit.contains(trimmed);
}

// Downloads and mail attachments carry the freedesktop where-from marks; a file without them was made here.
bool cameFromOutside(const FileFacts &facts)
{
    return xattr::get(facts.url, "user.xdg.origin.url", Links::follow) ||
           xattr::get(facts.url, "user.xdg.referrer.url", Links::follow);
}

FileDescription fromKnown(const KnownDocuments::Known &known, FileCategory category, const FileContent &content,
                          const QDateTime &latest)
{
    std::optional<QDateTime> date;
    if (!known.undated)
        date = known.date ? known.date : TextClues::firstDate(content.text, latest);
    return {known.title, date, known.amount, category, category.label(), known.undated};
}

// Whether the text prints a date on the day of `date`.
bool printsDay(const QString &text, const QDateTime &date, const QDateTime &now)
{
    const LocalCalendar &calendar = LocalCalendar::user();
    const QList<QDateTime> printed = TextClues::dates(text, now, false);
    return std::any_of(printed.cbegin(), printed.cend(),
                       [&](const QDateTime &day) { return calendar.sameDay(day, date); });
}

// The title the model gave a picture: checked against what the picture shows and prints when the model said what it
// is, else the model's title with its sender. A picture with words its name is not borne out by waits for the user.
QString pictureTitle(NamingPass &pass, const Judgement &judged, const FileContent &content,
                     const EngineContext &context)
{
    const QString senderTitle = Letterhead::withSender(*judged.title, content, pass.category);
    if (isBill(pass.category) || !judged.whatItIs)
        return senderTitle;
    const QString &whatItIs = *judged.whatItIs;
    const QString kind = PictureTitle::sharpened(whatItIs, judged.summary, content);
    if (kind != whatItIs)
        context.note([&] { return u"picture kind: %1 (the model said %2)"_s.arg(kind, whatItIs); });
    const QString whichOne = judged.whichOne.value_or(QString());
    const std::optional<QString> name = PictureTitle::forModel(*judged.title, kind, whichOne, judged.summary, content);
    if (name)
        context.note([&] {
            return u"picture name: %1 (what: %2, which: %3)"_s.arg(*name, kind, whichOne.isEmpty() ? u"-"_s : whichOne);
        });
    if (NamingStages::carriesWords(content.text)) {
        std::optional<QString> doubt;
        if (!name)
            doubt = PictureTitle::printed(*judged.title, content) ? onlyItsWords : notBorneOut;
        else if (kind == whatItIs && !PictureTitle::agrees(kind, judged.summary) && !PictureTitle::seen(kind, content))
            doubt = u"The local language model called it “%1”, but its own description doesn't say so."_s.arg(kind);
        if (doubt) {
            pass.nameDoubt = *doubt;
            context.note([&] { return u"picture not sure: "_s + *doubt; });
        }
    }
    return name.value_or(senderTitle);
}

// The description the judgement's title makes, unless the rules' title is the better one.
FileDescription fromJudgement(NamingPass &pass, const FileFacts &facts, const FileContent &content,
                              const Judgement &judged, const EngineContext &context, const QDateTime &now)
{
    std::optional<FileDescription> rules;
    QString modelTitle;
    if (isImage(facts) && content.paper != true) {
        modelTitle = pictureTitle(pass, judged, content, context);
    } else {
        const QString senderTitle = Letterhead::withSender(*judged.title, content, pass.category);
        modelTitle = Letterhead::withoutRecipient(Letterhead::spelledAsPrinted(senderTitle, content.text), content);
        if (!pass.fixed)
            rules = BasicNamer::describe(facts, content, now, context.noter());
    }

    if (rules) {
        const QString picked = NamePicker::best(modelTitle, rules->title, content, pass.category);
        if (picked == rules->title && rules->title != modelTitle) {
            FileDescription kept = *rules;
            kept.category = pass.category;
            pass.pickedRules = true;
            if (!kept.amount)
                kept.amount = Pellamer::printedSum(judged.amount, content.text);
            return kept;
        }
    }

    std::optional<QDateTime> date =
        Pellamer::printedDate(judged.date, content, pass.category, BasicNamer::latestPaperDate(facts, now));
    const bool picker = qEnvironmentVariable("QUILLORY_PICKER") == "1"_L1;
    // A model's date that the paper never prints gives way to the date the rules found printed.
    if (!picker && !pass.category.datedByCreation() && judged.date && !printsDay(content.text, *judged.date, now) &&
        rules && rules->date)
        date = rules->date;
    std::optional<QString> amount = picker ? judged.amount : Pellamer::printedSum(judged.amount, content.text);
    return {BasicNamer::shorten(modelTitle), date, amount, pass.category, judged.summary, false};
}

bool isScreen(const NamingPass &pass, const FileFacts &facts)
{
    return pass.category == FileCategory::screenshot || facts.isScreenshot;
}

// The app a screenshot shows, or the chat it holds; nothing for other screens.
std::optional<QString> screenTitle(const QString &text, const std::optional<QString> &title)
{
    if (std::optional<QString> app = ScreenApps::name(text, title))
        return app;
    return ScreenApps::chat(text);
}

std::optional<FileDescription> source(NamingPass &pass, const FileFacts &facts, const FileContent &content,
                                      const std::optional<Judgement> &judged, const EngineContext &context,
                                      const QDateTime &now)
{
    if (pass.known)
        return fromKnown(*pass.known, pass.category, content, BasicNamer::latestPaperDate(facts, now));
    if (content.locked == true)
        return FileDescription(u"Password-protected PDF"_s, std::nullopt, std::nullopt, pass.category,
                               u"Locked with a password"_s, false);
    if (!judged || !judged->title) {
        std::optional<FileDescription> rules = BasicNamer::describe(facts, content, now, context.noter());
        if (rules) {
            rules->category = pass.category;
        } else if (isScreen(pass, facts)) {
            // A screen whose lines give no title (dates, times) is still named by the app it shows.
            if (const std::optional<QString> app = screenTitle(content.text, std::nullopt))
                rules = FileDescription(*app, std::nullopt, std::nullopt, pass.category, pass.category.label(), false);
        }
        return rules;
    }
    return fromJudgement(pass, facts, content, *judged, context, now);
}

// A picture or video is dated when it was taken; one with no date anywhere that was made here carries none.
void dateByCapture(const NamingPass &pass, FileDescription &description, const FileFacts &facts,
                   const FileContent &content)
{
    const bool video = pass.fixed == FileCategory::video || pass.category == FileCategory::video;
    const std::optional<Moment> moment = Pellamer::moment(facts, content);
    if (moment && moment->taken &&
        (video || pass.category == FileCategory::photo || pass.category == FileCategory::graphic)) {
        description.date = moment->taken;
        return;
    }
    if ((video || pass.category == FileCategory::photo) && !NameBuilder::dateInName(facts.baseName) &&
        facts.origins.isEmpty() && !cameFromOutside(facts))
        description.undated = true;
}

// Whether the paper's e-invoice is a credit note: its total is money going back.
bool isCreditNote(const FileContent &content)
{
    const QList<PrintedCode> codes = content.codes.value_or(QList<PrintedCode>());
    return std::any_of(codes.cbegin(), codes.cend(), [](const PrintedCode &code) {
        return code.kind == PrintedCode::Kind::eInvoice && code.amount && *code.amount < 0;
    });
}

// The amount a code is worth, a credit note's included.
std::optional<QString> writtenWorth(PrintedCode code)
{
    if (code.kind == PrintedCode::Kind::eInvoice && code.amount)
        code.amount = std::abs(*code.amount);
    return code.writtenAmount();
}

// A credit note says so in its name, in place of the invoice's kind word its page may print.
QString creditNoted(const QString &title, const FileContent &content)
{
    static const Regex said(u"(?i)\\bcredit\\s+note\\b"_s);
    static const Regex invoiceWord(u"(?i)\\s+(?:invoice|bill)$"_s);
    if (!isCreditNote(content) || said.contains(title))
        return title;
    return invoiceWord.replacing(title, QString()) + u" credit note"_s;
}

// An invoice is dated by the issue date its e-invoice states: the page may print an order or delivery date first.
void dateByEInvoice(FileDescription &description, const FileContent &content)
{
    if (description.category != FileCategory::invoice)
        return;
    for (const PrintedCode &code : content.codes.value_or(QList<PrintedCode>())) {
        if (code.kind != PrintedCode::Kind::eInvoice || !code.date)
            continue;
        if (const std::optional<QDateTime> issued =
                LocalCalendar::user().at(QDate::fromString(*code.date, Qt::ISODate)))
            description.date = issued;
        return;
    }
}

// A ticket for a trip or event still ahead of when it was saved is dated by its first day ahead, not by when it was
// booked; one for a day gone by keeps the paper's own date.
void dateByTrip(const NamingPass &pass, FileDescription &description, const FileFacts &facts,
                const FileContent &content, const QDateTime &now)
{
    if (pass.category != FileCategory::ticket || description.undated)
        return;
    const QDateTime saved = BasicNamer::latestPaperDate(facts, now);
    const QList<QDateTime> printed = TextClues::dates(content.text, now, false);
    const auto ahead =
        std::find_if(printed.cbegin(), printed.cend(), [&](const QDateTime &day) { return day > saved; });
    if (ahead != printed.cend())
        description.date = *ahead;
}

// Bills take the amount a payment code prints, else the printed total; other kinds carry none.
void amountOf(FileDescription &description, const FileContent &content)
{
    if (!description.category.carriesAmount()) {
        description.amount.reset();
        return;
    }
    for (const PrintedCode &code : content.codes.value_or(QList<PrintedCode>())) {
        if (std::optional<QString> written = writtenWorth(code)) {
            description.amount = std::move(written);
            break;
        }
    }
    if (!description.amount)
        description.amount = TextClues::totalAmount(content.text);
}

void completeTitle(const NamingPass &pass, FileDescription &description, const FileFacts &facts,
                   const FileContent &content, const EngineContext &context)
{
    if (!pass.known) {
        const QString block = TitleBlock::completed(description.title, facts, content, pass.category);
        if (block != description.title) {
            context.note([&] { return u"title block: %1 (was %2)"_s.arg(block, description.title); });
            description.title = BasicNamer::shorten(block);
        }
    }
    if (!pass.known || pass.category == FileCategory::ticket) {
        const QString detailed =
            NameDetails::completed(description.title, facts, content, pass.category, Pellamer::vagueNameWords());
        if (detailed != description.title) {
            context.note([&] { return u"name detail: %1 (was %2)"_s.arg(detailed, description.title); });
            description.title = detailed;
        }
    }
    QString patterned = NamePatterns::apply(description.title, pass.category, content.text);
    if (isScreen(pass, facts)) {
        if (std::optional<QString> screen = screenTitle(content.text, patterned))
            patterned = std::move(*screen);
    }
    if (pass.category == FileCategory::invoice)
        patterned = creditNoted(patterned, content);
    description.title = Versions::marked(patterned, facts.baseName);
}

} // namespace

bool NamingStages::carriesWords(const QString &text)
{
    static const QRegularExpression lineBreaks(u"[\\n\\v\\f\\r\\x{85}\\x{2028}\\x{2029}]"_s);
    QStringList kept = text.split(lineBreaks, Qt::SkipEmptyParts);
    kept.removeIf(isCreditLine);
    const QString joined = kept.join(u' ');
    qsizetype run = 0;
    for (const QChar c : joined) {
        run = c.isLetter() ? run + 1 : 0;
        if (run >= 2)
            return true;
    }
    return false;
}

void NamingStages::title(NamingPass &pass, const FileFacts &facts, const FileContent &content,
                         const std::optional<Judgement> &judged, const EngineContext &context)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    pass.description = source(pass, facts, content, judged, context, now);
    if (!pass.description)
        return;
    FileDescription &description = *pass.description;
    if (!judged && description.theme)
        pass.theme = description.theme;
    dateByCapture(pass, description, facts, content);
    dateByEInvoice(description, content);
    dateByTrip(pass, description, facts, content, now);
    amountOf(description, content);
    completeTitle(pass, description, facts, content, context);
}

} // namespace pellam
