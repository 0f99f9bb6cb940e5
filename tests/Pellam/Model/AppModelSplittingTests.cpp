// Splitting a scanned stack through the model with the real splitter: the offer, the new PDFs read back with qpdf and
// pdftotext, the scan set aside into "Old files" with one entry, and undo bringing back only the scan.
#include "Model/AppModel.h"
#include "Model/Banners.h"
#include "Model/CleanUp.h"
#include "Model/HistoryKeeping.h"
#include "Model/Undoing.h"
#include "Model/UserMessage.h"

#include "History/HistoryStore.h"
#include "Platform/UserDefaults.h"

#include "Support/AsyncTest.h"
#include "Support/Patience.h"
#include "Support/SamplePdf.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

using namespace pellam;
using namespace pellam::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// 59 characters, placed under the heading of each sample page so that the page carries a line of
// running text besides its title and mark.
const QString filler = u"Body text that runs on well past forty characters of words."_s;

// A model over a test profile watching "Scans".
struct SplitDesk
{
    // The watched folder is made and stored in the profile's settings before the model is built
    // over the same home, so the model finds both from its start.
    SplitDesk()
    {
        QDir().mkpath(scans().path());
        UserDefaults(home.filePath(u"Quillory.conf"_s)).set(u"folders"_s, QStringList{scans().path()});
        auto services = AppModel::Services::test(home.path());
        services.watchesAtStart = false;
        model = std::make_unique<AppModel>(std::move(services));
        store = model->profile().history;
    }
    // The order matters: once the model is gone nothing more reaches the store through it, and the
    // flush then waits for what is pending. The members, and with them the home folder, go only
    // after this body ends.
    ~SplitDesk()
    {
        model.reset();
        test::await(store->flush());
    }

    FileUrl scans() const { return FileUrl::fromPath(home.filePath(u"Scans"_s)); }
    CleanUp &cleanUp() const { return model->cleanUp(); }

