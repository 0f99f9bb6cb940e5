// The settings window's rules without a window: which pane a request selects, the settings written once per change,
// the rule list's moves and edits, the editor's texts read and written back, the sentence guards of the Rules pane,
// and a sentence typed there sorting a paper through the real reader and engine.
#include "StoredModel.h"

#include "Model/Consent.h"
#include "Model/Navigation.h"
#include "Model/Preferences.h"
#include "Platform/UserDefaults.h"
#include "Records/PellamSettings.h"
#include "Screens/Settings/RuleRow.h"
#include "Screens/Settings/RulesPaneModel.h"
#include "Screens/Settings/SettingsViewModel.h"
#include "Shell/SceneWindows.h"

#include "Support/AsyncTest.h"
#include "Support/Patience.h"

#include <QDir>
#include <QJsonDocument>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Kinds and places stay empty, so a rule made here differs from its neighbours by its text, its
// words, its extensions and its own id. The defaults move files to Finance/Rides.
Rule rule(const QString &text, QStringList words = {}, QStringList extensions = {},
          Rule::Action action = Rule::Action::move, const QString &folder = u"Finance/Rides"_s)
{
    return Rule(text, {}, std::move(words), std::move(extensions), {}, action, folder);
}

// Reduces a list to its texts so that order and duplicates can be compared in one expectation; a
// rule held twice appears twice.
QStringList texts(const QList<Rule> &rules)
{
    QStringList made;
    for (const Rule &each : rules)
        made.append(each.text);
    return made;
}

// Each test gets its own fixture, and with it a fresh stored model, so rules written by one test
// don't reach the next. The tests write through a view model or through the preferences and read
// the outcome back from the preferences.
class SettingsWindowRules : public testing::Test
{
protected:
    AppModel &model() { return *stored.model; }
    const PellamSettings &settings() { return model().preferences().settings(); }
    // Replaces the rules and keeps the other settings. It goes through the preferences and past
    // the view model, so a view that is already open reports it as a change of its own; a spy that
    // should not count it has to be made afterwards.
    void store(const QList<Rule> &rules)
    {
        PellamSettings value = settings();
        value.rules = rules;
        model().preferences().setSettings(value);
    }
    // Waits until the pane has read its sentence.
    static void waitForReading(RulesPaneModel &pane)
    {
        // The spy exists before the first look at reading(), so a signal that comes while waiting
        // is caught. The loop looks at the state again after each signal, and a pane that has
        // finished passes straight through. A failed ASSERT leaves just this helper, so the
        // calling test goes on to its own checks.
        QSignalSpy read(&pane, &RulesPaneModel::readingChanged);
        while (pane.reading())
            ASSERT_TRUE(read.wait(test::patience()));
    }

    test::StoredModel stored;
};

} // namespace

