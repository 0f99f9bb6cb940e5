// User rules sending files to folders: whatever the stored folder says, the file stays inside its watched folder.
#include "Records/Proposal.h"
#include "Records/Rule.h"

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

TEST(RuleMove, DestinationStaysInsideTheWatchedFolder)
{
    const FileUrl watched = FileUrl::fromPath(u"/home/ann/Downloads"_s);
    const Proposal made(watched.appending(u"invoice_8841.pdf"_s), u"Acme invoice 2024-03.pdf"_s,
                        watched.appending(u"Finance"_s), FileCategory::invoice, u"Acme invoice"_s,
                        Proposal::Source::basicRules, u"€120.00"_s);
    const struct
    {
        QString folder;
        std::optional<QString> destination; // below the watched folder; none: the file stays where it is
    } rows[] = {
        {u"Finance/2024"_s, u"Finance/2024"_s},
        {u"Clients/Acme: Billing"_s, u"Clients/Acme - Billing"_s},
        {u"../../.config/autostart"_s, u"config/autostart"_s},
        {u"Finance/../../../etc"_s, u"Finance/etc"_s},
        {u"./Receipts/."_s, u"Receipts"_s},
        {u"/"_s, std::nullopt},
        {u"../.."_s, std::nullopt},
        {u" . / .. "_s, std::nullopt},
    };
    for (const auto &row : rows) {
        const Rule rule(u"Put Acme invoices into "_s + row.folder, {FileCategory::invoice}, {u"acme"_s}, {}, {},
                        Rule::Action::move, row.folder);
        const Proposal ruled = rule.apply(made, watched);
        const std::optional<FileUrl> expected =
            row.destination ? std::optional(FileUrl::fromPath(watched.path() + u'/' + *row.destination)) : std::nullopt;
        EXPECT_EQ(ruled.destinationFolder, expected) << row.folder.toStdString();
        EXPECT_EQ(ruled.newName, made.newName);
        EXPECT_EQ(ruled.rule, rule.text);
        EXPECT_EQ(rule.then(), u"go to "_s + row.folder); // the phrase shows the folder as the user wrote it
    }
}
