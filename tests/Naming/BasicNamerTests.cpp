// The rules' description of a file: candidate lines, subject lines, kind words, pictures, recordings, forms, lengths
// and the shortening of titles.
#include "Naming/BasicNamer.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace pellam;
using pellam::test::TempFolder;
using namespace Qt::Literals::StringLiterals;

namespace {

struct Sample
{
    TempFolder folder;

    FileFacts facts(const QString &name, std::optional<ContentType> type, QStringList origins = {},
                    bool isScreenshot = false) const
    {
        const FileUrl url = FileUrl::fromPath(folder.path() + u'/' + name);
        const QDateTime made(QDate(2024, 3, 4), QTime(10, 0));
        return {url,  name, url.baseName(), url.pathExtension(), std::move(type),
                2048, made, made,           std::move(origins),  isScreenshot};
    }
};

FileContent withText(const QString &text)
{
    FileContent content;
    content.text = text;
    return content;
}

const QDateTime now(QDate(2024, 6, 1), QTime(12, 0));

} // namespace

TEST(BasicNamer, ShortenCutsLongTitlesAtTheirJoints)
{
    const struct
    {
        QString title;
        QString expected;
    } cases[] = {
        {u"Payment receipt from Acme Corp to Ann Lee for order 5521"_s, u"Payment receipt from Acme Corp"_s},
        {u"Minutes of the annual budget review and"_s, u"Minutes of the annual budget review and"_s},
        {u"Quarterly tax filing for the year ending March"_s, u"Quarterly tax filing"_s},
        {u"Annual general meeting notes summary draft of the board members review copy"_s,
         u"Annual general meeting notes summary draft"_s},
        {u"Letter from the office of the district collector in Pune to residents"_s,
         u"Letter from the office of the district collector"_s},
        {u"Request   for   refund"_s, u"Request for refund"_s},
        {u"Notice FROM the housing society TO all members about parking rules"_s, u"Notice FROM the housing society"_s},
        {u"Guide to planting tomatoes peppers and beans in small raised beds"_s,
         u"Guide to planting tomatoes peppers and beans"_s},
    };
    for (const auto &each : cases)
        EXPECT_EQ(BasicNamer::shorten(each.title), each.expected) << each.title.toStdString();
}

TEST(BasicNamer, DurationTextRoundsAndSaysTheLargestUnits)
{
    const struct
    {
        double seconds;
        QString expected;
    } cases[] = {
        {42, u"42s"_s},
        {59.4, u"59s"_s},
        {59.5, u"1m 00s"_s},
        {125.4, u"2m 05s"_s},
        {3599, u"59m 59s"_s},
        {3600, u"1h 00m"_s},
        {3720, u"1h 02m"_s},
        {0, u"0s"_s},
        {-3, u"0s"_s},
        {std::nan(""), u"0s"_s},
        {std::numeric_limits<double>::infinity(), u"0s"_s},
    };
    for (const auto &each : cases)
        EXPECT_EQ(BasicNamer::durationText(each.seconds), each.expected) << each.seconds;
}

TEST(BasicNamer, FormTitleTakesTheFormLineAndAShortNextLine)
{
    const struct
    {
        QString text;
        std::optional<QString> expected;
    } cases[] = {
        {u"Formular\nElterngeld\nName der Mutter\n"_s, u"Formular Elterngeld"_s},
        {u"Antrag auf\nElterngeld\n"_s, u"Antrag auf"_s},
        {u"Formular\n12345 Berlin\n"_s, u"Formular"_s},
        {u"Formular\nkontakt@amt.de\n"_s, u"Formular"_s},
        {u"\tFormulaire de demande  \nCarte vitale\n"_s, u"Formulaire de demande"_s},
        {u"Stadtwerke Bonn\nRechnung Nr. 4411\nBetrag 42,00 EUR\n"_s, std::nullopt},
        {u"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\nFormular\nElterngeld\n"_s, std::nullopt},
    };
    for (const auto &each : cases)
        EXPECT_EQ(BasicNamer::formTitle(each.text), each.expected) << each.text.toStdString();
}