// Runs each request against an open window or one made afterwards. A request that names a pane
// selects it and is used up; a name that matches no pane, capitals included, changes nothing and
// stays in the navigation.
TEST(SettingsPanes, RequestsSelectThePaneTheyName)
{
    struct Case
    {
        const char *what;
        QString before;                 // the pane shown before the request ("" : the window is made after it)
        std::optional<QString> request; // none: a request without a pane
        QString pane;
        QString tab;
        QString shown;               // what the tab's switcher shows
        std::optional<QString> left; // the request afterwards
    };
    // In the second row the window stands on general and about is asked for: the pane becomes
    // about, the tab reads privacy because a tab goes by the value of its first segment, and the
    // request is gone afterwards.
    const Case cases[] = {
        {"folders while closed", u""_s, u"folders"_s, u"folders"_s, u"sorting"_s, u"folders"_s, std::nullopt},
        {"about while open on General", u"general"_s, u"about"_s, u"about"_s, u"privacy"_s, u"about"_s, std::nullopt},
        {"a name of no pane", u"general"_s, u"Appearance"_s, u"general"_s, u"general"_s, u"general"_s, u"Appearance"_s},
        {"a name in other capitals", u"naming"_s, u"Folders"_s, u"naming"_s, u"naming"_s, u"naming"_s, u"Folders"_s},
        {"no pane, open", u"rules"_s, std::nullopt, u"rules"_s, u"sorting"_s, u"rules"_s, std::nullopt},
        {"no pane, closed", u""_s, std::nullopt, u"general"_s, u"general"_s, u"general"_s, std::nullopt},
        {"rules", u"general"_s, u"rules"_s, u"rules"_s, u"sorting"_s, u"rules"_s, std::nullopt},
        {"browser", u"general"_s, u"browser"_s, u"browser"_s, u"search"_s, u"browser"_s, std::nullopt},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.what);
        test::StoredModel stored;
        std::unique_ptr<SettingsViewModel> view;
        // An open window has to follow the request as it comes, while a window made later has to
        // find it waiting in the navigation. An empty name leaves the view unmade until the
        // request is in.
        if (!test.before.isEmpty()) {
            view = std::make_unique<SettingsViewModel>(SceneWindows::settingsParts(*stored.model));
            view->setPaneName(test.before);
        }
        // Taken beforehand because the check is about the step: every request raises the count by
        // one, even one without a pane or with an unknown name.
        const int requests = stored.model->navigation().settingsRequests();
        stored.model->navigation().showSettings(test.request);
        EXPECT_EQ(stored.model->navigation().settingsRequests(), requests + 1);
        if (!view)
            view = std::make_unique<SettingsViewModel>(SceneWindows::settingsParts(*stored.model));
        EXPECT_EQ(view->paneName(), test.pane);
        EXPECT_EQ(view->tabName(), test.tab);
        EXPECT_EQ(view->shownIn(test.tab), test.shown);
        // Read after the view has had its chance to take the request, since a closed window takes
        // it up only once it is made.
        EXPECT_EQ(stored.model->navigation().settingsPane(), test.left);
    }
}

// A tab's value is also the name of its first pane, so writing it selects that segment whichever
// pane was shown before. The about row stays within one tab and goes back from its second segment;
// the other rows cross from one tab to another.
TEST(SettingsPanes, ATabOpensOnItsFirstSegment)
{
    test::StoredModel stored;
    SettingsViewModel view(SceneWindows::settingsParts(*stored.model));
    const struct
    {
        QString from;
        QString tab;
        QString shown;
    } cases[] = {
        {u"rules"_s, u"search"_s, u"search"_s},
        {u"about"_s, u"privacy"_s, u"privacy"_s},
        {u"browser"_s, u"sorting"_s, u"sorting"_s},
        {u"folders"_s, u"naming"_s, u"naming"_s},
    };
    for (const auto &test : cases) {
        view.setPaneName(test.from);
        // A tab click writes the tab's value.
        view.setPaneName(test.tab);
        EXPECT_EQ(view.tabName(), test.tab);
        EXPECT_EQ(view.shownIn(test.tab), test.shown) << test.from.toStdString();
    }
    // The labels are what the user reads and differ from the values: the tab with the value
    // privacy is labelled About.
    QStringList tabs;
    for (const QVariant &tab : view.tabs())
        tabs.append(tab.toMap().value(u"label"_s).toString());
    EXPECT_EQ(tabs,
              QStringList({u"General"_s, u"Naming"_s, u"Sorting"_s, u"Search"_s, u"Notifications"_s, u"About"_s}));
    // Sorting with a capital is a label and no pane name. The write is refused, and the pane stays
    // on naming, where the last row of the table left it.
    view.setPaneName(u"Sorting"_s);
    EXPECT_EQ(view.paneName(), u"naming"_s) << "a name of no pane is not taken";
}

