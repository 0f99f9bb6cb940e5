// Engine settings and the user's rules: defaults, the stored document, key-wise merges, folders and rule matching.
#include "Records/PellamSettings.h"
#include "Records/Proposal.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Text that isn't valid JSON, or whose top level isn't an object, reaches the coder as an empty
// object, because Qt returns an empty one instead of failing. A mistyped literal would therefore
// decode as plain defaults.
PellamSettings decode(const char *text)
{
    return json::Coder<PellamSettings>::decode(QJsonDocument::fromJson(text).object());
}

QJsonObject encode(const PellamSettings &settings)
{
    return json::Coder<PellamSettings>::encode(settings).toObject();
}

// Each call makes a rule with a fresh id, so a test that compares rules has to hold on to one
// instance. After the text come kinds, words, extensions, places, action and folder.
Rule acmeRule()
{
    return Rule(u"Put Acme invoices into Finance/2024"_s, {FileCategory::invoice}, {u"acme"_s}, {u"pdf"_s},
                {u"Downloads"_s}, Rule::Action::move, u"Finance/2024"_s);
}

} // namespace

TEST(PellamSettings, DefaultsWriteAllTwentyKeys)
{
    const QJsonObject stored = encode(PellamSettings());
    // The count makes an added key fail here until the test is updated, even though only eight
    // values are spelled out below.
    EXPECT_EQ(stored.size(), 20);
    EXPECT_EQ(stored.value(u"separator"), QJsonValue(u"space"_s));
    EXPECT_EQ(stored.value(u"dateStyle"), QJsonValue(u"day"_s));
    EXPECT_EQ(stored.value(u"datePosition"), QJsonValue(u"end"_s));
    EXPECT_EQ(stored.value(u"timing"), QJsonValue(u"arrival"_s));
    EXPECT_EQ(stored.value(u"folderNames"), QJsonValue(QJsonObject()));
    EXPECT_EQ(stored.value(u"unsortedFolders"), QJsonValue(QJsonArray()));
    EXPECT_EQ(stored.value(u"automatic"), QJsonValue(false));
    EXPECT_EQ(stored.value(u"namesFromCalendar"), QJsonValue(false));
    EXPECT_EQ(json::Coder<PellamSettings>::decode(stored), PellamSettings());
}

TEST(PellamSettings, MissingOrNullKeysTakeTheirDefaults)
{
    EXPECT_EQ(decode("{}"), PellamSettings());
    PellamSettings automatic;
    automatic.automatic = true;
    EXPECT_EQ(decode(R"({"automatic":true,"somethingNew":[1,2]})"), automatic);
    // Null counts as missing, both for a single choice and for a list.
    EXPECT_EQ(decode(R"({"timing":null,"rules":null})"), PellamSettings());
}

TEST(PellamSettings, AWrongValueFailsTheWholeDocument)
{
    // Each text has one fault, so a row that stops throwing points at one check. Raw values are
    // matched by exact case, which is why Day fails where day is the stored form, and an
    // incomplete rule spoils the settings around it instead of being dropped.
    for (const char *bad :
         {R"({"separator":"comma"})", R"({"renameFiles":"yes"})", R"({"separator":1})", R"({"dateStyle":"Day"})",
          R"({"folderNames":{"Finance":3}})", R"({"folderNames":["Finance"]})", R"({"unsortedFolders":"Finance"})",
          R"({"rules":[{"text":"x"}]})", R"({"rules":{}})"})
        EXPECT_THROW(decode(bad), DecodingError) << bad;
    // The helper can't make this case: it would turn the array into an empty object, which decodes
    // without error.
    EXPECT_THROW(json::Coder<PellamSettings>::decode(QJsonArray()), DecodingError);
}

TEST(PellamSettings, EveryFieldRoundTrips)
{
    PellamSettings settings;
    settings.renameFiles = false;
    settings.folderNames = {{u"Finance"_s, u"Money"_s}};
    settings.unsortedFolders = {u"Code"_s, u"Audio"_s};
    settings.rules = {acmeRule()};
    settings.dateStyle = PellamSettings::DateStyle::month;
    settings.datePosition = PellamSettings::DatePosition::start;
    settings.separator = PellamSettings::Separator::underscore;
    settings.timing = PellamSettings::Timing::evening;
    settings.gatherDuplicates = false;
    const QByteArray text = QJsonDocument(encode(settings)).toJson();
    EXPECT_EQ(json::Coder<PellamSettings>::decode(QJsonDocument::fromJson(text).object()), settings);
}

