// The naming pipeline: a file's kind, its description and title, its name, folder, sureness and doubts.
#include "Naming/NamingFacts.h"
#include "Naming/NamingPass.h"
#include "Platform/ExtendedAttributes.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

using namespace pellam;
using pellam::test::TempFolder;
using pellam::test::withText;
using namespace Qt::Literals::StringLiterals;

namespace {

// These sentences are compared whole with what the engine puts in a proposal's doubts, and the
// sender's one also with the end of a trace line, so rewording one in the engine means rewording
// it here too.
const QString senderDoubt = u"Its name doesn't say who it's from."_s;
const QString lockedDoubt = u"It's locked with a password, so nothing inside could be read."_s;
const QString pictureDoubt = u"Nothing else in it bears out the local language model's name for it."_s;

// Each test makes its own inbox, so destinations can be compared with a real, private folder. The
// files inside are only described: nothing is written to disk here.
struct Inbox
{
    TempFolder temp;

    FileUrl folder() const { return FileUrl::fromPath(temp.path()); }

    FileFacts facts(const QString &name, bool screenshot = false) const
    {
        const FileUrl url = folder().appending(name);
        const QString extension = url.pathExtension();
        // A name without an extension leaves the type empty, so the engine is given no type rather
        // than a wrong one.
        std::optional<ContentType> type;
        if (!extension.isEmpty())
            type = ContentType::forExtension(extension);
        // Both times are the same fixed moment, 1 June 2024 at 10:00. A name that carried
        // 2024-06-01 would have taken it from the file, and a trip counts as past or coming
        // against this day, not against the day the test runs.
        const QDateTime made(QDate(2024, 6, 1), QTime(10, 0));
        return {url, name, url.baseName(), extension, type, 2048, made, made, {}, screenshot};
    }
};

// Clear names may be replaced too, so a test can use a telling file name such as "acme power.pdf"
// and still see what the engine would call it. Switching the model off doesn't discard a judgement
// handed straight to build(): one test below expects such a judgement to be credited as the
// source.
PellamSettings settings()
{
    PellamSettings made;
    made.onlyUnclearNames = false;
    made.useAppleIntelligence = false;
    return made;
}

// Without arguments this is an engine that has learned nothing and uses the settings above. Both
// arguments are taken by value and moved on, so a test can keep changing its own copy without
// touching an engine already made.
Pellamer engine(Lessons lessons = {}, PellamSettings chosen = settings())
{
    return Pellamer(std::move(chosen), std::move(lessons));
}

// Stands in for the model's answer, so no model has to run. An empty category or title means the
// model gave none, which differs from an empty text; tests set the rarer fields, such as the date,
// amount or video kind, afterwards.
Judgement judged(std::optional<FileCategory> category, std::optional<QString> title, const QString &summary = {})
{
    Judgement judgement;
    judgement.category = category;
    judgement.title = std::move(title);
    judgement.summary = summary;
    return judgement;
}

// This lesson ties a word to a kind of file. The lessons about folders go in a separate list,
// `placed`, which the test of learned places fills itself.
Lessons taught(const QString &word, FileCategory category)
{
    Lessons lessons;
    lessons.taught.append({word, category, std::nullopt});
    return lessons;
}

// Holds the word "ACME" as well as the form's own heading, so a lesson about "acme" and the
// recognised form can pull in different directions.
const QString form16 = u"FORM NO. 16\n[See rule 31(1)(a)]\nPART A\nName and address of the Employer: ACME SOFTWARE "
                       "PRIVATE LIMITED, Pune\nAssessment Year 2024 - 25"_s;
// This bill and the next one share their number, date and total; the line "Acme Power" is what
// only this one has. Comparing the two therefore shows what a known sender changes. The name
// should carry 2024-03-12 and the amount should be $84.20.
const QString powerBill = u"Acme Power\nTax Invoice\nInvoice No 5521\nInvoice date: 12 March 2024\nTotal due $84.20"_s;
const QString bareInvoice = u"TAX INVOICE\nInvoice No 5521\nInvoice date: 12 March 2024\nTotal due $84.20"_s;
// States neither a date nor a sum, so a test that needs a sum in a contract adds its own line.
const QString lease = u"Lease agreement\nThis agreement is made between the landlord John Smith and the tenant Mary "
                      "Jones for the flat at 5 High Street. The tenant shall pay monthly and the parties agree to the "
                      "terms below."_s;

} // namespace

