// The user's rules deciding proposals, and the waiting proposal of a file left unread.
#include "Naming/Pellamer.h"
#include "Platform/ExtendedAttributes.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace pellam;

namespace {

// The words, extensions and places stay empty, so the set of kinds is the rule's only condition.
// An empty set sets no condition at all, and such a rule fits every file.
Rule rule(const QString &text, QSet<FileCategory> kinds, Rule::Action action = Rule::Action::move,
          const QString &folder = u"Kept"_s)
{
    return Rule(text, std::move(kinds), {}, {}, {}, action, folder);
}

// The settings differ from the defaults only in the rules and the sorting switch. The lessons are
// empty, so nothing the user taught can sway an answer.
Pellamer engineWith(const QList<Rule> &rules, bool sortIntoFolders = true)
{
    PellamSettings settings;
    settings.rules = rules;
    settings.sortIntoFolders = sortIntoFolders;
    return Pellamer(settings, Lessons());
}

class FollowingRules : public testing::Test
{
protected:
    // A first answer for a file written into the watched folder: renamed, sent to its kind's folder, wanting a
    // closer look.
    Proposal firstAnswer(const QString &name, FileCategory category = FileCategory::invoice) const
    {
        // The file is really written, so its path exists when the rules look at it. Its name is
        // what a rule that keeps names has to come back to.
        const FileUrl file = FileUrl::fromPath(folder.write(name, "%PDF-1.4\n"));
        // New name, folder and amount all differ from what the rules below would give, so a test
        // can tell a value the rule changed from one it left.
        Proposal proposal(file, u"Northwind Invoice 2024-03-12.pdf"_s, watched().appending(u"Bills"_s), category,
                          u"Invoice from Northwind"_s, Proposal::Source::basicRules, u"324.00 GBP"_s);
        // Both flags start opposite to what a deciding rule sets, so a test sees them flip.
        proposal.sure = false;
        proposal.sharpens = true;
        proposal.doubts = {u"Not sure."_s};
        return proposal;
    }

    // The folder the first answer's file lies in. The expected destinations are built by appending
    // to it.
    FileUrl watched() const { return FileUrl::fromPath(folder.path()); }

    // Each test gets a fixture of its own, so two tests may both write "scan.pdf" without meeting.
    test::TempFolder folder;
};

} // namespace

TEST_F(FollowingRules, WithoutRulesTheProposalComesBackUnchanged)
{
    const Proposal proposal = firstAnswer(u"scan.pdf"_s);
    // The whole proposal is compared, so a change to the flags or the doubts would show as well as
    // one to the name.
    EXPECT_EQ(engineWith({}).following(proposal, watched()), proposal);
    // Rules that don't fit leave it unchanged too.
    EXPECT_EQ(engineWith({rule(u"Contracts to Legal"_s, {FileCategory::contract})}).following(proposal, watched()),
              proposal);
}

TEST_F(FollowingRules, TheFirstFittingRuleDecidesAndMakesTheProposalSure)
{
    const Proposal proposal = firstAnswer(u"scan.pdf"_s);
    Rule off = rule(u"Invoices to Off"_s, {FileCategory::invoice}, Rule::Action::move, u"Off"_s);
    // This rule stands first and fits the invoice. If a switched-off rule were still asked, the
    // file would go to "Off".
    off.isOn = false;
    // Order decides here: the last rule fits everything, including this invoice, but the one
    // before it has already answered.
    const Pellamer engine = engineWith(
        {off, rule(u"Invoices to Bills/2024"_s, {FileCategory::invoice}, Rule::Action::move, u"Bills/2024"_s),
         rule(u"Everything to Other"_s, {}, Rule::Action::move, u"Other"_s)});
    const Proposal decided = engine.following(proposal, watched());
    EXPECT_EQ(decided.rule, u"Invoices to Bills/2024"_s);
    // The slash in "Bills/2024" makes two folder levels below the watched folder, not one folder
    // with a slash in its name.
    EXPECT_EQ(decided.destinationFolder, watched().appending(u"Bills"_s).appending(u"2024"_s));
    EXPECT_EQ(decided.newName, proposal.newName);
    EXPECT_TRUE(decided.sure);
    EXPECT_FALSE(decided.sharpens);
    // Everything else stays as the engine made it.
    EXPECT_EQ(decided.doubts, proposal.doubts);
    EXPECT_EQ(decided.amount, proposal.amount);
    EXPECT_EQ(decided.source, proposal.source);
}