TEST(BasicNamer, PictureTitleNamesTheKindOrTheSite)
{
    const Sample sample;
    const struct
    {
        FileCategory category;
        QStringList origins;
        QString expected;
    } cases[] = {
        {FileCategory::photo, {}, u"Photo of dog"_s},
        {FileCategory::graphic, {}, u"Image of dog"_s},
        {FileCategory::screenshot, {}, u"Screenshot of dog"_s},
        {FileCategory::video, {}, u"Video of dog"_s},
        {FileCategory::photo, {u"pinterest.com"_s}, u"Pinterest photo of dog"_s},
    };
    for (const auto &each : cases)
        EXPECT_EQ(BasicNamer::pictureTitle(u"dog"_s, each.category,
                                           sample.facts(u"IMG_1.jpg"_s, ContentType::jpeg(), each.origins)),
                  each.expected);
}

TEST(BasicNamer, KindWordTablesAreExact)
{
    ASSERT_TRUE(BasicNamer::kindWord(FileCategory::receipt));
    EXPECT_EQ(BasicNamer::kindWord(FileCategory::receipt)->synonyms,
              (QStringList{u"receipt"_s, u"order"_s, u"bill"_s, u"invoice"_s}));
    EXPECT_EQ(BasicNamer::kindWord(FileCategory::contract)->noun, u"agreement"_s);
    EXPECT_FALSE(BasicNamer::kindWord(FileCategory::document));
    EXPECT_EQ(BasicNamer::menuBarWords().size(), 11);
    EXPECT_EQ(BasicNamer::breakWords().size(), 6);
    EXPECT_EQ(BasicNamer::joiningWords().size(), 16);
}

TEST(BasicNamer, KindWordIsAddedUnlessTheTitleSaysTheKind)
{
    const struct
    {
        QString title;
        FileCategory category;
        QString expected;
    } cases[] = {
        {u"Acme Corp"_s, FileCategory::invoice, u"Acme Corp invoice"_s},
        {u"Acme Corp bills"_s, FileCategory::invoice, u"Acme Corp bills"_s},
        {u"Acme-Bill 2024"_s, FileCategory::invoice, u"Acme-Bill 2024"_s},
        {u"Acme"_s, FileCategory::receipt, u"Acme receipt"_s},
        {u"Online order 4411"_s, FileCategory::receipt, u"Online order 4411"_s},
        {u"HDFC Bank"_s, FileCategory::bankStatement, u"HDFC Bank statement"_s},
        {u"Flat 4B lease"_s, FileCategory::contract, u"Flat 4B lease"_s},
        {u"Offer letter Globex"_s, FileCategory::contract, u"Offer letter Globex"_s},
        {u"SkyJet Mumbai Goa"_s, FileCategory::ticket, u"SkyJet Mumbai Goa ticket"_s},
        {u"Billing notes"_s, FileCategory::invoice, u"Billing notes invoice"_s},
        {u"Acme Corp"_s, FileCategory::document, u"Acme Corp"_s},
    };
    for (const auto &each : cases)
        EXPECT_EQ(BasicNamer::withKindWord(each.title, each.category), each.expected) << each.title.toStdString();
}