TEST(PellamSettings, DifferingNamesTheChangedKeys)
{
    const PellamSettings defaults;
    EXPECT_TRUE(PellamSettings::differing(defaults, PellamSettings()).isEmpty());
    PellamSettings dashed;
    dashed.separator = PellamSettings::Separator::dash;
    EXPECT_EQ(PellamSettings::differing(defaults, dashed), (QSet<QString>{u"separator"_s}));
    PellamSettings ruled = dashed;
    ruled.rules.append(acmeRule());
    EXPECT_EQ(PellamSettings::differing(defaults, ruled), (QSet<QString>{u"separator"_s, u"rules"_s}));

    // Sets are compared as sets, whatever order they were filled in.
    PellamSettings one, other;
    one.unsortedFolders = {u"Code"_s, u"Audio"_s, u"Video"_s};
    other.unsortedFolders = {u"Video"_s, u"Code"_s, u"Audio"_s};
    EXPECT_TRUE(PellamSettings::differing(one, other).isEmpty());
}

TEST(PellamSettings, KeepingTakesOnlyTheChosenKeys)
{
    // Three settings differ from the defaults here. Keeping only the separator has to put the
    // other two back, so the result is the defaults plus the chosen keys.
    PellamSettings stored;
    stored.separator = PellamSettings::Separator::dash;
    stored.automatic = true;
    stored.rules = {acmeRule()};

    PellamSettings expected;
    expected.separator = PellamSettings::Separator::dash;
    EXPECT_EQ(stored.keeping({u"separator"_s}), expected);
    EXPECT_EQ(stored.keeping({u"noSuchKey"_s, u"another"_s}), PellamSettings());
    EXPECT_EQ(stored.keeping({}), PellamSettings());

    // Taking the keys from the encoded form keeps this check complete when a setting is added,
    // with no list to update by hand.
    QSet<QString> all;
    for (const QString &key : encode(stored).keys())
        all.insert(key);
    EXPECT_EQ(stored.keeping(all), stored);
}

TEST(PellamSettings, FolderNamesFollowTheUsersChoice)
{
    PellamSettings settings;
    EXPECT_EQ(settings.folderName(FileCategory::invoice), u"Finance"_s);
    EXPECT_FALSE(settings.folderName(FileCategory::other).has_value());

    // The map is keyed by built-in folder, not by category, so one entry renames the folder for
    // invoices and receipts alike. The chosen name is cleaned on the way out: the colon in Money:
    // Bills becomes a spaced dash, giving Money - Bills.
    settings.folderNames = {{u"Finance"_s, u"Money: Bills"_s}};
    EXPECT_EQ(settings.folderName(FileCategory::invoice), u"Money - Bills"_s);
    EXPECT_EQ(settings.folderName(FileCategory::receipt), u"Money - Bills"_s);
    // Cleaning leaves nothing of a name made of dots and spaces, so the built-in name is used
    // again.
    settings.folderNames = {{u"Finance"_s, u" . . "_s}};
    EXPECT_EQ(settings.folderName(FileCategory::invoice), u"Finance"_s);
    // Unsorted folders are also listed by built-in name, and a listed folder leaves its categories
    // with no folder at all.
    settings.unsortedFolders = {u"Finance"_s};
    EXPECT_FALSE(settings.folderName(FileCategory::invoice).has_value());

    settings.folderNames = {{u"Images"_s, u"Pictures"_s}};
    EXPECT_EQ(settings.folderName(FileCategory::photo), u"Pictures"_s);
    EXPECT_EQ(settings.folderName(FileCategory::graphic), u"Pictures"_s);
    EXPECT_FALSE(settings.folderName(FileCategory::other).has_value());
}

TEST(PellamSettings, FoldersAndEnumerations)
{
    const QStringList &folders = PellamSettings::folders();
    EXPECT_EQ(folders.size(), 12);
    EXPECT_EQ(folders.first(), u"Finance"_s);
    EXPECT_EQ(folders.last(), u"Code"_s);
    // removeDuplicates changes the list it is called on, hence the copy. It returns the number of
    // entries removed, so 0 means the names are distinct.
    EXPECT_EQ(QStringList(folders).removeDuplicates(), 0);

    EXPECT_EQ(PellamSettings::Separator(PellamSettings::Separator::space).character(), u" "_s);
    EXPECT_EQ(PellamSettings::Separator(PellamSettings::Separator::dash).character(), u"-"_s);
    EXPECT_EQ(PellamSettings::Separator(PellamSettings::Separator::underscore).character(), u"_"_s);
    EXPECT_EQ(PellamSettings::DateStyle::allCases().size(), 3u);
    EXPECT_EQ(PellamSettings::DatePosition::fromRawValue(u"start"), PellamSettings::DatePosition::start);
    EXPECT_FALSE(PellamSettings::Timing::fromRawValue(u"Hourly").has_value());
}