TEST_F(FollowingRules, KindsOfBillsCountForEachOther)
{
    struct Case
    {
        FileCategory ruleKind;
        FileCategory fileKind;
        bool fits;
    };
    // Invoice and receipt are tried in both directions because the match has to be mutual. The
    // last two rows show where the widening ends: neither a contract rule nor a bank statement
    // counts as a kind of bill.
    const Case cases[] = {
        {FileCategory::invoice, FileCategory::receipt, true},
        {FileCategory::receipt, FileCategory::invoice, true},
        {FileCategory::contract, FileCategory::invoice, false},
        {FileCategory::invoice, FileCategory::bankStatement, false},
    };
    for (const Case &c : cases) {
        const Proposal proposal = firstAnswer(u"paper.pdf"_s, c.fileKind);
        // The text "the rule" is only a label. Whether the rule fits rests on its kind alone.
        const Proposal decided = engineWith({rule(u"the rule"_s, {c.ruleKind})}).following(proposal, watched());
        EXPECT_EQ(decided.rule.has_value(), c.fits)
            << c.ruleKind.label().toStdString() << " / " << c.fileKind.label().toStdString();
    }
}

TEST_F(FollowingRules, WordsExtensionsAndPlacesAreMatchedAsTheUserWroteThem)
{
    // An empty list means that the rule sets no such condition, so each row turns on the lists it
    // fills.
    struct Case
    {
        const char *what;
        QStringList words;
        QStringList extensions;
        QStringList places;
        bool fits;
    };
    // Words match as parts of a text, not as whole words: "from north" is found across a space and
    // ends in the middle of "Northwind". In the last row word and extension both hold, but the
    // file isn't in "Desktop", so the rule as a whole doesn't fit.
    const Case cases[] = {
        {"a rule about nothing fits every file", {}, {}, {}, true},
        {"a word of the proposed name, in any case", {u"NORTHWIND"_s}, {}, {}, true},
        {"a word of the summary", {u"from north"_s}, {}, {}, true},
        {"a word of the current name", {u"scan"_s}, {}, {}, true},
        {"a word found nowhere", {u"hetzner"_s}, {}, {}, false},
        {"the file's extension", {}, {u"pdf"_s}, {}, true},
        {"another extension", {}, {u"docx"_s}, {}, false},
        {"part of the folder's name, in any case", {}, {}, {u"SORT"_s}, true},
        {"a place the file isn't in", {}, {}, {u"Desktop"_s}, false},
        {"every part must hold", {u"northwind"_s}, {u"pdf"_s}, {u"Desktop"_s}, false},
    };
    const test::TempFolder parent;
    // The watched folder gets a fixed name of its own, so the place "SORT" meets a known text
    // instead of whatever a temporary folder is called.
    const QString watchedPath = parent.filePath(u"To Sort"_s);
    ASSERT_TRUE(QDir().mkpath(watchedPath));
    const FileUrl inside = FileUrl::fromPath(watchedPath);
    // The upper-case ending is deliberate: the rule's "pdf" has to match it too. "Scan" likewise
    // has to answer to the word "scan".
    const FileUrl file = FileUrl::fromPath(parent.write(u"To Sort/Scan 12.PDF"_s, "%PDF-1.4\n"));
    const Proposal proposal(file, u"Northwind Invoice.pdf"_s, std::nullopt, FileCategory::invoice,
                            u"Invoice from Northwind"_s, Proposal::Source::basicRules, std::nullopt);
    for (const Case &c : cases) {
        // The action doesn't matter here, since the check only asks whether a rule was recorded.
        // Keeping the name needs no folder, so the last argument can stay empty.
        const Rule written(u"rule"_s, {}, c.words, c.extensions, c.places, Rule::Action::keepName, {});
        EXPECT_EQ(engineWith({written}).following(proposal, inside).rule.has_value(), c.fits) << c.what;
    }
}

