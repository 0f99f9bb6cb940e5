// From real files to proposals: a folder of everyday files made on the spot, each named and placed as a person
// would, the user's rules and lessons changing the outcome, and a file that can't be read in time waiting.
#include "Naming/Pellamer.h"
#include "Naming/SampleFiles.h"
#include "Reading/ContentCache.h"
#include "Reading/Pictures/WarmUp.h"
#include "Support/AsyncTest.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace pellam;

namespace {

// The shared folder of real e-invoices, copied before use; a checkout without it skips their test.
const QString eInvoices = u"/work/shared/fixtures/einvoices"_s;

QCoro::Task<std::optional<Proposal>> optional(QCoro::Task<Proposal> task)
{
    co_return co_await task;
}

// What a person would expect of one file's proposal.
struct Expected
{
    QString name; // the file as found
    FileCategory category;
    QStringList nameHas; // words the new name holds; empty: the name is kept
    bool reasons = true; // a proposal made from what the file holds says why
};

class NamingEndToEnd : public testing::Test
{
protected:
    // Text is recognised in this process, and the words lane has answered once, as after the application's start.
    static void SetUpTestSuite()
    {
        qputenv("QUILLORY_IN_PROCESS", "1");
        test::await(PictureReading::warmUp());
    }

    void SetUp() override
    {
        ContentCache::shared().use(std::nullopt);
        settings.useAppleIntelligence = false;
    }

    FileUrl write(const QString &name, const QByteArray &bytes) const
    {
        return FileUrl::fromPath(folder.write(name, bytes));
    }
    FileUrl watched() const { return FileUrl::fromPath(folder.path()); }
    FileUrl file(const QString &name) const { return FileUrl::fromPath(folder.filePath(name)); }
    Pellamer engine() const { return Pellamer(settings, lessons); }

    Proposal answer(const QString &name) const
    {
        return *test::await(optional(engine().firstAnswer(file(name), watched(), 60.0)));
    }

    // The everyday folder: papers, pictures, office files, a mail, media, an installer and an archive.
    void writeEverydayFiles() const
    {
        write(u"scan0001.pdf"_s, test::samples::invoice());
        write(u"IMG_2041.jpg"_s, test::samples::receiptPhoto());
        write(u"document (3).pdf"_s, test::samples::bankStatement());
        write(u"download.pdf"_s, test::samples::ticket());
        write(u"Screenshot 2024-05-03 at 10.22.11.png"_s, test::samples::screenshotPicture());
        test::samples::writePhoto(folder.filePath(u"IMG_3301.jpg"_s), QDateTime(QDate(2023, 7, 14), QTime(18, 3, 22)));
        write(u"Recording 12.wav"_s, test::samples::recording(2.0));
        test::samples::writeMovie(folder.filePath(u"clip.mov"_s));
        write(u"tool-setup.deb"_s, test::samples::installer());
        write(u"files.zip"_s, test::samples::archive());
        write(u"Document1.docx"_s, test::samples::contract());
        write(u"Book1.xlsx"_s, test::samples::budget());
        write(u"message.eml"_s, test::samples::mail());
    }

    // The proposal is what `expected` says, and goes to its kind's folder (or a kind or theme folder inside it).
    void check(const Expected &expected) const
    {
        const Proposal proposal = answer(expected.name);
        const std::string what = expected.name.toStdString() + " → " + proposal.newName.toStdString();
        EXPECT_EQ(proposal.category, expected.category) << what << " is " << proposal.category.label().toStdString();
        if (expected.nameHas.isEmpty())
            EXPECT_EQ(proposal.newName, expected.name) << what;
        for (const QString &word : expected.nameHas)
            EXPECT_TRUE(proposal.newName.contains(word, Qt::CaseInsensitive))
                << what << " lacks " << word.toStdString();
        EXPECT_EQ(proposal.newName.section(u'.', -1), expected.name.section(u'.', -1)) << what;
        const std::optional<FileUrl> kindFolder =
            engine().destination(expected.category, watched(), std::nullopt, std::nullopt);
        ASSERT_TRUE(proposal.destinationFolder && kindFolder) << what;
        EXPECT_TRUE(*proposal.destinationFolder == *kindFolder || proposal.destinationFolder->parent() == *kindFolder)
            << what << " goes to " << proposal.destinationFolder->path().toStdString();
        EXPECT_EQ(proposal.why.isEmpty(), !expected.reasons) << what;
        EXPECT_FALSE(proposal.rule) << what;
    }