// Sentences about a refused calendar, contacts or reminders send the user to the Privacy pane: by the names the window
// shows on the way there.
TEST(SettingsPanes, ThePrivacyPlaceSentencesNameIsThere)
{
    // Collects every match instead of stopping at the first, so the comparison also fails if the
    // privacy pane is missing or sits in two places.
    QStringList places;
    for (const SettingsTab &tab : SettingsTabs::all()) {
        for (const SettingsSegment &segment : tab.segments) {
            if (segment.pane == SettingsPane::privacy)
                places.append(u"Settings \u203A "_s + tab.label + u" \u203A "_s + segment.title);
        }
    }
    EXPECT_EQ(places, QStringList{Consent::privacyPlace()});
}

// The signal carries the settings as they were before the write; the new ones are read from the
// preferences.
TEST_F(SettingsWindowRules, EveryWriteIsOneChangeWithThePreviousValue)
{
    SettingsViewModel view(SceneWindows::settingsParts(model()));
    QSignalSpy changed(&view, &SettingsViewModel::settingsChanged);
    // This local spy hides the fixture's member of the same name; model() still reaches the
    // member.
    QSignalSpy stored(&model().preferences(), &Preferences::settingsChanged);

    // A copy: changing the record touches nothing until setSettings hands it back.
    SettingsRecord record = view.settings();
    record.renameFiles = false;
    view.setSettings(record);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_TRUE(changed.at(0).at(0).value<SettingsRecord>().renameFiles) << "the settings as they were";
    EXPECT_FALSE(settings().renameFiles);
    EXPECT_EQ(stored.size(), 1);

    // The same record again is written all the same.
    model().profile().defaults->remove(u"settings"_s);
    // An unchanged record can't show that it was written, so the stored entry was removed first
    // and its return is the proof.
    view.setSettings(view.settings());
    EXPECT_EQ(changed.size(), 2);
    EXPECT_TRUE(model().profile().defaults->data(u"settings"_s).has_value()) << "the change road ran";

    // A change made elsewhere is passed on once.
    PellamSettings elsewhere = settings();
    // Written to the preferences directly, past the view, which still has to announce it with the
    // previous value.
    elsewhere.automatic = true;
    model().preferences().setSettings(elsewhere);
    ASSERT_EQ(changed.size(), 3);
    // The payload is the state just before this change: automatic still off, and renameFiles off
    // since the first write above.
    EXPECT_FALSE(changed.at(2).at(0).value<SettingsRecord>().automatic);
    EXPECT_FALSE(changed.at(2).at(0).value<SettingsRecord>().renameFiles);

    // A case name reads and writes by its name; a name that is no case leaves the field.
    record = view.settings();
    record.setSeparatorName(u"dash"_s);
    // No timing is called weekly, so the field keeps arrival while the separator set on the same
    // record still changes.
    record.setTimingName(u"weekly"_s);
    view.setSettings(record);
    EXPECT_EQ(settings().separator, PellamSettings::Separator::dash);
    EXPECT_EQ(settings().timing, PellamSettings::Timing::arrival);
}