// The cases run from the strongest evidence to the weakest: a lesson, the file's type, a heading,
// and last the general reading of the text. Each passes no judgement, so the result is the rules'
// own.
TEST(NamingPipeline, TheKindComesFromWhatSettlesItFirst)
{
    const Inbox inbox;
    struct Case
    {
        QString name;
        QString text;
        Lessons lessons;
        FileCategory category;
    };
    // The three spreadsheets share a name, so only their text can tell them apart. The first has
    // "Tax Invoice" as its second line; the second has totals and payment terms but mentions an
    // invoice only in its last line; the third has just a tax rate and a total. Only the first
    // leaves the spreadsheet kind.
    const QList<Case> cases = {
        // A taught kind outranks the category the file's type settles.
        {u"acme clip.mp4"_s, {}, taught(u"acme"_s, FileCategory::contract), FileCategory::contract},
        // A spreadsheet read as a bill becomes one only when it heads itself so.
        {u"sales.xlsx"_s,
         u"Acme Traders\nTax Invoice\nInvoice No 4411\nDate 03/03/2024\nGrand Total $1,250.00\nAmount due $1,250.00"_s,
         {},
         FileCategory::invoice},
        {u"sales.xlsx"_s,
         u"Acme Traders\nBill to Globex\nDate 03/03/2024\nItem Qty Price\nWidgets 10 $100.00\nSubtotal $1,000.00\n"
         "Tax $250.00\nGrand Total $1,250.00\nAmount due $1,250.00\nPayment terms 30 days\nRef invoice 4411"_s,
         {},
         FileCategory::spreadsheet},
        {u"sales.xlsx"_s, u"Acme\nGST 18%\nTotal 1250.00"_s, {}, FileCategory::spreadsheet},
        // A plainly headed paper is a document.
        {u"menu.pdf"_s, u"Menu\nStarters\nSoup 4.50\nMains\nPasta 12.00"_s, {}, FileCategory::document},
        // Nothing settles it: the reading's category.
        {u"lease.pdf"_s, lease, {}, FileCategory::contract},
        {u"acme form.pdf"_s, form16, {}, FileCategory::taxDocument},
    };
    for (const Case &test : cases) {
        // The engine is made anew for each case, so a lesson from one can't reach the next.
        const Proposal proposal =
            engine(test.lessons).build(inbox.facts(test.name), withText(test.text), std::nullopt, inbox.folder());
        EXPECT_EQ(proposal.category, test.category) << test.name.toStdString();
    }
}

// The counterpart of the taught video above: there the lesson beat a mere file type, here it loses
// to a form recognised from its text. The conflict must not pass silently, so the proposal becomes
// unsure and says why.
TEST(NamingPipeline, AKnownDocumentDropsTheTaughtKindItContradicts)
{
    const Inbox inbox;
    const Proposal proposal =
        engine(taught(u"acme"_s, FileCategory::contract))
            .build(inbox.facts(u"acme form.pdf"_s), withText(form16), std::nullopt, inbox.folder());
    EXPECT_EQ(proposal.category, FileCategory::taxDocument);
    EXPECT_FALSE(proposal.sure);
    ASSERT_FALSE(proposal.doubts.isEmpty());
    // The contradiction is expected last, after any other doubts, and quotes both the taught word
    // and the taught kind.
    EXPECT_EQ(proposal.doubts.last(),
              u"You said \u201Cacme\u201D files are contracts, but this one reads as something else."_s);
    // The dropped kind is no reason either.
    for (const Reason &reason : proposal.why)
        EXPECT_NE(reason.kind, Reason::Kind::learned);
}

// The text speaks of an agreement, terms and parties and prints no sum or bill number, so the
// model's "invoice" is overruled by the reading of the text.
TEST(NamingPipeline, AModelsBillNeedsBillLikeText)
{
    const Inbox inbox;
    const QString text = u"Globex Services\nDear customer, this agreement for services runs under the contract terms "
                         "signed by the parties below and the contract runs one year"_s;
    const Proposal proposal =
        engine().build(inbox.facts(u"globex.pdf"_s), withText(text),
                       judged(FileCategory::invoice, u"Globex invoice"_s, u"A bill."_s), inbox.folder());
    EXPECT_EQ(proposal.category, FileCategory::contract);
    // Only the kind is overruled. The model's summary stays and it remains the source, so a
    // rejected category doesn't throw away the rest of the judgement.
    EXPECT_EQ(proposal.summary, u"A bill."_s);
    EXPECT_EQ(proposal.source, Proposal::Source::appleIntelligence);
}