TEST(BasicNamer, DescribeTakesTitlesFromTheFilesOwnLines)
{
    const Sample sample;
    const struct
    {
        const char *why;
        FileFacts facts;
        FileContent content;
        std::optional<QString> title;
    } cases[] = {
        {"menu bar line dropped",
         sample.facts(u"Screenshot 2024-03-04 at 10.00.00.png"_s, ContentType::png(), {}, true),
         withText(u"File Edit View Window Help\nQuarterly sales dashboard\n"_s),
         u"Quarterly sales dashboard screenshot"_s},
        {"two menu words stay", sample.facts(u"Screenshot 2024-03-04 at 10.00.00.png"_s, ContentType::png(), {}, true),
         withText(u"File Edit\nQuarterly sales dashboard\n"_s), u"File Edit screenshot"_s},
        {"photo credit dropped", sample.facts(u"IMG_2231.jpg"_s, ContentType::jpeg()),
         withText(u"Photo by Ann Lee\nMorning over Lake Como\n"_s), u"Morning over Lake Como"_s},
        {"copyright line dropped", sample.facts(u"IMG_2232.jpg"_s, ContentType::jpeg()),
         withText(u"© Studio Lumen Weddings\nMorning over Lake Como\n"_s), u"Morning over Lake Como"_s},
        {"studio credit with a year dropped", sample.facts(u"IMG_2233.jpg"_s, ContentType::jpeg()),
         withText(u"Lumen Studio Weddings 2021\nMorning over Lake Como\n"_s), u"Morning over Lake Como"_s},
        {"credit kept in a scanned paper", sample.facts(u"IMG_2234.jpg"_s, ContentType::jpeg()),
         [] {
             FileContent content = withText(u"Photo by Ann Lee\nMorning over Lake Como\n"_s);
             content.scanned = true;
             return content;
         }(),
         u"Photo by Ann Lee"_s},
        {"subject line", sample.facts(u"scan_0001.pdf"_s, ContentType::pdf()),
         withText(
             u"Ann Lee\n14 Hill Road\nSubject:   Request   for   refund\nDear Sir,\nPlease return my deposit.\n"_s),
         u"Request for refund"_s},
        {"empty subject passed over", sample.facts(u"scan_0002.pdf"_s, ContentType::pdf()),
         withText(u"Ann Lee\nRe:\nSub - Broken window in flat 4B\nDear Sir,\nPlease repair it.\n"_s),
         u"Broken window in flat 4B"_s},
        {"a till's sub-total is no subject", sample.facts(u"scan_0003.pdf"_s, ContentType::pdf()),
         withText(
             u"MERANTI FLORIST\n(001234-P)\nNO. 4, JALAN MAWAR\nRECEIPT # CS0042\nSUB-TOTAL : 9.00\nTOTAL 9.00\n"_s),
         u"MERANTI FLORIST"_s},
        {"column heads are no title", sample.facts(u"scan_0004.pdf"_s, ContentType::pdf()),
         withText(u"Description Amount\nMeranti Garden Centre\nFern pot 2 x 9.00\n"_s), u"Meranti Garden Centre"_s},
        {"column heads are no heading", sample.facts(u"scan_0005.pdf"_s, ContentType::pdf()),
         [] {
             FileContent content = withText(u"Item Qty Price\nMeranti Garden Centre\nFern pot 2 x 9.00\n"_s);
             content.headings = {u"Item Qty Price"_s};
             return content;
         }(),
         u"Meranti Garden Centre"_s},
        {"a total is no title", sample.facts(u"scan_0006.pdf"_s, ContentType::pdf()),
         withText(u"Total 75.00\nMeranti Garden Centre\n"_s), u"Meranti Garden Centre"_s},
        {"video length", sample.facts(u"VID_0001.mp4"_s, ContentType::forExtension(u"mp4"_s)),
         [] {
             FileContent content;
             content.duration = 125.4;
             return content;
         }(),
         u"Video 2m 05s"_s},
        {"video from a known site",
         sample.facts(u"clip.mp4"_s, ContentType::forExtension(u"mp4"_s), {u"youtube.com"_s}), FileContent(),
         u"YouTube video"_s},
        {"video with a title line", sample.facts(u"clip2.mp4"_s, ContentType::forExtension(u"mp4"_s)),
         withText(u"Garden pond build\n"_s), u"Garden pond build video"_s},
        {"heading that is the sender passed over", sample.facts(u"notice.pdf"_s, ContentType::pdf()),
         [] {
             FileContent content = withText(u"Green Park Residents Association\nAnnual general meeting\n"
                                            u"All members are asked to attend on Sunday.\n"_s);
             content.sender = u"Green Park Residents Association"_s;
             content.headings = {u"Green Park Residents Association"_s, u"Annual general meeting:"_s};
             return content;
         }(),
         u"Annual general meeting"_s},
        {"a contract's own heading, not its address line", sample.facts(u"Vertrag_1.pdf"_s, ContentType::pdf()),
         [] {
             FileContent content = withText(u"Rosenheimer Str. 30\n85560 Ebersberg\nHausverwaltung Ebersberg GmbH\n"
                                            u"MIETVERTRAG\n§ 1 Zwischen der Hausverwaltung (Vermieter) und dem "
                                            u"Mieter wird folgender Mietvertrag geschlossen. Kaution.\n"_s);
             content.sender = u"Hausverwaltung Ebersberg GmbH"_s;
             content.headings = {u"Hausverwaltung Ebersberg GmbH"_s, u"MIETVERTRAG"_s};
             return content;
         }(),
         u"Hausverwaltung Ebersberg GmbH Mietvertrag"_s},
        {"a Dutch contract heading kept as written", sample.facts(u"Vertrag_2.pdf"_s, ContentType::pdf()),
         [] {
             FileContent content = withText(u"Industrieweg 4\n2712 LB Zoetermeer\nDrukkerij Hoogstraten B.V.\n"
                                            u"Arbeidsovereenkomst\nDe ondergetekenden komen het volgende overeen.\n"_s);
             content.sender = u"Drukkerij Hoogstraten B.V."_s;
             content.headings = {u"Drukkerij Hoogstraten B.V."_s, u"Arbeidsovereenkomst"_s};
             return content;
         }(),
         u"Drukkerij Hoogstraten B.V. Arbeidsovereenkomst"_s},
        {"a payslip headed below the employer's address", sample.facts(u"download (4).pdf"_s, ContentType::pdf()),
         [] {
             FileContent content = withText(u"Acme Logistics Ltd\nUnit 4, Thames Valley Park\nReading RG6 1PT\n"
                                            u"Jane Miller\n14 Elm Road\nReading RG2 7HH\nPayslip for October 2026\n"
                                            u"Pay date 31/10/2026\nBasic salary 2,916.67\nNet pay 2,431.88\n"_s);
             content.sender = u"Acme Logistics Ltd"_s;
             return content;
         }(),
         u"Acme Logistics Ltd payslip"_s},
        {"a payslip that says so in its first line, kept as printed",
         sample.facts(u"download (5).pdf"_s, ContentType::pdf()),
         [] {
             FileContent content = withText(u"Acme Logistics Ltd PAYSLIP\nPay date 31/10/2026\nNet pay 2,431.88\n"_s);
             content.sender = u"Acme Logistics Ltd"_s;
             return content;
         }(),
         u"Acme Logistics Ltd PAYSLIP"_s},
        {"video without anything", sample.facts(u"VID_0002.mp4"_s, ContentType::forExtension(u"mp4"_s)), FileContent(),
         std::nullopt},
    };
    for (const auto &each : cases) {
        const auto described = BasicNamer::describe(each.facts, each.content, now);
        EXPECT_EQ(described ? std::optional(described->title) : std::nullopt, each.title) << each.why;
    }
}

