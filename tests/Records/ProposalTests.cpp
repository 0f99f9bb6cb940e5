// Proposals and reasons: what a proposal changes, where the file goes, its tag, equality and the reasons' form.
#include "Records/Proposal.h"

#include <QJsonDocument>
#include <QSet>
#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Proposals built by the helper are judged against this file: its name decides whether they
// rename, its folder whether they move.
const FileUrl file = FileUrl::fromPath(u"/home/ann/Downloads/scan.pdf"_s);

Proposal proposal(const QString &newName, std::optional<QString> destination)
{
    std::optional<FileUrl> folder;
    if (destination)
        folder = FileUrl::fromPath(*destination);
    return Proposal(file, newName, folder, FileCategory::invoice, u"A bill"_s, Proposal::Source::basicRules,
                    std::nullopt);
}

// The new name equals the original one, so the destination is the only thing that varies between
// rows.
std::optional<QString> tagFor(const QString &destination)
{
    return proposal(u"scan.pdf"_s, destination).tagName();
}

} // namespace

TEST(Proposal, ANewProposalIsSureAndPlain)
{
    const Proposal made = proposal(u"Bill.pdf"_s, std::nullopt);
    EXPECT_EQ(made.id(), file);
    EXPECT_EQ(made.original(), file);
    EXPECT_TRUE(made.sure);
    EXPECT_FALSE(made.sharpens);
    EXPECT_TRUE(made.why.isEmpty());
    EXPECT_TRUE(made.doubts.isEmpty());
    // Each optional is tested for being set, not for its content, so even an empty text in one of
    // them would fail this line.
    EXPECT_FALSE(made.rule || made.moment || made.occasion || made.videoKind || made.amount);
}

TEST(Proposal, UnchangedProposalChangesNothing)
{
    const Proposal same = proposal(u"scan.pdf"_s, std::nullopt);
    EXPECT_FALSE(same.renames());
    EXPECT_FALSE(same.moves());
    EXPECT_FALSE(same.changesSomething());
    EXPECT_EQ(same.target(), file);
    EXPECT_FALSE(same.tagName().has_value());
}

TEST(Proposal, RenamesAndMovesCompareNamesAndStandardFolders)
{
    // A change of case alone counts as a rename.
    EXPECT_TRUE(proposal(u"Scan.pdf"_s, std::nullopt).renames());
    // A decomposed accent is the same name as the composed one.
    const Proposal composed(FileUrl::fromPath(u"/tmp/Caf\u00e9.pdf"_s), u"Cafe\u0301.pdf"_s, std::nullopt,
                            FileCategory::document, QString(), Proposal::Source::unchanged, std::nullopt);
    EXPECT_FALSE(composed.renames());

    // Folders are compared after resolving dots and trailing slashes. Finance/../Downloads/ comes
    // back to the file's own folder, so neither destination is a move although the written paths
    // differ.
    EXPECT_FALSE(proposal(u"scan.pdf"_s, u"/home/ann/./Downloads"_s).moves());
    EXPECT_FALSE(proposal(u"scan.pdf"_s, u"/home/ann/Finance/../Downloads/"_s).moves());
    const Proposal moving = proposal(u"scan.pdf"_s, u"/home/ann/Downloads/Finance"_s);
    EXPECT_TRUE(moving.moves());
    EXPECT_TRUE(moving.changesSomething());
    EXPECT_EQ(moving.target(), FileUrl::fromPath(u"/home/ann/Downloads/Finance/scan.pdf"_s));
    // Without a destination the target is the new name in the file's own folder.
    EXPECT_EQ(proposal(u"Bill.pdf"_s, std::nullopt).target(), FileUrl::fromPath(u"/home/ann/Downloads/Bill.pdf"_s));
}

TEST(Proposal, TagNamesFollowTheDestination)
{
    // The tag is normally the last folder's name. Duplicates gives none, a folder inside Events
    // gives Events, and a known theme or video folder gives its parent, so Images/Nature is tagged
    // Images. The match is exact: nature in lower case isn't a theme folder and becomes the tag
    // itself.
    const std::pair<QString, std::optional<QString>> rows[] = {
        {u"/d/Finance/Duplicates"_s, std::nullopt},
        {u"/d/Events/Birthday 2023-07-14"_s, u"Events"_s},
        {u"/d/Events"_s, u"Events"_s},
        {u"/d/Images/Nature"_s, u"Images"_s},
        {u"/d/Video/Screen recordings"_s, u"Video"_s},
        {u"/d/Images/Food & drinks"_s, u"Images"_s},
        {u"/d/Finance"_s, u"Finance"_s},
        {u"/d/Images/nature"_s, u"nature"_s},
    };
    for (const auto &[destination, tag] : rows)
        EXPECT_EQ(tagFor(destination), tag) << destination.toStdString();
    EXPECT_EQ(Proposal::eventsFolder, u"Events"_s);
    EXPECT_EQ(Proposal::duplicatesFolder, u"Duplicates"_s);
}