TEST(Rule, StoredFormNeedsAllNineKeys)
{
    const Rule rule = acmeRule();
    const QJsonObject stored = json::Coder<Rule>::encode(rule).toObject();
    EXPECT_EQ(stored.size(), 9);
    // QUuid writes lower-case hex digits, while the stored id is in upper case, so the expected
    // text has to be converted.
    EXPECT_EQ(stored.value(u"id").toString(), rule.id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(stored.value(u"kinds"), QJsonValue(QJsonArray{u"invoice"_s}));
    EXPECT_EQ(json::Coder<Rule>::decode(stored), rule);

    // Unlike the settings, a rule has no defaults for missing keys. Removing one key at a time
    // from a fresh copy shows that each is required by itself.
    for (const QString &key : stored.keys()) {
        QJsonObject partial = stored;
        partial.remove(key);
        EXPECT_THROW(json::Coder<Rule>::decode(partial), DecodingError) << key.toStdString();
    }
    QJsonObject badAction = stored;
    badAction.insert(u"action"_s, u"delete"_s);
    EXPECT_THROW(json::Coder<Rule>::decode(badAction), DecodingError);
    EXPECT_NE(acmeRule(), acmeRule()); // each new rule has its own id
}

TEST(Rule, FitsByKindExtensionPlaceAndWord)
{
    const Rule rule = acmeRule();
    const QString place = u"Old Downloads"_s;
    // Case is ignored for the word and the extension: acme is found in ACME-2024 and PDF matches
    // pdf. The place only has to contain the rule's place, since Old Downloads passes for
    // Downloads. With the text empty, the word can only come from the name.
    EXPECT_TRUE(rule.fits(u"ACME-2024.pdf"_s, QString(), FileCategory::invoice, u"PDF"_s, place));
    // Two looser matches at once: a rule for invoices also takes receipts, and the word is found
    // in the file's text, even as the start of the longer Acmeco.
    EXPECT_TRUE(rule.fits(u"scan.pdf"_s, u"Acmeco invoice"_s, FileCategory::receipt, u"pdf"_s, place));
    EXPECT_FALSE(rule.fits(u"ACME.pdf"_s, QString(), FileCategory::contract, u"pdf"_s, place));
    // Extensions, unlike places, need a whole match: pdfx is refused though it begins with pdf.
    EXPECT_FALSE(rule.fits(u"ACME.pdfx"_s, QString(), FileCategory::invoice, u"pdfx"_s, place));
    EXPECT_FALSE(rule.fits(u"ACME.pdf"_s, QString(), FileCategory::invoice, u"pdf"_s, u"Desktop"_s));
    EXPECT_FALSE(rule.fits(u"Globex.pdf"_s, QString(), FileCategory::invoice, u"pdf"_s, place));
    Rule off = rule;
    off.isOn = false;
    EXPECT_FALSE(off.fits(u"ACME.pdf"_s, QString(), FileCategory::invoice, u"pdf"_s, place));

    // An empty list sets no condition, so this rule fits even a file without text or extension.
    const Rule any(u"anything"_s, {}, {}, {}, {}, Rule::Action::keepName, QString());
    EXPECT_TRUE(any.fits(u"x"_s, QString(), FileCategory::other, QString(), u"Desktop"_s));
    const Rule photos(u"photos"_s, {FileCategory::photo}, {}, {u"jpg"_s}, {}, Rule::Action::leaveAlone, QString());
    // The extension passed in is jpg, whatever the name says, so only the kind can refuse this
    // file: a rule for photos doesn't take in graphics.
    EXPECT_FALSE(photos.fits(u"a.png"_s, QString(), FileCategory::graphic, u"jpg"_s, u"Desktop"_s));
    EXPECT_FALSE(photos.fits(u"a.jpeg"_s, QString(), FileCategory::photo, u"jpeg"_s, u"Desktop"_s));
    EXPECT_TRUE(photos.fits(u"a.JPG"_s, QString(), FileCategory::photo, u"JPG"_s, u"Desktop"_s));
}

TEST(Rule, ApplyChangesNameOrPlaceAndNamesTheRule)
{
    const FileUrl watched = FileUrl::fromPath(u"/home/ann/Downloads"_s);
    const Proposal made(watched.appending(u"scan 3.pdf"_s), u"Acme invoice.pdf"_s, watched.appending(u"Finance"_s),
                        FileCategory::invoice, QString(), Proposal::Source::basicRules, std::nullopt);

    const Proposal moved = acmeRule().apply(made, watched);
    EXPECT_EQ(moved.newName, u"Acme invoice.pdf"_s);
    // The rule's folder is counted from the watched folder, not from the proposed one, so Finance
    // appears once in the result and not twice.
    EXPECT_EQ(moved.destinationFolder, FileUrl::fromPath(u"/home/ann/Downloads/Finance/2024"_s));
    EXPECT_EQ(moved.rule, acmeRule().text);

    Rule nowhere = acmeRule();
    // No part of this path has a usable name once cleaned, so there is no destination. The Finance
    // folder proposed earlier is dropped too and doesn't serve as a fallback.
    nowhere.folder = u"//..//: /"_s;
    EXPECT_FALSE(nowhere.apply(made, watched).destinationFolder.has_value());
    EXPECT_EQ(nowhere.then(), u"go to //..//: /"_s);

    Rule alone = acmeRule();
    alone.action = Rule::Action::leaveAlone;
    const Proposal left = alone.apply(made, watched);
    EXPECT_EQ(left.newName, u"scan 3.pdf"_s);
    EXPECT_FALSE(left.destinationFolder.has_value());

    Rule keep = acmeRule();
    keep.action = Rule::Action::keepName;
    const Proposal kept = keep.apply(made, watched);
    EXPECT_EQ(kept.newName, u"scan 3.pdf"_s);
    // Keeping the name undoes only the rename. The folder already proposed stays, and the rule's
    // own Finance/2024 isn't used.
    EXPECT_EQ(kept.destinationFolder, made.destinationFolder);
}

TEST(Rule, PhrasesSayWhichFilesAndWhatHappens)
{
    using K = FileCategory;
    // The rows fix the wording where parts meet. Receipts with invoices form one phrase and a
    // further kind follows after a comma; photos with graphics read as Photos, while graphics
    // alone read as Graphics. Extensions alone give ".pdf, .zip files", but beside a kind they
    // become "ending .png".
    const struct
    {
        Rule rule;
        const char *when;
    } rows[] = {
        {Rule(u""_s, {K::receipt, K::invoice}, {u"Acme"_s}, {}, {}, Rule::Action::move, u"Finance"_s),
         "Receipts and invoices mentioning \u201CAcme\u201D"},
        {Rule(u""_s, {}, {}, {u"pdf"_s, u"zip"_s}, {}, Rule::Action::move, QString()), ".pdf, .zip files"},
        {Rule(u""_s, {K::screenshot}, {}, {u"png"_s}, {u"Desktop"_s}, Rule::Action::move, QString()),
         "Screenshots ending .png in Desktop"},
        {Rule(u""_s, {}, {}, {}, {u"Downloads"_s}, Rule::Action::move, QString()), "Files in Downloads"},
        {Rule(u""_s, {K::receipt, K::invoice, K::contract}, {}, {}, {}, Rule::Action::move, QString()),
         "Receipts and invoices, Contracts"},
        {Rule(u""_s, {K::photo, K::graphic}, {}, {}, {}, Rule::Action::move, QString()), "Photos"},
        {Rule(u""_s, {K::graphic}, {u"a"_s, u"b"_s}, {}, {u"X"_s, u"Y"_s}, Rule::Action::move, QString()),
         "Graphics mentioning \u201Ca\u201D or \u201Cb\u201D in X or Y"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(row.rule.when(), QString::fromUtf8(row.when));

    Rule rule = acmeRule();
    EXPECT_EQ(rule.then(), u"go to Finance/2024"_s);
    // The action is still move, yet with no folder to go to the phrase says the files stay.
    rule.folder.clear();
    EXPECT_EQ(rule.then(), u"stay where they are"_s);
    rule.action = Rule::Action::leaveAlone;
    EXPECT_EQ(rule.then(), u"are left alone"_s);
    rule.action = Rule::Action::keepName;
    EXPECT_EQ(rule.then(), u"keep their names"_s);
}