// The clip has neither text nor a telling name, which leaves the rules nothing to be sure of.
TEST(NamingPipeline, AVideoTakesTheModelsKindWhereItsRulesAreUnsure)
{
    const Inbox inbox;
    const FileFacts facts = inbox.facts(u"clip.mp4"_s);
    // With no category and no title, the video kind is the one thing this judgement can change.
    Judgement meeting = judged(std::nullopt, std::nullopt);
    meeting.videoKind = VideoKind::meeting;
    Judgement other = meeting;
    other.videoKind = VideoKind::other;

    const Pellamer namer = engine();
    const Proposal own = namer.build(facts, FileContent(), std::nullopt, inbox.folder());
    EXPECT_EQ(own.category, FileCategory::video);
    EXPECT_EQ(namer.build(facts, FileContent(), meeting, inbox.folder()).videoKind, VideoKind::meeting);
    // "Other" tells the engine nothing new, so the result must equal what the rules gave without a
    // judgement, whatever that was.
    EXPECT_EQ(namer.build(facts, FileContent(), other, inbox.folder()).videoKind, own.videoKind);
    // The same judgement on a PDF must leave the video kind empty: the field belongs to videos
    // only.
    EXPECT_FALSE(namer.build(inbox.facts(u"clip.pdf"_s), FileContent(), meeting, inbox.folder()).videoKind);
}

TEST(NamingPipeline, KnownDocumentsAndLockedFilesNameThemselves)
{
    const Inbox inbox;
    // An identity card carries no date, whatever dates it prints.
    const Proposal card = engine().build(
        inbox.facts(u"scan.pdf"_s),
        withText(u"INCOME TAX DEPARTMENT GOVT. OF INDIA\nPermanent Account Number Card\nABCDE1234F\nName\n"
                 "RAHUL SHARMA\nDate of Birth 01 January 1990"_s),
        std::nullopt, inbox.folder());
    EXPECT_EQ(card.category, FileCategory::idDocument);
    // The whole name is compared, so the holder's name, the card number and the date of birth are
    // all shown to stay out of it.
    EXPECT_EQ(card.newName, u"PAN card.pdf"_s);

    // A locked file is named so even when the model answered, and is never sure.
    FileContent locked;
    // The content has no text at all, only the mark that it is locked.
    locked.locked = true;
    const Proposal proposal =
        engine().build(inbox.facts(u"statement.pdf"_s), locked,
                       judged(FileCategory::bankStatement, u"Bank statement May"_s), inbox.folder());
    EXPECT_TRUE(proposal.newName.startsWith(u"Password-protected PDF"_s)) << proposal.newName.toStdString();
    EXPECT_FALSE(proposal.sure);
    // The list is compared whole: the lock is the single doubt, with no further ones about a name
    // or sender that couldn't be read.
    EXPECT_EQ(proposal.doubts, QStringList{lockedDoubt});
}

// Being recognised as a boarding pass gives only the kind of paper. The carrier from the first
// line and the route from the fourth have to be added, giving "IndiGo boarding pass Delhi to
// Mumbai"; the check leaves open what follows.
TEST(NamingPipeline, ATicketIsCompletedEvenWhenItIsAKnownDocument)
{
    const Inbox inbox;
    const Proposal proposal = engine().build(
        inbox.facts(u"scan.pdf"_s), withText(u"IndiGo\nBoarding pass\nFlight 6E 204\nDelhi to Mumbai\nSeat 14C"_s),
        std::nullopt, inbox.folder());
    EXPECT_EQ(proposal.category, FileCategory::ticket);
    EXPECT_TRUE(proposal.newName.startsWith(u"IndiGo boarding pass Delhi to Mumbai"_s))
        << proposal.newName.toStdString();
}

// Both titles are possible here, but the model's "Electricity invoice" leaves out the sender that
// the bill prints at its top, so the rules' title is the one kept.
TEST(NamingPipeline, TheRulesTitleWinsWhereThePickerKeepsIt)
{
    const Inbox inbox;
    const Proposal proposal =
        engine().build(inbox.facts(u"scan.pdf"_s), withText(powerBill),
                       judged(FileCategory::invoice, u"Electricity invoice"_s, u"A power bill."_s), inbox.folder());
    EXPECT_EQ(proposal.category, FileCategory::invoice);
    EXPECT_TRUE(proposal.newName.startsWith(u"Acme Power"_s)) << proposal.newName.toStdString();
    EXPECT_EQ(proposal.amount, u"$84.20"_s);
}