    // Looks inside the PDF and waits for the look to end.
    void look(const FileUrl &pdf) const
    {
        // The call returns before the look is over; an empty lookingInside() is the sign of its
        // end. A failed ASSERT leaves only this helper, not the test, so the tests check the offer
        // or the message themselves.
        cleanUp().lookForDocuments(pdf);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !model->banners().lookingInside(); }, test::patience(60'000)));
    }
    void split(const SplitOffer &offer) const
    {
        bool done = false;
        // The callback also comes when the split fails, which is what lets the test of a missing
        // scan wait here in the same way.
        cleanUp().split(offer, [&done] { done = true; });
        ASSERT_TRUE(QTest::qWaitFor([&done] { return done; }, test::patience(60'000)));
    }
    const QList<HistoryEntry> &history() const { return model->historyKeeping().history(); }

    // Declared first and so destroyed last: the model and the store both work on files under this
    // folder.
    TempFolder home;
    std::unique_ptr<AppModel> model;
    std::shared_ptr<HistoryStore> store;
};

PdfPage page(const QStringList &lines)
{
    PdfPage made;
    // PDF heights count up from the bottom edge, so later lines get smaller values: three lines
    // stand at 740, 720 and 700.
    double y = 740;
    for (const QString &line : lines) {
        made.texts.append({line, 12, 72, y});
        y -= 20;
    }
    return made;
}

// Runs a program to its end and returns only its standard output. One that doesn't start or finish
// in time fails the test through the EXPECT, so qpdf and pdftotext must be installed where these
// tests run.
QString run(const QString &program, const QStringList &arguments, int *exitCode = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(test::patience(60'000))) << program.toStdString();
    if (exitCode)
        *exitCode = process.exitCode();
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(SplittingModel, AStackOfThreeBecomesThreeAndUndoBringsBackOnlyTheScan)
{
    SplitDesk desk;
    // The marks at the foot of the pages, 1/2 2/2 1/2 2/2 1/1, divide the five pages into papers
    // of two, two and one. Each paper's first line is the title its PDF is named after; "Meter
    // readings" and "Usage by month" head second pages and must not start a paper.
    const QByteArray stack =
        samplePdf({page({u"Electricity Bill March"_s, filler, u"1/2"_s}), page({u"Meter readings"_s, filler, u"2/2"_s}),
                   page({u"Water Bill April"_s, filler, u"1/2"_s}), page({u"Usage by month"_s, filler, u"2/2"_s}),
                   page({u"Letter from the council"_s, filler, u"1/1"_s})});
    const FileUrl scan = FileUrl::fromPath(desk.home.write(u"Scans/scan.pdf"_s, stack));
    // A scan of that name already set aside: this one takes a numbered name.
    desk.home.write(u"Scans/Old files/scan.pdf"_s, "an older scan");

    desk.look(scan);
    ASSERT_TRUE(desk.cleanUp().splitOffer());
    const SplitOffer offer = *desk.cleanUp().splitOffer();
    EXPECT_EQ(offer.url, scan);
    ASSERT_EQ(offer.parts.size(), 3);
    // Counted from 0 with both ends included; together the three ranges cover pages 0 to 4 with no
    // gap or overlap.
    EXPECT_EQ(offer.parts[0].pages, (PDFSplitter::Part::Pages{0, 1}));
    EXPECT_EQ(offer.parts[1].pages, (PDFSplitter::Part::Pages{2, 3}));
    EXPECT_EQ(offer.parts[2].pages, (PDFSplitter::Part::Pages{4, 4}));
    EXPECT_FALSE(desk.model->userMessage().message());

    desk.split(offer);
    // A split that went through uses up its offer, so the same scan can't be split again from it.
    EXPECT_FALSE(desk.cleanUp().splitOffer());
    EXPECT_FALSE(desk.model->userMessage().message()) << desk.model->userMessage().text().toStdString();
    const struct
    {
        QString name;
        QString firstWords;
        int pages;
    } written[] = {{u"Electricity Bill March.pdf"_s, u"Electricity Bill March"_s, 2},
                   {u"Water Bill April.pdf"_s, u"Water Bill April"_s, 2},
                   {u"Letter from the council.pdf"_s, u"Letter from the council"_s, 1}};
    for (const auto &one : written) {
        const QString path = desk.scans().appending(one.name).path();
        int checked = -1;
        // qpdf exits with 0 only when its check finds neither errors nor warnings, so a damaged
        // file that still opens would fail here too.
        run(u"qpdf"_s, {u"--check"_s, path}, &checked);
        EXPECT_EQ(checked, 0) << one.name.toStdString();
        // The "-" sends the text to standard output instead of a file beside the PDF.
        const QString text = run(u"pdftotext"_s, {path, u"-"_s});
        EXPECT_TRUE(text.trimmed().startsWith(one.firstWords)) << text.toStdString();
        // pdftotext ends each page with a form feed, so their number is the number of pages: 2 for
        // the electricity bill, 1 for the letter.
        EXPECT_EQ(text.count(u'\f'), one.pages) << one.name.toStdString();
    }
    // Only the scan's move is recorded. The three new PDFs have no entries, which is why undo
    // leaves them in place.
    ASSERT_EQ(desk.history().size(), 1);
    const HistoryEntry entry = desk.history().first();
    EXPECT_EQ(entry.from, scan);
    EXPECT_EQ(entry.to, desk.scans().appending(u"Old files/scan 2.pdf"_s));
    EXPECT_EQ(entry.summary, u"Split into 3 documents"_s);
    EXPECT_FALSE(entry.category);
    EXPECT_FALSE(QFileInfo::exists(scan.path()));

    bool done = false;
    // The only batch is the split's. Both conditions are awaited, the callback and the end of the
    // undo, before the files are looked at.
    desk.model->undoing().undo(desk.model->historyKeeping().batches().first(), [&done] { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done && desk.model->undoing().undoing().isEmpty(); }, test::patience()));
    QFile back(scan.path());
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    // Compared byte for byte with what was written: the scan is moved away and back, never
    // rewritten.
    EXPECT_EQ(back.readAll(), stack);
    for (const auto &one : written)
        EXPECT_TRUE(QFileInfo::exists(desk.scans().appending(one.name).path())) << one.name.toStdString();
}

TEST(SplittingModel, NoOfferForOneDocumentOrAPdfThatDoesNotOpen)
{
    // By its 1/1 mark each of these 41 pages would be a paper of its own, yet a stack this long is
    // expected to give no offer and the same message as a single document.
    QList<PdfPage> many;
    for (int index = 0; index < 41; ++index)
        many.append(page({u"Page heading %1"_s.arg(index), filler, u"1/1"_s}));
    const struct
    {
        QString name;
        QByteArray content;
        QString message;
    } cases[] = {
        {u"One.pdf"_s, samplePdf({page({u"Receipt"_s, filler})}), u"“One.pdf” looks like one document."_s},
        {u"Together.pdf"_s, samplePdf({page({u"Report"_s, filler, u"1/2"_s}), page({u"More"_s, filler, u"2/2"_s})}),
         u"“Together.pdf” looks like one document."_s},
        {u"Forty-one.pdf"_s, samplePdf(many), u"“Forty-one.pdf” looks like one document."_s},
        {u"Broken.pdf"_s, "plain words, not a PDF", u"Quillory couldn’t open “Broken.pdf”."_s},
    };
    for (const auto &one : cases) {
        // A desk for each case, so that no message or offer is left over from the case before.
        SplitDesk desk;
        desk.look(FileUrl::fromPath(desk.home.write(u"Scans/"_s + one.name, one.content)));
        EXPECT_FALSE(desk.cleanUp().splitOffer()) << one.name.toStdString();
        EXPECT_EQ(desk.model->userMessage().text(), one.message);
        EXPECT_TRUE(desk.history().isEmpty());
    }
}

// A scan gone before the split: the failure is the message, nothing is written, moved or recorded.
TEST(SplittingModel, AFailedSplitSaysSoAndRecordsNothing)
{
    SplitDesk desk;
    const FileUrl scan = desk.scans().appending(u"gone.pdf"_s);
    // The offer is made by hand, since a look could not give one for a file that was never
    // written. It shows that split() checks for the scan itself and doesn't rely on an earlier
    // look.
    desk.split(SplitOffer{QUuid::createUuid(), scan, {{{0, 0}, u"First"_s}, {{1, 1}, u"Second"_s}}});
    EXPECT_EQ(desk.model->userMessage().text(), u"“gone.pdf” is no longer there."_s);
    EXPECT_TRUE(desk.history().isEmpty());
    // Folders are listed too, so this also shows that no "Old files" was made on the way to the
    // failure.
    EXPECT_TRUE(QDir(desk.scans().path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST(SplittingModel, OneLookAtATime)
{
    SplitDesk desk;
    // Both files get the same bytes and would give the same parts, so only the offer's url tells
    // which one was looked at.
    const QByteArray stack = samplePdf({page({u"First"_s, filler, u"1/1"_s}), page({u"Second"_s, filler, u"1/1"_s})});
    const FileUrl first = FileUrl::fromPath(desk.home.write(u"Scans/first.pdf"_s, stack));
    const FileUrl second = FileUrl::fromPath(desk.home.write(u"Scans/second.pdf"_s, stack));
    desk.cleanUp().lookForDocuments(first);
    // Asked before the event loop has run, while the first look is still under way; it must
    // neither replace that look nor change whose offer comes out.
    desk.cleanUp().lookForDocuments(second);
    EXPECT_EQ(desk.model->banners().lookingInside(), first);
    ASSERT_TRUE(QTest::qWaitFor([&desk] { return !desk.model->banners().lookingInside(); }, test::patience(60'000)));
    ASSERT_TRUE(desk.cleanUp().splitOffer());
    EXPECT_EQ(desk.cleanUp().splitOffer()->url, first);
}

} // namespace