// Moving, removing, appending and replacing each write the settings once, even when a move leaves
// the order as it was; single-field edits write only when they change the rule.
TEST_F(SettingsWindowRules, RuleListChangesAreOneWriteEach)
{
    const Rule a = rule(u"a"_s), b = rule(u"b"_s), c = rule(u"c"_s), d = rule(u"d"_s);
    // Offsets and target both count in the list before the move, and the target is the gap to
    // insert at. For {0, 2} to 4, taking out a and c leaves b, d; both stood before the gap, so it
    // shifts to 4 - 2 = 2 and the result is b, d, a, c. Moved rules keep their order among
    // themselves.
    const struct
    {
        QList<int> offsets;
        int to;
        QStringList after;
    } moves[] = {
        {{3}, 0, {u"d"_s, u"a"_s, u"b"_s, u"c"_s}},    {{0}, 4, {u"b"_s, u"c"_s, u"d"_s, u"a"_s}},
        {{0, 2}, 4, {u"b"_s, u"d"_s, u"a"_s, u"c"_s}}, {{1, 3}, 0, {u"b"_s, u"d"_s, u"a"_s, u"c"_s}},
        {{2}, 1, {u"a"_s, u"c"_s, u"b"_s, u"d"_s}},    {{1}, 1, {u"a"_s, u"b"_s, u"c"_s, u"d"_s}},
    };
    SettingsViewModel view(SceneWindows::settingsParts(model()));
    for (const auto &move : moves) {
        store({a, b, c, d});
        // Made anew in each turn and after store(), whose own change would otherwise be counted as
        // well.
        QSignalSpy changed(&view, &SettingsViewModel::settingsChanged);
        view.moveRules(move.offsets, move.to);
        EXPECT_EQ(texts(settings().rules), move.after) << move.to;
        EXPECT_EQ(changed.size(), 1);
        EXPECT_EQ(view.rules()->count(), 4);
    }

    // The two entries for a are copies and share one id, which is what removal goes by.
    store({a, b, a, c});
    QSignalSpy changed(&view, &SettingsViewModel::settingsChanged);
    view.removeRules(a.id.toString());
    EXPECT_EQ(texts(settings().rules), QStringList({u"b"_s, u"c"_s})) << "every rule with the id goes";
    view.appendRule(d);
    EXPECT_EQ(texts(settings().rules), QStringList({u"b"_s, u"c"_s, u"d"_s}));
    // The copy keeps the id of c, by which replaceRule finds the entry to overwrite. The list is
    // b, c, d by now, so c is at index 1.
    Rule changedC = c;
    changedC.folder = u"Elsewhere"_s;
    view.replaceRule(changedC);
    EXPECT_EQ(settings().rules.at(1).folder, u"Elsewhere"_s);
    EXPECT_EQ(changed.size(), 3);

    // Edits that change nothing, or of a rule that is gone, write nothing.
    view.setRuleOn(b.id.toString(), true);
    view.setRuleAction(c.id.toString(), u"move"_s);
    view.setRuleOn(a.id.toString(), false);
    view.setRuleKind(b.id.toString(), u"other"_s, false);
    EXPECT_EQ(changed.size(), 3);
    // Three real edits, one write each, take the count from 3 to 6.
    view.setRuleOn(b.id.toString(), false);
    view.setRuleKind(b.id.toString(), u"receipt"_s, true);
    view.setRuleAction(b.id.toString(), u"keepName"_s);
    EXPECT_EQ(changed.size(), 6);
    const Rule &edited = settings().rules.at(0);
    EXPECT_FALSE(edited.isOn);
    EXPECT_EQ(edited.kinds, QSet<FileCategory>({FileCategory::receipt}));
    EXPECT_EQ(edited.action, Rule::Action::keepName);
    // The row list the window shows has to follow the stored rule, including the title worked out
    // from its kinds.
    EXPECT_EQ(view.rules()->rows().at(0).value(u"kindsTitle"_s).toString(), u"Receipt"_s);
}