// The judgement's sum, $99.00, and its date, 1 May, appear nowhere on the bill, which prints
// $84.20 and 12 March.
TEST(NamingPipeline, TheModelsSumStandsOnlyWhenPrintedUnlessThePickerSwitchIsOn)
{
    const Inbox inbox;
    Judgement judgement = judged(FileCategory::invoice, u"Acme Power invoice"_s);
    judgement.date = QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC);
    judgement.amount = u"$99.00"_s;
    const FileFacts facts = inbox.facts(u"scan.pdf"_s);

    // This has to be built before the variable below is set, because the setting lasts until the
    // end of the test.
    const Proposal checked = engine().build(facts, withText(powerBill), judgement, inbox.folder());
    EXPECT_EQ(checked.amount, u"$84.20"_s);
    EXPECT_TRUE(checked.newName.contains(u"2024-03-12"_s)) << checked.newName.toStdString();

    const test::ScopedVariable picker("QUILLORY_PICKER", "1");
    const Proposal taken = engine().build(facts, withText(powerBill), judgement, inbox.folder());
    // The switch lets the unprinted sum through but not the unprinted date, which still comes from
    // the page.
    EXPECT_EQ(taken.amount, u"$99.00"_s);
    EXPECT_TRUE(taken.newName.contains(u"2024-03-12"_s)) << taken.newName.toStdString();
}

// The code states 80.50 euros and the page prints $84.20, so the result shows which of the two was
// used.
TEST(NamingPipeline, BillsTakeTheCodesAmountAndOtherKindsNone)
{
    const Inbox inbox;
    FileContent bill = withText(powerBill);
    PrintedCode code(PrintedCode::Kind::sepaTransfer);
    code.amount = 80.5;
    code.currency = u"EUR"_s;
    bill.codes = QList<PrintedCode>{code};
    // Compared with the code's own written form, so this test doesn't fix how an amount is
    // spelled.
    EXPECT_EQ(engine().build(inbox.facts(u"scan.pdf"_s), bill, std::nullopt, inbox.folder()).amount,
              code.writtenAmount());

    const Proposal proposal = engine().build(
        inbox.facts(u"lease.pdf"_s), withText(lease + u"\nRent $1,200.00 a month"_s), std::nullopt, inbox.folder());
    // The rent is a printed sum like any other. It is left out because the paper is a contract,
    // not because it wasn't found.
    EXPECT_EQ(proposal.category, FileCategory::contract);
    EXPECT_FALSE(proposal.amount);
}

TEST(NamingPipeline, PicturesAreDatedWhenTakenElseUndated)
{
    // The last part needs a folder whose file system stores user attributes; where there is none
    // the whole test is skipped rather than failed.
    const auto inbox = TempFolder::withUserAttributes();
    if (!inbox)
        GTEST_SKIP() << "no temporary folder keeps user extended attributes";
    const FileUrl folder = FileUrl::fromPath(inbox->path());
    // Unlike the inbox's files these are really written, since an attribute can only be set on a
    // file that exists. The bytes needn't be a picture: the content is passed to build()
    // separately, and 20 is the length of the text written.
    const auto photo = [&](const QString &name) {
        const FileUrl url = FileUrl::fromPath(inbox->write(name, "not really a picture"));
        const QDateTime made(QDate(2024, 6, 1), QTime(10, 0));
        return FileFacts{url,  name, url.baseName(), url.pathExtension(), ContentType::jpeg(), 20, made,
                         made, {},   false};
    };
    const Judgement lake = judged(FileCategory::photo, u"Lake at dusk"_s, u"A lake at dusk."_s);

    FileContent taken;
    // Differs from the file's own times in June 2024, so the name shows which date was taken.
    taken.taken = QDateTime(QDate(2023, 8, 14), QTime(18, 30), Qt::UTC);
    const Proposal dated = engine().build(photo(u"a.jpg"_s), taken, lake, folder);
    EXPECT_EQ(dated.category, FileCategory::photo);
    EXPECT_TRUE(dated.newName.contains(u"2023-08-14"_s)) << dated.newName.toStdString();

    // The file still has its times of 1 June 2024; an exact match on the name proves they aren't
    // used in place of a missing date.
    EXPECT_EQ(engine().build(photo(u"b.jpg"_s), FileContent(), lake, folder).newName, u"Lake at dusk.jpg"_s);

    // A picture that came from outside states no date either: the day it was downloaded is not its own.
    const FileFacts downloaded = photo(u"c.jpg"_s);
    // The origin is recorded on the file itself while the facts keep their empty list of origins.
    // Should setting it fail, the check after it would prove nothing, so the test stops here.
    ASSERT_TRUE(xattr::set(downloaded.url, "user.xdg.origin.url", "https://pictures.example/lake.jpg"));
    EXPECT_EQ(engine().build(downloaded, FileContent(), lake, folder).newName, u"Lake at dusk.jpg"_s);
}