TEST(Proposal, EqualityCoversEveryFieldButIdentityIsTheFile)
{
    Proposal first = proposal(u"Bill.pdf"_s, u"/d/Finance"_s);
    first.why = {Reason(Reason::Kind::read, u"Total due"_s)};
    first.moment = Moment{QDateTime::fromSecsSinceEpoch(1'700'000'000), 1.0, 2.0, {u"beach"_s}, 2, u"hi"_s};
    Proposal second = first;
    EXPECT_EQ(first, second);
    EXPECT_EQ(qHash(first), qHash(second));
    second.doubts = {u"Its words don't say much about what it is."_s};
    EXPECT_NE(first, second);
    EXPECT_EQ(first.id(), second.id());

    Proposal third = first;
    // The copy owns its moment, so this leaves the first proposal untouched. One changed value
    // deep inside is enough to make the two unequal.
    third.moment->faces = 3;
    EXPECT_NE(first, third);
    Proposal fourth = first;
    // An amount that is set but empty differs from no amount at all.
    fourth.amount = QString();
    EXPECT_NE(first, fourth);
    // Five entries hold four distinct values, as first is given twice. They share one id, so a set
    // keyed by identity would have kept just one.
    EXPECT_EQ((QSet<Proposal>{first, second, third, fourth, first}).size(), 4);
}

TEST(Proposal, SourceRawValuesAreExact)
{
    EXPECT_EQ(Proposal::Source(Proposal::Source::appleIntelligence).rawValue(), u"appleIntelligence"_s);
    EXPECT_EQ(Proposal::Source::fromRawValue(u"basicRules"), Proposal::Source::basicRules);
    EXPECT_EQ(Proposal::Source::fromRawValue(u"unchanged"), Proposal::Source::unchanged);
    EXPECT_FALSE(Proposal::Source::fromRawValue(u"BasicRules").has_value());
}

TEST(Reason, KindsAndStoredForm)
{
    QStringList names;
    for (Reason::Kind kind : Reason::Kind::allCases())
        names.append(kind.rawValue());
    // The order of the cases is fixed here along with their names.
    EXPECT_EQ(names, (QStringList{"heard", "seen", "read", "from", "record", "learned"}));

    const auto decode = [](const char *text) {
        return json::Coder<Reason>::decode(QJsonDocument::fromJson(text).object());
    };
    EXPECT_EQ(decode(R"({"kind":"seen","text":"A dog"})"), Reason(Reason::Kind::seen, u"A dog"_s));
    EXPECT_THROW(decode(R"({"kind":"Seen","text":"A dog"})"), DecodingError);
    EXPECT_THROW(decode(R"({"kind":"seen"})"), DecodingError);
    const Reason reason(Reason::Kind::from, u"example.org"_s);
    EXPECT_EQ(json::Coder<Reason>::decode(json::Coder<Reason>::encode(reason)), reason);
    EXPECT_NE(reason, Reason(Reason::Kind::read, u"example.org"_s));
    // Unequal values may share a hash in general. This pair differs only in kind, so the check
    // shows that the kind takes part in the hash.
    EXPECT_NE(qHash(reason), qHash(Reason(Reason::Kind::read, u"example.org"_s)));
}

TEST(Moment, StoredFormNeedsLabelsFacesAndText)
{
    const auto decode = [](const char *text) {
        return json::Coder<Moment>::decode(QJsonDocument::fromJson(text).object());
    };
    // Latitude and longitude are optional one by one, so a lone longitude is accepted. The text
    // may be empty, but its key has to be there, as the throwing case below shows.
    const Moment read = decode(R"({"labels":["beach"],"faces":2,"text":"","longitude":3.5})");
    EXPECT_FALSE(read.latitude.has_value());
    EXPECT_EQ(read.longitude, 3.5);
    EXPECT_THROW(decode(R"({"labels":[],"faces":0})"), DecodingError);

    // The time ends in 500 milliseconds, so a stored form cut to whole seconds would fail the
    // round trip. The line break in the text has to survive as well.
    const Moment full{
        QDateTime::fromMSecsSinceEpoch(1'700'000'000'500, Qt::UTC), 48.1, 11.5, {u"cake"_s}, 4, u"Happy\nbirthday"_s};
    EXPECT_EQ(json::Coder<Moment>::decode(json::Coder<Moment>::encode(full)), full);
    EXPECT_EQ(qHash(full), qHash(Moment(full)));
}