    test::TempFolder folder;
    PellamSettings settings;
    Lessons lessons;
};

} // namespace

TEST_F(NamingEndToEnd, EveryEverydayFileGetsTheNameAndFolderAPersonWouldGiveIt)
{
    writeEverydayFiles();
    const Expected expected[] = {
        {u"scan0001.pdf"_s, FileCategory::invoice, {u"Northwind"_s, u"invoice"_s, u"324.00"_s, u"2024-03-12"_s}},
        {u"document (3).pdf"_s, FileCategory::bankStatement, {u"Harbour Bank"_s, u"statement"_s, u"2024-02"_s}},
        {u"download.pdf"_s, FileCategory::ticket, {u"Boarding Pass"_s, u"2024-05-18"_s}},
        {u"Screenshot 2024-05-03 at 10.22.11.png"_s, FileCategory::screenshot, {u"screenshot"_s, u"2024-05-03"_s}},
        {u"Document1.docx"_s, FileCategory::contract, {u"Tenancy Agreement"_s, u"2024-06-01"_s}},
        {u"Book1.xlsx"_s, FileCategory::spreadsheet, {u"Household budget 2024"_s}},
        {u"message.eml"_s, FileCategory::document, {u"Your viewing appointment"_s}},
        // Clearly named files keep their names; files whose type settles them aren't read and give no reasons.
        {u"IMG_3301.jpg"_s, FileCategory::photo, {}, false},
        {u"Recording 12.wav"_s, FileCategory::audio, {}, false},
        {u"tool-setup.deb"_s, FileCategory::installer, {}, false},
        {u"files.zip"_s, FileCategory::archive, {}, false},
        {u"clip.mov"_s, FileCategory::video, {u"Video"_s}, false},
    };
    for (const Expected &one : expected)
        check(one);

    // The invoice carries its sum, and the photo when it was taken.
    EXPECT_EQ(answer(u"scan0001.pdf"_s).amount, u"GBP324.00"_s);
    const std::optional<Moment> moment = answer(u"IMG_3301.jpg"_s).moment;
    ASSERT_TRUE(moment && moment->taken);
    EXPECT_EQ(moment->taken->date(), QDate(2023, 7, 14));
}

// Every kind of file copied in today: one that states no date of its own carries none, never the day it was read.
TEST_F(NamingEndToEnd, NoNameCarriesTheDayTheFileWasRead)
{
    const QDate before = QDate::currentDate();
    writeEverydayFiles();
    write(u"notes.txt"_s, "Ideas for the garden\n\nraised bed along the fence\nmove the rhubarb to the shady corner\n");
    write(u"cv.txt"_s, "Jane Miller\nCurriculum Vitae\n\nExperience\n2021 - present Harrowgate Logistics, planner\n"
                       "2017 - 2021 Corvid Air cargo, shift lead\n\nSkills\nRoute planning, Excel, first aid\n");
    const QStringList names = QDir(folder.path()).entryList(QDir::Files);
    QStringList proposed;
    for (const QString &name : names)
        proposed.append(answer(name).newName);
    const QDate after = QDate::currentDate();
    for (const QString &name : proposed) {
        EXPECT_FALSE(name.contains(before.toString(Qt::ISODate))) << name.toStdString();
        EXPECT_FALSE(name.contains(after.toString(Qt::ISODate))) << name.toStdString();
    }
    EXPECT_EQ(proposed.size(), 15);
}