TEST_F(FollowingRules, AWordOfTheDownloadAddressIsEnough)
{
    // Not every file system stores user extended attributes. Without a folder that does, the test
    // is skipped instead of failing for a reason outside the engine.
    const auto temp = test::TempFolder::withUserAttributes();
    if (!temp)
        GTEST_SKIP() << "No temporary folder here keeps user extended attributes; where-from can't be tried.";
    const FileUrl file = FileUrl::fromPath(temp->write(u"document.pdf"_s, "%PDF-1.4\n"));
    // "hetzner" occurs only in this address, not in the file name, the proposed name or the
    // summary. The rule can therefore fit only if the attribute was read.
    ASSERT_TRUE(xattr::set(file, "user.xdg.origin.url", "https://billing.hetzner.example/invoice/77.pdf"));
    // The proposal starts without a destination, so "Servers" can come only from the rule.
    const Proposal proposal(file, u"Invoice.pdf"_s, std::nullopt, FileCategory::invoice, u"Invoice"_s,
                            Proposal::Source::basicRules, std::nullopt);
    const Rule written(u"Hetzner papers to Servers"_s, {}, {u"hetzner"_s}, {}, {}, Rule::Action::move, u"Servers"_s);
    const Proposal decided = engineWith({written}).following(proposal, FileUrl::fromPath(temp->path()));
    EXPECT_EQ(decided.destinationFolder, FileUrl::fromPath(temp->path()).appending(u"Servers"_s));
}

TEST_F(FollowingRules, EachActionChangesWhatItSays)
{
    const Proposal proposal = firstAnswer(u"scan.pdf"_s);
    // The rule has no conditions and the proposal stays the same, so action and target are the
    // only things that vary between the calls.
    const auto decidedBy = [&](Rule::Action action, const QString &target) {
        return engineWith({rule(u"the rule"_s, {}, action, target)}).following(proposal, watched());
    };

    // Leaving a file alone takes back both parts of the first answer: the old name returns and the
    // destination is emptied.
    const Proposal left = decidedBy(Rule::Action::leaveAlone, {});
    EXPECT_EQ(left.newName, u"scan.pdf"_s);
    EXPECT_FALSE(left.destinationFolder);
    EXPECT_TRUE(left.sure);
    EXPECT_FALSE(left.sharpens);

    // Keeping the name takes back only the rename. The file still goes to the folder the first
    // answer chose.
    const Proposal named = decidedBy(Rule::Action::keepName, {});
    EXPECT_EQ(named.newName, u"scan.pdf"_s);
    EXPECT_EQ(named.destinationFolder, proposal.destinationFolder);

    // A folder path that cleans to nothing keeps the file where it is; one that climbs stays inside.
    EXPECT_FALSE(decidedBy(Rule::Action::move, {}).destinationFolder);
    // Between the slashes there are only blanks, so no folder name is left. The destination is
    // then empty, not the watched folder itself.
    EXPECT_FALSE(decidedBy(Rule::Action::move, u"/ / "_s).destinationFolder);
    // The ".." is dropped and "Taxes" kept, so the result is a child of the watched folder and not
    // its neighbour.
    EXPECT_EQ(decidedBy(Rule::Action::move, u"../Taxes"_s).destinationFolder, watched().appending(u"Taxes"_s));
    EXPECT_EQ(decidedBy(Rule::Action::move, u"Bills/2024"_s).newName, proposal.newName);
}

TEST_F(FollowingRules, AVanishedFileStillGoesThroughTheRules)
{
    Proposal proposal = firstAnswer(u"gone.pdf"_s);
    // The file goes away after the proposal was made. This has to succeed, because with the file
    // still there the test would pass without trying anything.
    ASSERT_TRUE(QFile::remove(proposal.original().path()));
    const Proposal decided =
        engineWith({Rule(u"PDFs to Papers"_s, {}, {}, {u"pdf"_s}, {}, Rule::Action::move, u"Papers"_s)})
            .following(proposal, watched());
    // The extension comes from the file's path, so the rule can fit although there is nothing left
    // on disk to open.
    EXPECT_EQ(decided.destinationFolder, watched().appending(u"Papers"_s));
}