// One judgement meets three situations: words that don't bear out its full title, a credit line
// that counts as no words, and a heading that matches the title.
TEST(NamingPipeline, APictureWithWordsTheModelsNameIsNotCheckedAgainstWaits)
{
    const Inbox inbox;
    FileFacts facts = inbox.facts(u"IMG_0001.jpg"_s);
    Judgement poster = judged(FileCategory::graphic, u"Summer fair poster"_s, u"A poster for a summer fair."_s);
    poster.whatItIs = u"poster"_s;

    const Proposal worded =
        engine().build(facts, withText(u"SUMMER FAIR\nJune 5, Town Hall"_s), poster, inbox.folder());
    // The picture prints "SUMMER FAIR" but the title says "Summer fair poster", so the name waits
    // for the user, and this doubt comes before any others.
    EXPECT_FALSE(worded.sure);
    ASSERT_FALSE(worded.doubts.isEmpty());
    EXPECT_EQ(worded.doubts.first(), pictureDoubt);

    // A credit line is no writing of the picture's own.
    const Proposal credited = engine().build(facts, withText(u"© 2021 Jane Doe"_s), poster, inbox.folder());
    // Only this one doubt is ruled out; whether the proposal is sure is left open.
    EXPECT_FALSE(credited.doubts.contains(pictureDoubt));

    // A name the picture prints as its heading is borne out, and its kind agrees with the model's own description.
    Judgement headed = poster;
    headed.title = u"Summer Fair"_s;
    // The trace is optional, and a test that wants it must supply it. It is shared, so its lines
    // can be read after build() returns.
    EngineContext traced;
    traced.trace = std::make_shared<EngineTrace>();
    const Proposal named =
        engine().build(facts, withText(u"SUMMER FAIR\nJune 5, Town Hall"_s), headed, inbox.folder(), traced);
    EXPECT_TRUE(named.newName.contains(u"Summer Fair"_s, Qt::CaseInsensitive)) << named.newName.toStdString();
    EXPECT_FALSE(named.doubts.contains(pictureDoubt));
    const QStringList lines = traced.trace->lines();
    // Only the start of the line is checked: it shows that the check of picture names ran, without
    // fixing how its outcome is worded.
    EXPECT_TRUE(std::any_of(lines.cbegin(), lines.cend(), [](const QString &line) {
        return line.startsWith(u"picture name: "_s);
    })) << lines.join(u" | "_s).toStdString();
}

// The picture test above relies on this rule. Lines of credit, handle or watermark are set aside,
// and one remaining line with a real word is enough: "© Jane" followed by "Open 9 to 5" counts.
// Single letters and digits, as in "a 1 b 2", don't, while the two letters of "ok" do, even behind
// a Unicode line separator.
TEST(NamingPipeline, CreditAndWatermarkLinesAreNoWords)
{
    const struct
    {
        QString text;
        bool words;
    } cases[] = {
        {u"SUMMER FAIR"_s, true},
        {u"© 2021 Jane Doe"_s, false},
        {u"  @janedoe\n(C) Jane"_s, false},
        {u"Photo by Jane Doe"_s, false},
        {u"Jane Doe Photography 2019"_s, false},
        {u"Not for sale\nWATERMARK"_s, false},
        {u"© Jane\nOpen 9 to 5"_s, true},
        {u"a 1 b 2"_s, false},
        {u"\u2028ok"_s, true},
    };
    for (const auto &test : cases)
        EXPECT_EQ(NamingStages::carriesWords(test.text), test.words) << test.text.toStdString();
}