// Lists are split at commas, and pieces that are blank after trimming are dropped. Extensions also
// become lower case and lose the dots at both ends, while inner dots stay: "..tar.GZ" becomes
// "tar.gz". The blank check comes before the dots are cut, so a lone dot remains as an empty
// entry.
TEST(RuleRows, SavingNormalisesTheFourTexts)
{
    const struct
    {
        const char *what;
        RuleRow::Fields typed;
        QStringList words;
        QStringList extensions;
        QStringList places;
        QString folder;
    } cases[] = {
        {"doubled and trailing commas",
         {u" Uber ,, Ola , "_s, {}, u",Desktop,"_s, {}},
         {u"Uber"_s, u"Ola"_s},
         {},
         {u"Desktop"_s},
         {}},
        {"dotted and capitalised extensions",
         {{}, u".PDF, Dmg., ..tar.GZ"_s, {}, {}},
         {},
         {u"pdf"_s, u"dmg"_s, u"tar.gz"_s},
         {},
         {}},
        {"an entry of one dot", {{}, u"pdf, ."_s, {}, {}}, {}, {u"pdf"_s, u""_s}, {}, {}},
        {"tabs cut, pieces of blanks dropped", {u"\tUber\t, \t ,"_s, {}, {}, {}}, {u"Uber"_s}, {}, {}, {}},
        {"the folder trimmed of spaces and tabs only",
         {{}, {}, {}, u" \tFinance/Tax \n "_s},
         {},
         {},
         {},
         u"Finance/Tax \n"_s},
    };
    for (const auto &test : cases) {
        // Starts with old words and extensions, so that an empty field is seen to clear the list
        // and not to leave it alone.
        Rule made = rule(u"x"_s, {u"old"_s}, {u"old"_s});
        RuleRow::save(test.typed, made);
        EXPECT_EQ(made.words, test.words) << test.what;
        EXPECT_EQ(made.extensions, test.extensions) << test.what;
        EXPECT_EQ(made.places, test.places) << test.what;
        EXPECT_EQ(made.folder, test.folder) << test.what;
    }
    EXPECT_EQ(RuleRow::list(u" a ,, b , "_s), QStringList({u"a"_s, u"b"_s}));
}

// Loads a rule into the editor's texts and saves them unedited. change() returns the new list, or
// nothing if the rule comes out the same, so Done on an untouched rule normally needs no write.
TEST(RuleRows, DoneOnALoadedRuleWritesOnlyWhatTheFieldsChange)
{
    const Rule normal = rule(u"n"_s, {u"Uber"_s, u"Ola"_s}, {u"pdf"_s});
    // Saving turns PDF into pdf, which counts as a change though nobody typed anything.
    const Rule capitals = rule(u"c"_s, {u"Uber"_s}, {u"PDF"_s});
    // The loaded text joins words with commas, so a word that holds one is split in two when
    // saved.
    const Rule comma = rule(u"w"_s, {u"a,b"_s}, {});
    const QList<Rule> rules{normal, capitals, comma};
    // The list is const and change() hands back a new one, so calling this twice for the same rule
    // gives the same answer.
    const auto done = [&rules](const Rule &row) {
        const RuleRow::Fields fields = RuleRow::load(row);
        return RuleRow::change(rules, row.id, [&fields](Rule &stored) { RuleRow::save(fields, stored); });
    };
    EXPECT_EQ(RuleRow::load(normal), (RuleRow::Fields{u"Uber, Ola"_s, u"pdf"_s, {}, u"Finance/Rides"_s}));
    EXPECT_FALSE(done(normal).has_value());
    ASSERT_TRUE(done(capitals).has_value());
    EXPECT_EQ(done(capitals)->at(1).extensions, QStringList({u"pdf"_s}));
    ASSERT_TRUE(done(comma).has_value());
    EXPECT_EQ(done(comma)->at(2).words, QStringList({u"a"_s, u"b"_s}));
    EXPECT_FALSE(RuleRow::change(rules, QUuid::createUuid(), [](Rule &stored) { stored.isOn = false; }).has_value())
        << "a rule that is gone";
}