TEST(BasicNamer, DescribeFillsDateAmountAndSummaryByKind)
{
    const Sample sample;
    const auto receipt = BasicNamer::describe(
        sample.facts(u"receipt.pdf"_s, ContentType::pdf()),
        withText(u"Acme\nThank you for shopping\n02/03/2024 18:22\nMilk 2.00\nBread 1.50\nTOTAL $3.50\n"
                 u"Paid by card\n"_s),
        now);
    ASSERT_TRUE(receipt);
    EXPECT_EQ(receipt->category, FileCategory::receipt);
    EXPECT_EQ(receipt->title, u"Acme receipt"_s);
    EXPECT_EQ(receipt->summary, FileCategory(FileCategory::receipt).label());
    EXPECT_TRUE(receipt->date.has_value());
    EXPECT_TRUE(receipt->amount.has_value());
    EXPECT_FALSE(receipt->undated);
    EXPECT_FALSE(receipt->settled);

    // Paid at the counter, the shop's "Tax Invoice" is named a receipt, as it is judged.
    const auto till = BasicNamer::describe(sample.facts(u"till.pdf"_s, ContentType::pdf()),
                                           withText(u"Corner Bakery Sdn Bhd\nTAX INVOICE\n02/03/2024\nTotal 39,90\n"
                                                    u"Cash 50.00\nChange 10.10\n"_s),
                                           now);
    ASSERT_TRUE(till);
    EXPECT_EQ(till->category, FileCategory::receipt);
    EXPECT_EQ(till->title, u"Corner Bakery receipt"_s);

    FileContent documented = withText(u"Subject: Request for refund\nDear Sir,\nPlease return my deposit.\n"_s);
    documented.documentTitle = u"Tenancy deposit refund"_s;
    const auto letter = BasicNamer::describe(sample.facts(u"letter.pdf"_s, ContentType::pdf()), documented, now);
    ASSERT_TRUE(letter);
    EXPECT_EQ(letter->title, u"Tenancy deposit refund"_s);
    EXPECT_FALSE(letter->amount.has_value());

    FileContent talk;
    talk.spoken = {{0, u"Hi guys."_s}, {2, u"Today we are fixing a leaking kitchen tap with basic tools."_s}};
    const auto audio =
        BasicNamer::describe(sample.facts(u"Recording 12.m4a"_s, ContentType::forExtension(u"m4a"_s)), talk, now);
    ASSERT_TRUE(audio);
    EXPECT_EQ(audio->category, FileCategory::audio);
    EXPECT_FALSE(audio->date.has_value());
}