// The lesson applies because both its word and its kind fit: "acme" is in the file's name and on
// the bill, and the bill is an invoice.
TEST(NamingPipeline, ALearnedPlaceLeadsTheReasonsAndStaysInsideTheFolder)
{
    const Inbox inbox;
    const auto placedIn = [](const QString &folder) {
        Lessons lessons;
        lessons.placed.append({u"acme"_s, FileCategory::invoice, folder});
        return lessons;
    };
    const FileFacts facts = inbox.facts(u"acme power.pdf"_s);

    const Proposal placed =
        engine(placedIn(u"Bills/Power"_s)).build(facts, withText(powerBill), std::nullopt, inbox.folder());
    // The slash separates two folder levels; it doesn't become part of one folder's name.
    EXPECT_EQ(placed.destinationFolder, inbox.folder().appending(u"Bills"_s).appending(u"Power"_s));
    ASSERT_FALSE(placed.why.isEmpty());
    EXPECT_EQ(placed.why.first(), Reason(Reason::Kind::learned, u"you keep these in Bills/Power"_s));

    const Proposal climbing =
        engine(placedIn(u"../../elsewhere"_s)).build(facts, withText(powerBill), std::nullopt, inbox.folder());
    // The steps upwards are dropped and the rest is kept, so "../../elsewhere" ends as "elsewhere"
    // inside the watched folder. Without this a lesson could move files out of it.
    EXPECT_EQ(climbing.destinationFolder, inbox.folder().appending(u"elsewhere"_s));

    PellamSettings unsorted = settings();
    unsorted.sortIntoFolders = false;
    const Proposal staying =
        engine(placedIn(u"Bills"_s), unsorted).build(facts, withText(powerBill), std::nullopt, inbox.folder());
    EXPECT_FALSE(staying.destinationFolder);
    // The reason would lead the list, as it does above, so looking at the first entry is enough. A
    // folder that isn't used must not be given as a reason.
    EXPECT_TRUE(staying.why.isEmpty() || staying.why.first().kind != Reason::Kind::learned);
}

// Uses the bill without a sender first, then the one with it, and then the cases where a weak name
// doesn't matter.
TEST(NamingPipeline, ABillsNameThatNamesNobodyLeadsTheDoubts)
{
    const Inbox inbox;
    const FileFacts facts = inbox.facts(u"scan.pdf"_s);
    const Proposal weak = engine().build(facts, withText(bareInvoice), std::nullopt, inbox.folder());
    EXPECT_EQ(weak.category, FileCategory::invoice);
    EXPECT_FALSE(weak.sure);
    ASSERT_FALSE(weak.doubts.isEmpty());
    // It must come first because it is the reason the proposal is unsure, even though the kind
    // itself is settled.
    EXPECT_EQ(weak.doubts.first(), senderDoubt);

    const Proposal named = engine().build(facts, withText(powerBill), std::nullopt, inbox.folder());
    EXPECT_TRUE(named.sure);
    EXPECT_TRUE(named.doubts.isEmpty());

    // Keeping the current name is never made unsure by the name.
    const Proposal again =
        engine().build(inbox.facts(weak.newName), withText(bareInvoice), std::nullopt, inbox.folder());
    // The engine's own weak name is fed back as the current one. It must come out the same, so a
    // file already handled isn't renamed again and again, and since nothing changes there is
    // nothing left to be unsure about.
    EXPECT_EQ(again.newName, weak.newName);
    EXPECT_TRUE(again.sure);
    EXPECT_EQ(again.source, Proposal::Source::unchanged);
    PellamSettings keeping = settings();
    // With renaming off the name can't be wrong, so the missing sender no longer counts against
    // the proposal.
    keeping.renameFiles = false;
    const Proposal kept = engine({}, keeping).build(facts, withText(bareInvoice), std::nullopt, inbox.folder());
    EXPECT_EQ(kept.newName, facts.name);
    EXPECT_TRUE(kept.sure);

    // Turns the check of names off until the test ends, so it stands after all the parts that need
    // the check. The same weak bill is then sure.
    const test::ScopedVariable noLadder("QUILLORY_NO_LADDER", "1");
    const Proposal unchecked = engine().build(facts, withText(bareInvoice), std::nullopt, inbox.folder());
    EXPECT_TRUE(unchecked.sure);
    EXPECT_FALSE(unchecked.doubts.contains(senderDoubt));
}