TEST_F(NamingEndToEnd, AReceiptPhotographedIsNamedFromItsPrint)
{
    write(u"IMG_2041.jpg"_s, test::samples::receiptPhoto());
    const Proposal proposal = answer(u"IMG_2041.jpg"_s);
    for (const QString &word : {u"CORNER BAKERY"_s, u"receipt"_s, u"2024-03-14"_s})
        EXPECT_TRUE(proposal.newName.contains(word)) << proposal.newName.toStdString();
    EXPECT_FALSE(proposal.why.isEmpty());
}

// A photographed receipt that says how it was paid is a receipt, named with its sum, and sure.
TEST_F(NamingEndToEnd, AReceiptPhotographedIsAReceiptWithItsSum)
{
    write(u"IMG_2041.jpg"_s, test::samples::receiptPhoto());
    check({u"IMG_2041.jpg"_s, FileCategory::receipt, {u"CORNER BAKERY"_s, u"receipt"_s, u"13.50"_s}});
    EXPECT_TRUE(answer(u"IMG_2041.jpg"_s).sure);
}

// Pictures read in this process have no paper lane: a photographed till roll is named from Tesseract's reading alone.
TEST_F(NamingEndToEnd, AReceiptPhotographedIsNamedWithoutThePaperLane)
{
    write(u"IMG_0042.jpg"_s, test::samples::encoded(test::photographedReceipt(), "JPEG"));
    check({u"IMG_0042.jpg"_s, FileCategory::receipt, {u"SANYU"_s, u"2018-03-21"_s}});
}

// A short till roll photographed days later is dated as it prints its date, not by the photo's file name.
TEST_F(NamingEndToEnd, AReceiptPhotoCarriesItsPrintedDateOverTheDateInItsName)
{
    const QImage till = test::drawnPicture(
        {760, 980},
        {{{u"HILLSIDE GROCERS"_s}, 60, 30, 46, true},
         {{u"14 Mill Lane, Bristol"_s, u"14.12.23 10:42"_s, u"Whole milk 1.45"_s, u"Brown bread 2.10"_s,
           u"Cheddar cheese 3.85"_s, u"Apples 2.60"_s, u"TOTAL 10.00"_s, u"CARD 10.00"_s, u"Thank you for shopping"_s},
          60,
          120,
          34}});
    write(u"IMG_20231217_095439.jpg"_s, test::samples::encoded(till, "JPEG"));
    check({u"IMG_20231217_095439.jpg"_s, FileCategory::receipt, {u"HILLSIDE GROCERS"_s, u"2023-12-14"_s}});
    EXPECT_FALSE(answer(u"IMG_20231217_095439.jpg"_s).newName.contains(u"2023-12-17"_s));
}

// The mail's date is the day it speaks of: "Friday 7 June" is the 7 June that falls on a Friday.
TEST_F(NamingEndToEnd, AMailIsDatedByTheDayItSpeaksOf)
{
    write(u"message.eml"_s, test::samples::mail());
    check({u"message.eml"_s, FileCategory::document, {u"Your viewing appointment"_s, u"2024-06-07"_s}});
}

TEST_F(NamingEndToEnd, RealEInvoicesAreInvoicesAndUnclearNamesAreReplaced)
{
    if (!QDir(eInvoices).exists())
        GTEST_SKIP() << "No real e-invoices at " << eInvoices.toStdString();
    for (const QString &name : QDir(eInvoices).entryList({u"*.pdf"_s}))
        ASSERT_TRUE(QFile::copy(eInvoices + u'/' + name, folder.filePath(name)));
    check({u"MustangGnuaccountingBeispielRE-20201121_508.pdf"_s,
           FileCategory::invoice,
           {u"Bei Spiel GmbH"_s, u"invoice"_s, u"571.04"_s, u"2020-11-21"_s}});
    // The user's own clear names stay.
    for (const QString &name : {u"RE-E-974-Hetzner_2016-01-19_R0005532486.pdf"_s, u"acme_invoice-42_ZUGFeRD.pdf"_s,
                                u"Facture_FR_BASICWL.pdf"_s, u"ZUGFeRD_1p0_BASIC_Einfach.pdf"_s})
        check({name, FileCategory::invoice, {}});
}