// A summary puts kinds, words and places first and then what the action does. A move without a
// folder reads as staying in place.
TEST(RuleRows, SummariesAndKindsTitles)
{
    Rule receipts(u"Put Uber receipts in Finance/Rides"_s, {FileCategory::receipt}, {u"Uber"_s}, {}, {},
                  Rule::Action::move, u"Finance/Rides"_s);
    EXPECT_EQ(RuleRow::summary(receipts), u"Receipts mentioning \u201CUber\u201D go to Finance/Rides."_s);
    receipts.folder.clear();
    EXPECT_EQ(RuleRow::summary(receipts), u"Receipts mentioning \u201CUber\u201D stay where they are."_s);
    const Rule screenshots(u"Don't rename screenshots"_s, {FileCategory::screenshot}, {}, {}, {},
                           Rule::Action::keepName, {});
    EXPECT_EQ(RuleRow::summary(screenshots), u"Screenshots keep their names."_s);
    const Rule installers(u"Never touch installers on my Desktop"_s, {FileCategory::installer}, {}, {}, {u"Desktop"_s},
                          Rule::Action::leaveAlone, {});
    EXPECT_EQ(RuleRow::summary(installers), u"Installers in Desktop are left alone."_s);

    EXPECT_EQ(RuleRow::kindsTitle({}), u"Any kind"_s);
    // The kinds are a set without an order of its own, so the title sorts them by their shown
    // names to read the same each time.
    EXPECT_EQ(RuleRow::kindsTitle(
                  {FileCategory::resume, FileCategory::receipt, FileCategory::idDocument, FileCategory::other}),
              u"ID document, Other, Receipt, R\u00E9sum\u00E9"_s);
}

TEST_F(SettingsWindowRules, TheKindsMenuLeavesOutOther)
{
    SettingsViewModel view(SceneWindows::settingsParts(model()));
    const QVariantList kinds = view.ruleKinds();
    // The menu doesn't offer other, but a rule can still hold it, which is why the titles have a
    // name for it.
    EXPECT_EQ(kinds.size(), FileCategory::count - 1);
    EXPECT_EQ(kinds.first().toMap().value(u"value"_s), u"invoice"_s);
    EXPECT_EQ(kinds.last().toMap().value(u"value"_s), u"code"_s);
}

// Follows the pane from draft to stored rule: add() starts a reading that finishes later, and its
// result either appends a rule and clears the draft or sets the problem line and keeps the draft.
TEST_F(SettingsWindowRules, AddReadsOneSentenceAtATime)
{
    SettingsViewModel view(SceneWindows::settingsParts(model()));
    RulesPaneModel pane;
    pane.setView(&view);
    QSignalSpy changed(&view, &SettingsViewModel::settingsChanged);

    // Spaces alone: nothing to add.
    pane.setDraft(u"  \t "_s);
    // canAdd() disregards spaces and tabs but not line breaks, which is why this draft and the
    // next one differ.
    EXPECT_FALSE(pane.canAdd());
    pane.add();
    EXPECT_FALSE(pane.reading());

    // Line breaks alone: offered, but nothing is read and nothing is said.
    pane.setDraft(u"\n\n"_s);
    EXPECT_TRUE(pane.canAdd());
    pane.add();
    EXPECT_FALSE(pane.reading());
    EXPECT_TRUE(pane.problem().isEmpty());

    // Twice quickly: one reading, one rule.
    pane.setDraft(u"  Put tax documents in Finance/Tax \n"_s);
    pane.add();
    EXPECT_TRUE(pane.reading());
    // Ignored because a reading is under way; otherwise the same sentence would be added twice.
    pane.add();
    pane.setDraft(u"typed meanwhile"_s);
    waitForReading(pane);
    ASSERT_EQ(settings().rules.size(), 1);
    // The rule keeps the sentence without the blanks and the line break around it.
    EXPECT_EQ(settings().rules.first().text, u"Put tax documents in Finance/Tax"_s);
    EXPECT_TRUE(pane.draft().isEmpty()) << "what was typed meanwhile goes with the added rule";
    EXPECT_EQ(changed.size(), 1);

    // A sentence the reader can't use: the problem line, the draft kept, nothing added.
    pane.setDraft(u"blue sky thinking"_s);
    pane.add();
    waitForReading(pane);
    EXPECT_EQ(pane.problem(), u"Quillory couldn't turn that into a rule. Try saying which files and what to do: "
                              u"\u201CPut tax documents in Finance/Tax\u201D."_s);
    EXPECT_EQ(pane.draft(), u"blue sky thinking"_s);
    EXPECT_EQ(settings().rules.size(), 1);

    // The next sentence that reads clears it and lands last.
    pane.setDraft(u"Don't rename screenshots"_s);
    pane.add();
    // Checked before the wait: the old problem goes as soon as the new reading starts, not when it
    // succeeds.
    EXPECT_TRUE(pane.problem().isEmpty());
    waitForReading(pane);
    ASSERT_EQ(settings().rules.size(), 2);
    EXPECT_EQ(settings().rules.last().action, Rule::Action::keepName);
}