// Walks through who can be credited: the rules, the engine's hearing of a recording, a judgement
// without a title, and nobody when the name is kept.
TEST(NamingPipeline, TheSourceSaysWhoShapedTheProposal)
{
    const Inbox inbox;
    const FileFacts facts = inbox.facts(u"scan.pdf"_s);
    const Proposal rules = engine().build(facts, withText(powerBill), std::nullopt, inbox.folder());
    EXPECT_EQ(rules.source, Proposal::Source::basicRules);
    // Without a model's summary the label of the kind takes its place, so the summary isn't left
    // empty.
    EXPECT_EQ(rules.summary, FileCategory(FileCategory::invoice).label());
    EXPECT_EQ(rules.original(), facts.url);
    EXPECT_EQ(rules.destinationFolder, inbox.folder().appending(u"Finance"_s));

    // A spoken title is the engine's own, not the model's.
    Judgement spoken = judged(std::nullopt, u"Quarterly planning"_s, u"A meeting or talk: Quarterly planning."_s);
    // This mark is what separates words heard in a recording from a title the model made up;
    // category and title look the same in both cases.
    spoken.heard = true;
    EXPECT_NE(engine().build(inbox.facts(u"call.mp4"_s), FileContent(), spoken, inbox.folder()).source,
              Proposal::Source::appleIntelligence);

    // A judgement without a title names nothing, so the rules did.
    EXPECT_EQ(
        engine().build(facts, withText(powerBill), judged(FileCategory::invoice, std::nullopt), inbox.folder()).source,
        Proposal::Source::basicRules);

    PellamSettings keeping = settings();
    keeping.renameFiles = false;
    EXPECT_EQ(engine({}, keeping).build(facts, withText(powerBill), std::nullopt, inbox.folder()).source,
              Proposal::Source::unchanged);
}

// The kind is certain and the name is not, and the trace has to show both, so that an unsure
// proposal can be explained from its lines.
TEST(NamingPipeline, TheTraceHoldsTheRulesReadingTheNameDoubtAndTheSignals)
{
    const Inbox inbox;
    EngineContext context;
    context.trace = std::make_shared<EngineTrace>();
    const Proposal proposal =
        engine().build(inbox.facts(u"scan.pdf"_s), withText(bareInvoice), std::nullopt, inbox.folder(), context);
    const QStringList lines = context.trace->lines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), u"rules: invoice certain"_s);
    EXPECT_TRUE(lines.contains(u"name not sure: "_s + senderDoubt)) << lines.join(u" | "_s).toStdString();
    // What was kept is optional, so it is checked to be there before its contents are looked at.
    ASSERT_TRUE(context.trace->kept());
    EXPECT_FALSE(context.trace->kept()->isEmpty());
    EXPECT_FALSE(proposal.sure);
}

namespace {

// Plain page text plus the structured data an e-invoice carries. The payee is spelled in mixed
// case here and in capitals on the test's page, so the name shows whose spelling was used.
FileContent withEInvoice(const QString &text, std::optional<double> amount, const QString &date)
{
    FileContent content = withText(text);
    PrintedCode invoice(PrintedCode::Kind::eInvoice);
    invoice.payee = u"Schreinerei Kappler GmbH & Co. KG"_s;
    invoice.amount = amount;
    invoice.currency = u"EUR"_s;
    invoice.reference = u"RE-2024-117"_s;
    invoice.date = date;
    content.codes = QList<PrintedCode>{invoice};
    return content;
}

} // namespace

