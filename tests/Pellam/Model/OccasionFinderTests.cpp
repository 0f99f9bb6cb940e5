// Occasions of a folder page through the model: which pictures may join one, and who names it.
#include "OccasionModel.h"

#include "Model/Consent.h"
#include "Model/ConsentedCalendar.h"
#include "Model/PictureOccasions.h"
#include "Platform/UserDefaults.h"

#include "LanguageModel/AppleIntelligence.h"
#include "Support/ScriptedModelServer.h"

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;
using Reply = test::ScriptedModelServer::Reply;

namespace {

// Every photo made here carries both labels, and the rules turn them into "Party" when neither the
// calendar nor the model names the folder.
const QStringList partyLabels{u"Balloon"_s, u"cake"_s};

QDateTime at(int day, int hour)
{
    return QDateTime(QDate(2024, 5, day), QTime(hour, 0), QTimeZone::systemTimeZone());
}

// A photo of the party on 1 May 2024 at the hour given, sent to "Pictures" unless told otherwise.
Proposal photo(const QString &name, std::optional<QDateTime> taken, std::optional<QString> destination = u"Pictures"_s)
{
    // Only the path is made up, no file is written: the finder has to decide from the proposal and
    // its moment.
    Proposal made(FileUrl::fromPath(u"/home/ann/Downloads/"_s + name), name,
                  destination ? std::optional(FileUrl::fromPath(u"/home/ann/Downloads/"_s + *destination))
                              : std::nullopt,
                  FileCategory::photo, QString(), Proposal::Source::basicRules, std::nullopt);
    made.moment = Moment{taken, std::nullopt, std::nullopt, partyLabels, 0, {}};
    return made;
}

// One picture an hour from 10:00: party(3) covers 10:00 to 12:00. A fifteenth would get hour 24,
// which is no valid time.
QList<Proposal> party(int count)
{
    QList<Proposal> made;
    for (int index = 0; index < count; ++index)
        made.append(photo(u"p%1.jpg"_s.arg(index), at(1, 10 + index)));
    return made;
}

// The whole answer expected when one occasion takes in every picture. Comparing it entire also
// catches a picture left out or one too many.
QHash<FileUrl, QString> named(const QList<Proposal> &proposals, const QString &name)
{
    QHash<FileUrl, QString> made;
    for (const Proposal &proposal : proposals)
        made.insert(proposal.original(), name);
    return made;
}

} // namespace

class OccasionFinding : public testing::Test
{
protected:
    // The server's address is set through a static function and so outlives a test; TearDown()
    // takes it back before the server here is destroyed.
    void SetUp() override { ASSERT_TRUE(test::await(AppleIntelligence::setServer(server.url().toString()))); }
    void TearDown() override { test::await(AppleIntelligence::setServer(QString())); }

    QHash<FileUrl, QString> occasions(const QList<Proposal> &among) const
    {
        return test::await(occasionModel.model->occasions(among));
    }

    // Declared before the model and so destroyed after it: whatever the model still asks while
    // closing finds the server there.
    test::ScriptedModelServer server;
    test::OccasionModel occasionModel;
};