// The text of a misread picture names nothing, whatever the picture is; what it shows still may.
TEST(BasicNamer, AMisreadPictureIsNotTitledByItsText)
{
    const Sample sample;
    const struct
    {
        FileFacts facts;
        QString text;
        QStringList labels;
        std::optional<QString> read, misread;
    } cases[] = {
        {sample.facts(u"Screenshot 2024-03-04 at 10.00.00.png"_s, ContentType::png(), {}, true),
         u"Quarterly sales dashboard\n"_s,
         {},
         u"Quarterly sales dashboard screenshot"_s,
         std::nullopt},
        {sample.facts(u"IMG_2231.jpg"_s, ContentType::jpeg()),
         u"Morning over Lake Como\n"_s,
         {},
         u"Morning over Lake Como"_s,
         std::nullopt},
        {sample.facts(u"IMG_2232.jpg"_s, ContentType::jpeg()),
         u"Morning over Lake Como\n"_s,
         {u"animal"_s, u"dog"_s},
         u"Morning over Lake Como"_s,
         u"Photo of dog"_s},
        {sample.facts(u"IMG_4410.jpg"_s, ContentType::jpeg()),
         u"Lemon Cake\nServes 4\nIngredients\n2 cups flour\n1 tbsp sugar\n"_s,
         {},
         u"Lemon Cake recipe"_s,
         std::nullopt},
        {sample.facts(u"IMG_3736.jpg"_s, ContentType::jpeg()),
         u"MERANTI FLORIST\n(001234-P)\nNO. 4, JALAN MAWAR\nRECEIPT # CS0042\nSUB-TOTAL : 9.00\nTOTAL 9.00\n"_s,
         {},
         u"MERANTI FLORIST"_s,
         std::nullopt},
    };
    const auto title = [](const std::optional<FileDescription> &described) {
        return described ? std::optional(described->title) : std::nullopt;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.facts.name.toStdString());
        FileContent content = withText(c.text);
        content.imageLabels = c.labels;
        EXPECT_EQ(title(BasicNamer::describe(c.facts, content, now)).value_or(QString()).startsWith(*c.read), true);
        content.misread = true;
        EXPECT_EQ(title(BasicNamer::describe(c.facts, content, now)), c.misread);
    }
}

TEST(BasicNamer, PictureTitlesOfTheRulesSettlePlainPicturesOnly)
{
    const Sample sample;
    FileContent card = withText(u"Lemon Cake\nServes 4\nIngredients\n2 cups flour\n1 tbsp sugar\n"_s);
    card.imageLabels = {u"food"_s, u"cake"_s};
    const auto plain = BasicNamer::describe(sample.facts(u"IMG_4410.jpg"_s, ContentType::jpeg()), card, now);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->title, u"Lemon Cake recipe"_s);
    EXPECT_TRUE(plain->settled);
    EXPECT_EQ(plain->theme, std::optional<Theme>(Theme::food));
    EXPECT_FALSE(plain->date.has_value());

    FileContent scanned = card;
    scanned.scanned = true;
    const auto fromScan = BasicNamer::describe(sample.facts(u"IMG_4411.jpg"_s, ContentType::jpeg()), scanned, now);
    ASSERT_TRUE(fromScan);
    EXPECT_EQ(fromScan->category, FileCategory::photo);
    EXPECT_EQ(fromScan->title, u"Lemon Cake recipe"_s);
    EXPECT_FALSE(fromScan->settled);

    FileContent dog;
    dog.imageLabels = {u"animal"_s, u"dog"_s};
    const auto labelled = BasicNamer::describe(sample.facts(u"IMG_5000.jpg"_s, ContentType::jpeg()), dog, now);
    ASSERT_TRUE(labelled);
    EXPECT_EQ(labelled->title, u"Photo of dog"_s);
    EXPECT_FALSE(labelled->settled);

    FileContent screen;
    screen.imageLabels = {u"screenshot"_s};
    EXPECT_FALSE(BasicNamer::describe(sample.facts(u"Screenshot 1.png"_s, ContentType::png(), {}, true), screen, now));
}