// An e-invoice names its paper: the seller, what it is (a credit note gives money back), its total and issue date,
// whatever the page prints first; the seller as the page spells it.
TEST(NamingPipeline, AnEInvoiceNamesItsPaper)
{
    const Inbox inbox;
    const FileFacts facts = inbox.facts(u"XRechnung_31238.pdf"_s);
    // The delivery date, 2 September, is printed before the invoice date, 5 September, so taking
    // the first date on the page would give the wrong name. The heading is filled in for each
    // case.
    const QString page = u"SCHREINEREI KAPPLER GMBH & CO. KG\nTalweg 3, 79098 Freiburg\n%1\nLieferdatum 02.09.2024\n"
                         u"Rechnungsnummer RE-2024-117\nRechnungsdatum 05.09.2024\nEichenregal nach Maß 1 1.200,00\n"
                         u"Gesamtbetrag 1.428,00 €"_s;
    const struct
    {
        const char *name;
        QString heading;
        std::optional<double> amount;
        QString expected;
    } cases[] = {
        {"invoice", u"RECHNUNG"_s, 1428, u"SCHREINEREI KAPPLER GMBH & CO. KG invoice €1,428.00 2024-09-05.pdf"_s},
        {"creditNote", u"GUTSCHRIFT"_s, -1428,
         u"SCHREINEREI KAPPLER GMBH & CO. KG credit note €1,428.00 2024-09-05.pdf"_s},
    };
    // The credit note's total is -1428 in the data. Its sign turns up as the words "credit note",
    // and the name shows €1,428.00 without a minus. Its category is still invoice.
    for (const auto &c : cases) {
        const Proposal proposal = engine().build(facts, withEInvoice(page.arg(c.heading), c.amount, u"2024-09-05"_s),
                                                 std::nullopt, inbox.folder());
        EXPECT_EQ(proposal.category, FileCategory::invoice) << c.name;
        EXPECT_EQ(proposal.newName.toStdString(), c.expected.toStdString()) << c.name;
    }
}

// A screen is named by its app or its chat partner, never by a message, even when no line of it makes a title.
TEST(NamingPipeline, ScreensAreNamedByTheirAppOrChat)
{
    // In the chat the status line with the clock and battery comes first and has to be passed over
    // to reach "Mum". In the calendar the app's Spanish heading becomes "Calendar" and the day
    // shown follows it.
    const Inbox inbox;
    const struct
    {
        const char *what;
        QString name;
        QString text;
        QString expected;
    } screens[] = {
        {"a chat", u"IMG_3318.PNG"_s,
         u"9:41 5G 87%\nMum\nCan you pick up Lily from swimming at 5?\nYes, on my way after work\nThanks love"_s,
         u"Mum chat.PNG"_s},
        {"a calendar of dates and times only", u"Screenshot from 2024-10-08 12-15-30.png"_s,
         u"Activities Mon 10:42\nCalendario - octubre de 2024\nMartes, 8 de octubre de 2024\n09:00 Reunión\n"
         u"12:30 Dentista"_s,
         u"Calendar Martes, 8 de octubre de 2024 2024-10-08.png"_s},
    };
    for (const auto &screen : screens) {
        // The facts say it is a screenshot, as "IMG_3318.PNG" doesn't. That file also gets no
        // date, though its facts carry one, and keeps its capital extension.
        const Proposal proposal =
            engine().build(inbox.facts(screen.name, true), withText(screen.text), std::nullopt, inbox.folder());
        EXPECT_EQ(proposal.category, FileCategory::screenshot) << screen.what;
        EXPECT_EQ(proposal.newName, screen.expected) << screen.what;
    }
}

// A ticket saved before its trip is dated by the trip; one saved after it by the day it prints first.
TEST(NamingPipeline, ATicketIsDatedByItsTripDay)
{
    const Inbox inbox;
    // Counted from today so the trip still lies ahead whenever the test is run; a fixed date would
    // one day be past.
    const QDate ahead = QDate::currentDate().addDays(30);
    const QString trip = u"Corvid Air\nBOARDING PASS\nBooked %1\nFlight CV 2217 London Gatwick (LGW) to Porto (OPO)\n"
                         u"Date %2\nSeat 14C Boarding 06:35"_s;
    // The date is written with English month names whatever the machine's language, to match the
    // rest of the ticket. The booking date comes earlier on the page and must not win here.
    const Proposal coming =
        engine().build(inbox.facts(u"download.pdf"_s),
                       withText(trip.arg(u"2 May 2024"_s, QLocale(QLocale::English).toString(ahead, u"d MMMM yyyy"_s))),
                       std::nullopt, inbox.folder());
    EXPECT_EQ(coming.category, FileCategory::ticket);
    EXPECT_TRUE(coming.newName.contains(ahead.toString(Qt::ISODate))) << coming.newName.toStdString();

    // The trip on 18 May 2024 lies before the file's own date of 1 June, so the ticket counts as
    // saved afterwards and takes the booking day, 2 May.
    const Proposal gone =
        engine().build(inbox.facts(u"download (2).pdf"_s), withText(trip.arg(u"2 May 2024"_s, u"18 May 2024"_s)),
                       std::nullopt, inbox.folder());
    EXPECT_TRUE(gone.newName.contains(u"2024-05-02"_s)) << gone.newName.toStdString();
}