// Closing the pane in the middle of a reading must not lose the rule. The view outlives the pane
// here, and its change signal shows that the rule arrived.
TEST_F(SettingsWindowRules, AReadingOutlivesItsPane)
{
    SettingsViewModel view(SceneWindows::settingsParts(model()));
    auto pane = std::make_unique<RulesPaneModel>();
    pane->setView(&view);
    pane->setDraft(u"Put tax documents in Finance/Tax"_s);
    pane->add();
    // Destroyed before the event loop has run again, so the reading is still under way at this
    // point.
    pane.reset();
    QSignalSpy changed(&view, &SettingsViewModel::settingsChanged);
    ASSERT_TRUE(changed.wait(test::patience()));
    EXPECT_EQ(settings().rules.size(), 1);
}

// Typed in the pane, read by the real reader, stored, and followed by the real engine.
TEST_F(SettingsWindowRules, ATypedRuleSortsATaxPaper)
{
    const QDir home(stored.folder.filePath(u"home"_s));
    ASSERT_TRUE(QDir().mkpath(home.filePath(u"Downloads"_s)));
    const FileUrl folder = FileUrl::fromPath(home.filePath(u"Downloads"_s));
    // The name says nothing about tax, so the kind has to come from the text written below.
    const QString paper = home.filePath(u"Downloads/acme form.txt"_s);
    QFile file(paper);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("FORM NO. 16\n[See rule 31(1)(a)]\nPART A\nName and address of the Employer: ACME SOFTWARE PRIVATE "
               "LIMITED, Pune\nAssessment Year 2024 - 25\n");
    // Closing flushes the text to disk before the engine reads the file.
    file.close();

    SettingsViewModel view(SceneWindows::settingsParts(model()));
    RulesPaneModel pane;
    pane.setView(&view);
    pane.setDraft(u"Put tax documents in Finance/Tax"_s);
    pane.add();
    waitForReading(pane);
    ASSERT_EQ(settings().rules.size(), 1);
    // A reference into the stored settings, good for the checks below because nothing in this test
    // writes the settings again.
    const Rule &made = settings().rules.first();
    EXPECT_EQ(made.kinds, QSet<FileCategory>({FileCategory::taxDocument}));
    EXPECT_EQ(made.folder, u"Finance/Tax"_s);
    EXPECT_TRUE(made.isOn);

    // Stored: the next start reads it back.
    const std::unique_ptr<AppModel> again = stored.again();
    ASSERT_EQ(again->preferences().settings().rules.size(), 1);
    // Compares the whole rule, so a field lost on the way to the store and back would show.
    EXPECT_EQ(again->preferences().settings().rules.first(), made);

    const std::optional<Proposal> proposal =
        test::await(model().engine()->proposal(FileUrl::fromPath(paper), folder, 60));
    ASSERT_TRUE(proposal.has_value());
    EXPECT_EQ(proposal->category, FileCategory::taxDocument);
    // The proposal names the rule that decided it by its sentence, not by its id.
    EXPECT_EQ(proposal->rule, made.text);
    ASSERT_TRUE(proposal->destinationFolder.has_value());
    // The rule's relative folder is resolved under the folder handed to the engine, so Finance/Tax
    // lands inside Downloads.
    EXPECT_EQ(proposal->destinationFolder->path().toStdString(),
              home.filePath(u"Downloads/Finance/Tax"_s).toStdString());
}
