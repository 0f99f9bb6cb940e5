// Typed move commands: which texts are commands, what their files and folder are, and folders that clean to nothing.
#include "Naming/CommandReader.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Stands in for the search's reading: a files text asks for something unless it is only "nothing".
bool asksForSomething(const QString &files)
{
    return files != u"nothing";
}

} // namespace

TEST(CommandReader, ReadsFilesAndFolder)
{
    const struct
    {
        QString text;
        // Empty means the text is not a command. The split falls at the first "to", so "invoices
        // to do to Archive" gives the folder "do to Archive". Folder parts such as ".." are
        // dropped and not resolved, so "Trips/../2024/" becomes "Trips/2024", and a folder with no
        // parts left is no command.
        std::optional<FileCommand> command;
    } rows[] = {
        {u"move all my receipts to Finance"_s, FileCommand{u"receipts"_s, u"Finance"_s}},
        {u"Please put the invoices into a folder called “Taxes”."_s, FileCommand{u"invoices"_s, u"Taxes"_s}},
        {u"SORT screenshots to Screenshots folder"_s, FileCommand{u"screenshots"_s, u"Screenshots"_s}},
        {u"move photos to Trips/../2024/"_s, FileCommand{u"photos"_s, u"Trips/2024"_s}},
        {u"send my bills to the Desktop"_s, FileCommand{u"bills"_s, u"the Desktop"_s}},
        {u"send my bills to the folder Desktop"_s, FileCommand{u"bills"_s, u"Desktop"_s}},
        {u"move invoices to do to Archive"_s, FileCommand{u"invoices"_s, u"do to Archive"_s}},
        {u"file all of the contracts into \"Legal\"!"_s, FileCommand{u"contracts"_s, u"Legal"_s}},
        {u"move\nreceipts\nto Finance"_s, FileCommand{u"receipts"_s, u"Finance"_s}},
        {u"move to Finance"_s, std::nullopt},
        {u"show my receipts"_s, std::nullopt},
        {u"move receipts to .."_s, std::nullopt},
        {u"move receipts to /./"_s, std::nullopt},
        {u"now move receipts to Finance"_s, std::nullopt},
        {u"move nothing to Finance"_s, std::nullopt},
    };
    for (const auto &row : rows)
        EXPECT_EQ(CommandReader::read(row.text, asksForSomething), row.command) << row.text.toStdString();
}

TEST(CommandReader, FolderPartsAreCleanedOneByOne)
{
    // Split at the slashes, the folder has the parts Money, ..:, x\y, .. and Tax. What the odd
    // middle ones turn into is left open, as long as no part ends up empty or as a dot name.
    const auto command = CommandReader::read(u"move receipts to Money/..:/x\\y/../Tax"_s, asksForSomething);
    // Stops the test here if nothing was read, because the loop dereferences the result.
    ASSERT_TRUE(command);
    for (const QString &part : command->folder.split(u'/')) {
        EXPECT_FALSE(part.isEmpty());
        EXPECT_NE(part, u".."_s);
        EXPECT_NE(part, u"."_s);
    }
    EXPECT_TRUE(command->folder.startsWith(u"Money/"_s));
    EXPECT_TRUE(command->folder.endsWith(u"/Tax"_s));
}

TEST(CommandReader, TheSearchIsAskedAboutTheFilesTextAlone)
{
    // Comparing the whole list at the end proves both that the callback ran exactly once and that
    // it saw neither the verb, the word "every" nor the folder.
    QStringList asked;
    const auto command = CommandReader::read(u"  move every old receipt into Finance.  "_s, [&](const QString &files) {
        asked.append(files);
        return true;
    });
    EXPECT_EQ(asked, QStringList{u"old receipt"_s});
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(command, (FileCommand{u"old receipt"_s, u"Finance"_s}));
}