TEST_F(FollowingRules, TheWaitingProposalKeepsTheNameAndWaits)
{
    const FileUrl file = FileUrl::fromPath(folder.write(u"scan 3.pdf"_s, "%PDF-1.4\n"));
    // Only the file and the watched folder go in, no content, so whatever the proposal says comes
    // from the name, the type and the settings.
    const Proposal waiting = engineWith({}).waiting(file, watched());
    EXPECT_EQ(waiting.original(), file);
    EXPECT_EQ(waiting.newName, u"scan 3.pdf"_s);
    EXPECT_EQ(waiting.category, FileCategory::document);
    EXPECT_EQ(waiting.summary, FileCategory(FileCategory::document).label());
    EXPECT_EQ(waiting.source, Proposal::Source::unchanged);
    // The folder name is taken from default settings, as the engine's own is, so the test holds if
    // that default is renamed. Reading it needs documents to have a folder by default.
    EXPECT_EQ(waiting.destinationFolder, watched().appending(*PellamSettings().folderName(FileCategory::document)));
    EXPECT_FALSE(waiting.sure);
    EXPECT_FALSE(waiting.sharpens);
    EXPECT_TRUE(waiting.why.isEmpty());
    EXPECT_TRUE(waiting.doubts.isEmpty());
    EXPECT_FALSE(waiting.amount || waiting.rule || waiting.videoKind || waiting.moment || waiting.occasion);

    // The destination stays empty for two separate reasons: sorting is off altogether here, and
    // below only the folder of this kind is exempt.
    EXPECT_FALSE(engineWith({}, false).waiting(file, watched()).destinationFolder);
    PellamSettings unsorted;
    // The exemption goes by folder name, not by kind, so the name is looked up in the same
    // settings.
    unsorted.unsortedFolders = {*unsorted.folderName(FileCategory::document)};
    EXPECT_FALSE(Pellamer(unsorted, Lessons()).waiting(file, watched()).destinationFolder);
    // The type alone settles some kinds.
    const FileUrl package = FileUrl::fromPath(folder.write(u"tool.deb"_s, "!<arch>\n"));
    EXPECT_EQ(engineWith({}).waiting(package, watched()).category, FileCategory::installer);
}

// A file that couldn't be read in time still follows the rules that need no reading.
TEST_F(FollowingRules, TheWaitingProposalFollowsRulesThatNeedNoReading)
{
    const FileUrl file = FileUrl::fromPath(folder.write(u"Hetzner scan.pdf"_s, "%PDF-1.4\n"));
    const FileUrl package = FileUrl::fromPath(folder.write(u"tool.deb"_s, "!<arch>\n"));
    // Deciding and being sure are kept apart because a rule can do the first without the second,
    // as the last row shows.
    struct Case
    {
        const char *what;
        Rule rule;
        FileUrl file;
        bool decides;
        bool sure;
    };
    // A waiting PDF carries the category document and that kind's label as its summary, though
    // nobody has read it. Rules may not act on either, so the rows for documents and for the word
    // "document" stay undecided. The .deb differs because its type alone makes it an installer.
    const Case cases[] = {
        {"by extension", Rule(u"PDFs"_s, {}, {}, {u"pdf"_s}, {}, Rule::Action::move, u"Papers"_s), file, true, true},
        {"by a word of the name", Rule(u"Hetzner"_s, {}, {u"hetzner"_s}, {}, {}, Rule::Action::move, u"Papers"_s), file,
         true, true},
        {"by place", Rule(u"here"_s, {}, {}, {}, {folder.path().section(u'/', -1)}, Rule::Action::leaveAlone, {}), file,
         true, true},
        {"a kind the type settles", rule(u"Installers"_s, {FileCategory::installer}), package, true, true},
        {"a kind only reading tells", rule(u"Invoices"_s, {FileCategory::invoice}), file, false, false},
        {"a kind only reading tells, even one the type suggests", rule(u"Documents"_s, {FileCategory::document}), file,
         false, false},
        {"a word only the summary holds", Rule(u"docs"_s, {}, {u"document"_s}, {}, {}, Rule::Action::move, u"D"_s),
         file, false, false},
        {"keeping the name leaves the folder a guess",
         Rule(u"keep"_s, {}, {}, {u"pdf"_s}, {}, Rule::Action::keepName, {}), file, true, false},
    };
    for (const Case &c : cases) {
        const Proposal waiting = engineWith({c.rule}).waiting(c.file, watched());
        EXPECT_EQ(waiting.rule.has_value(), c.decides) << c.what;
        // A rule that only keeps the name says nothing about the folder, which was guessed from
        // the type. That row is decided but not sure, while a move or leaving alone settles both.
        EXPECT_EQ(waiting.sure, c.sure) << c.what;
        EXPECT_FALSE(waiting.sharpens) << c.what;
        // This holds in every row, decided or not, since an unread file has no better name to
        // offer.
        EXPECT_EQ(waiting.newName, c.file.fileName()) << c.what;
    }
    // The loop sees only that a rule decided. This checks that its folder also replaces the one
    // for documents.
    const Proposal moved =
        engineWith({Rule(u"PDFs"_s, {}, {}, {u"pdf"_s}, {}, Rule::Action::move, u"Papers"_s)}).waiting(file, watched());
    EXPECT_EQ(moved.destinationFolder, watched().appending(u"Papers"_s));
}