TEST_F(NamingEndToEnd, TheUsersRulesDecideOverWhatTheEngineWorkedOut)
{
    writeEverydayFiles();
    settings.rules = {
        Rule(u"Invoices go to Bills/2024"_s, {FileCategory::invoice}, {}, {}, {}, Rule::Action::move, u"Bills/2024"_s),
        Rule(u"Files from Harbour keep their names"_s, {}, {u"harbour"_s}, {}, {}, Rule::Action::keepName, {}),
        Rule(u"Installers are left alone"_s, {}, {}, {u"deb"_s}, {}, Rule::Action::leaveAlone, {}),
    };
    const Proposal invoice = answer(u"scan0001.pdf"_s);
    EXPECT_EQ(invoice.destinationFolder, file(u"Bills"_s).appending(u"2024"_s));
    EXPECT_TRUE(invoice.newName.contains(u"Northwind"_s));
    EXPECT_EQ(invoice.rule, u"Invoices go to Bills/2024"_s);
    EXPECT_TRUE(invoice.sure);

    // The word is found in the name the engine proposed: the statement's sender.
    const Proposal kept = answer(u"document (3).pdf"_s);
    EXPECT_EQ(kept.newName, u"document (3).pdf"_s);
    EXPECT_EQ(kept.rule, u"Files from Harbour keep their names"_s);
    const Proposal installer = answer(u"tool-setup.deb"_s);
    EXPECT_FALSE(installer.destinationFolder);
    EXPECT_EQ(installer.rule, u"Installers are left alone"_s);
    // Files no rule is about are as before.
    EXPECT_FALSE(answer(u"download.pdf"_s).rule);
}

TEST_F(NamingEndToEnd, WhatTheUserTaughtChangesTheFolder)
{
    write(u"scan0001.pdf"_s, test::samples::invoice());
    const Proposal before = answer(u"scan0001.pdf"_s);
    lessons.placed.append({u"northwind"_s, FileCategory::invoice, u"Suppliers/Northwind"_s});
    const Proposal after = answer(u"scan0001.pdf"_s);
    EXPECT_NE(before.destinationFolder, after.destinationFolder);
    EXPECT_EQ(after.destinationFolder, file(u"Suppliers"_s).appending(u"Northwind"_s));
    EXPECT_EQ(after.newName, before.newName);
}

TEST_F(NamingEndToEnd, AFileThatCantBeReadInTimeWaitsAndStillFollowsRulesAboutItsName)
{
    write(u"scan0001.pdf"_s, test::samples::invoice());
    const Proposal waiting = *test::await(optional(engine().firstAnswer(file(u"scan0001.pdf"_s), watched(), 0.0)));
    EXPECT_EQ(waiting.newName, u"scan0001.pdf"_s);
    EXPECT_EQ(waiting.category, FileCategory::document);
    EXPECT_FALSE(waiting.sure);
    EXPECT_TRUE(waiting.why.isEmpty());

    settings.rules = {Rule(u"Scans go to Scans"_s, {}, {u"scan"_s}, {}, {}, Rule::Action::move, u"Scans"_s)};
    const Proposal ruled = *test::await(optional(engine().firstAnswer(file(u"scan0001.pdf"_s), watched(), 0.0)));
    EXPECT_EQ(ruled.destinationFolder, file(u"Scans"_s));
    EXPECT_EQ(ruled.newName, u"scan0001.pdf"_s);
    EXPECT_TRUE(ruled.sure);
}