TEST_F(OccasionFinding, GivesNoNamesWhenNoOccasionMayForm)
{
    // Three pictures are enough for an occasion and two aren't. Each list starts with three and
    // spoils one, so two are left that could join.
    QList<Proposal> byRule = party(3);
    byRule[1].rule = u"photos go to Pictures"_s;
    QList<Proposal> duplicate = party(3);
    duplicate[2].destinationFolder = FileUrl::fromPath(u"/home/ann/Downloads/"_s + Proposal::duplicatesFolder);
    QList<Proposal> undated = party(3);
    undated[0].moment->taken.reset();
    QList<Proposal> noMoment = party(3);
    noMoment[0].moment.reset();
    const struct
    {
        const char *name;
        QList<Proposal> among;
        bool gathersEvents;
        bool sortIntoFolders;
    } rows[] = {
        {"two pictures", party(2), true, true},
        {"one of three decided by a rule", byRule, true, true},
        {"one of three bound for Duplicates", duplicate, true, true},
        {"one of three without a date", undated, true, true},
        {"one of three without a moment", noMoment, true, true},
        {"events not gathered", party(3), false, true},
        {"nothing sorted into folders", party(3), true, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // The model is shared by the rows, so each sets both switches again.
        occasionModel.change([&](PellamSettings &settings) {
            settings.gathersEvents = row.gathersEvents;
            settings.sortIntoFolders = row.sortIntoFolders;
        });
        EXPECT_TRUE(occasions(row.among).isEmpty());
    }
    // Checked once for all rows: no question went to the language model or the calendar.
    EXPECT_TRUE(server.completions().isEmpty());
    EXPECT_TRUE(occasionModel.calendar->readFor.isEmpty());
}

TEST_F(OccasionFinding, ACalendarEventNamesTheFolderAndTheModelIsNotAsked)
{
    occasionModel.change([](PellamSettings &settings) { settings.namesFromCalendar = true; });
    // The event runs from 9:00 to 23:00 and so holds all three pictures, taken at 10:00, 11:00 and
    // 12:00.
    occasionModel.calendar->context.events = {{u"Garden dinner"_s, at(1, 9), at(1, 23), false}};
    // An answer lies ready all the same, so a model wrongly asked shows up in the checks below
    // instead of failing for want of one.
    server.script(Reply::answer({{u"name"_s, u"Balloon party"_s}}));
    const QList<Proposal> among = party(3);
    EXPECT_EQ(occasions(among), named(among, u"Garden dinner 2024-05-01"_s));
    EXPECT_TRUE(server.completions().isEmpty());
    ASSERT_EQ(occasionModel.calendar->readFor.size(), 1);
    // value(0) gives an empty occasion if none was read, so the check fails rather than reading
    // past the end.
    EXPECT_EQ(occasionModel.calendar->readFor[0].value(0).members.size(), 3);
}

TEST_F(OccasionFinding, TheUsersCalendarFileNamesTheFolderOnlyWhenAllowed)
{
    // The file gives its times in UTC, marked by the Z: at(1, 9) in a zone two hours ahead becomes
    // 20240501T070000Z.
    const auto utc = [](const QDateTime &moment) { return moment.toUTC().toString(u"yyyyMMdd'T'HHmmss'Z'"_s); };
    const QByteArray calendarFile =
        ("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:1\r\nSUMMARY:Garden dinner\r\n"
         "DTSTART:" +
         utc(at(1, 9)) + "\r\nDTEND:" + utc(at(1, 23)) + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
            .toUtf8();
    const struct
    {
        const char *name;
        bool allowed;
        QString folder;
    } rows[] = {
        {"allowed", true, u"Garden dinner 2024-05-01"_s},
        {"refused: the rules' name", false, u"Party 2024-05-01"_s},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Takes the place of the scripted calendar, so the name has to come through the file and
        // the user's consent.
        const auto calendar = std::make_shared<ConsentedCalendar>();
        test::OccasionModel personal(true, {}, calendar);
        AppModel &model = *personal.model;
        model.profile().defaults->set(u"calendarFiles"_s,
                                      QStringList{personal.home.write(u"home.ics"_s, calendarFile)});
        model.consent().setAllowed(Consent::Store::calendar, row.allowed);
        personal.change([](PellamSettings &settings) {
            settings.namesFromCalendar = true;
            // With the model off, a refused calendar leaves only the rules to name the folder.
            settings.useAppleIntelligence = false;
        });
        const QList<Proposal> among = party(3);
        EXPECT_EQ(test::await(model.occasions(among)), named(among, row.folder));
        EXPECT_EQ(calendar->granted(), row.allowed);
        EXPECT_TRUE(model.consent().asking().isEmpty()) << "naming never asks";
    }
    EXPECT_TRUE(server.completions().isEmpty());
}

TEST_F(OccasionFinding, WithoutACalendarNameTheModelOrTheRulesNameIt)
{
    const struct
    {
        const char *name;
        bool namesFromCalendar;
        bool modelAllowed;
        QString folder;
        bool modelAsked;
    } rows[] = {
        {"calendar allowed, no event there", true, true, u"Balloon party 2024-05-01"_s, true},
        {"calendar not allowed", false, true, u"Balloon party 2024-05-01"_s, true},
        {"model switched off: the rules' name", false, false, u"Party 2024-05-01"_s, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        occasionModel.change([&](PellamSettings &settings) {
            settings.namesFromCalendar = row.namesFromCalendar;
            settings.useAppleIntelligence = row.modelAllowed;
        });
        // Two days after the pictures, so a calendar that is read has no name to give.
        occasionModel.calendar->context.events = {{u"Dentist"_s, at(3, 9), at(3, 10), false}};
        // The calendar and the server live through all rows. One is emptied and the other counted
        // from here, so a row sees only its own questions.
        occasionModel.calendar->readFor.clear();
        const qsizetype before = server.completions().size();
        server.script(Reply::answer({{u"name"_s, u"Balloon party"_s}}));
        const QList<Proposal> among = party(4);
        EXPECT_EQ(occasions(among), named(among, row.folder));
        // Greater than, not one more: how many requests a name takes is left open.
        EXPECT_EQ(server.completions().size() > before, row.modelAsked);
        EXPECT_EQ(occasionModel.calendar->readFor.size(), row.namesFromCalendar ? 1 : 0);
    }
}

TEST_F(OccasionFinding, TheDateStandsWhereTheSettingSays)
{
    const struct
    {
        PellamSettings::DatePosition position;
        QString folder;
    } rows[] = {
        {PellamSettings::DatePosition::start, u"2024-05-01 Party"_s},
        {PellamSettings::DatePosition::end, u"Party 2024-05-01"_s},
    };
    for (const auto &row : rows) {
        occasionModel.change([&](PellamSettings &settings) {
            // The rules give "Party" in both rows, so only the place of the date can differ.
            settings.useAppleIntelligence = false;
            settings.datePosition = row.position;
        });
        const QList<Proposal> among = party(3);
        EXPECT_EQ(occasions(among), named(among, row.folder));
    }
}

TEST_F(OccasionFinding, TwoOccasionsAreNamedEachByItsOwnEvent)
{
    occasionModel.change([](PellamSettings &settings) { settings.namesFromCalendar = true; });
    occasionModel.calendar->context.events = {{u"Morning brunch"_s, at(1, 9), at(1, 13), false},
                                              {u"Evening dinner"_s, at(1, 18), at(1, 23), false}};
    QList<Proposal> among = party(3);
    // These are taken at 19:00, 20:00 and 21:00, seven hours after the last of the first three,
    // and fall within the second event.
    for (int index = 0; index < 3; ++index)
        among.append(photo(u"e%1.jpg"_s.arg(index), at(1, 19 + index)));
    const QHash<FileUrl, QString> found = occasions(among);
    // The first picture speaks for the first occasion and the last one for the second.
    EXPECT_EQ(found.value(among[0].original()), u"Morning brunch 2024-05-01"_s);
    EXPECT_EQ(found.value(among[5].original()), u"Evening dinner 2024-05-01"_s);
    EXPECT_TRUE(server.completions().isEmpty());
}
