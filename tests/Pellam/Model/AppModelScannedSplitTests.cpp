// Splitting a stack whose first paper was scanned as a picture: its page is read by text recognition through the
// model's look, and the paper it starts becomes a PDF of its own.
#include "Model/AppModel.h"
#include "Model/Banners.h"
#include "Model/CleanUp.h"
#include "Model/HistoryKeeping.h"
#include "Model/UserMessage.h"

#include "History/HistoryStore.h"
#include "Platform/UserDefaults.h"

#include "Support/AsyncTest.h"
#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTest>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// A page as a scanner gives it: a picture of black print on white, no text layer.
QImage scannedPage(const QStringList &lines)
{
    // 1240 by 1754 pixels is A4 at 150 dots per inch (8.27 × 150 and 11.69 × 150), the same
    // resolution writeStack gives its PDF.
    QImage page(1240, 1754, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.setPen(Qt::black);
    int y = 160;
    for (const QString &line : lines) {
        QFont font(u"DejaVu Sans"_s);
        // y still being 160 marks the first line, so it alone is set large, as a heading. Four
        // lines land at 160, 280, 340 and 400: a step of 120 after the heading, then 60 each.
        font.setPixelSize(y == 160 ? 64 : 36);
        painter.setFont(font);
        painter.drawText(120, y, line);
        y += y == 160 ? 120 : 60;
    }
    return page;
}

// The scanned page, then two pages of a letter set as text.
void writeStack(const QString &path)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(150);
    QPainter painter(&writer);
    // Drawn as one image over the whole printable area, so this page holds no text that could be
    // read without recognition. Its last line, "1/1", marks a paper complete in one page.
    painter.drawImage(QRect(0, 0, writer.width(), writer.height()),
                      scannedPage({u"Water Bill April"_s, u"Account number 5512 for the house on the hill."_s,
                                   u"Usage this month was lower than the month before."_s, u"1/1"_s}));
    for (const QString &page : {u"1/2"_s, u"2/2"_s}) {
        // The writer starts with its first page open, which the picture took, so each letter page
        // needs a new one before anything is drawn.
        writer.newPage();
        QFont font(u"DejaVu Sans"_s);
        font.setPixelSize(30);
        painter.setFont(font);
        painter.drawText(100, 150, u"Letter from the council"_s);
        painter.drawText(100, 220, u"Body text that runs on well past forty characters of words."_s);
        painter.drawText(100, 1600, page);
    }
}

TEST(ScannedSplit, AScannedPaperIsReadAndSplitOff)
{
    test::TempFolder home;
    const QString scans = home.filePath(u"Scans"_s);
    QDir().mkpath(scans);
    UserDefaults(home.filePath(u"Quillory.conf"_s)).set(u"folders"_s, QStringList{scans});
    auto services = AppModel::Services::test(home.path());
    services.watchesAtStart = false;
    auto model = std::make_unique<AppModel>(std::move(services));
    // Held here as well as by the model, so that the store outlives the model and can still be
    // flushed at the end.
    const std::shared_ptr<HistoryStore> store = model->profile().history;
    const QString stack = scans + u"/stack.pdf"_s;
    writeStack(stack);

    model->cleanUp().lookForDocuments(FileUrl::fromPath(stack));
    ASSERT_TRUE(QTest::qWaitFor([&model] { return !model->banners().lookingInside(); }, test::patience(120'000)));
    ASSERT_TRUE(model->cleanUp().splitOffer()) << model->userMessage().text().toStdString();
    const SplitOffer offer = *model->cleanUp().splitOffer();
    ASSERT_EQ(offer.parts.size(), 2);
    // Page ranges count from 0 and include both ends: {0, 0} is the scanned page alone, {1, 2} the
    // two pages of the letter.
    EXPECT_EQ(offer.parts[0].pages, (PDFSplitter::Part::Pages{0, 0}));
    // Recognition may misread a letter or take in more of the line, so only part of the title is
    // asked for. The file name below is built from the title as it was read.
    EXPECT_TRUE(offer.parts[0].title.contains(u"Water Bill"_s)) << offer.parts[0].title.toStdString();
    EXPECT_EQ(offer.parts[1].pages, (PDFSplitter::Part::Pages{1, 2}));

    bool done = false;
    model->cleanUp().split(offer, [&done] { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&done] { return done; }, test::patience(60'000)));
    EXPECT_TRUE(QFileInfo::exists(scans + u"/"_s + offer.parts[0].title + u".pdf"_s));
    EXPECT_TRUE(QFileInfo::exists(scans + u"/Letter from the council.pdf"_s));
    ASSERT_EQ(model->historyKeeping().history().size(), 1);
    EXPECT_EQ(model->historyKeeping().history().first().summary, u"Split into 2 documents"_s);
    EXPECT_TRUE(QFileInfo::exists(scans + u"/Old files/stack.pdf"_s));
    // The model goes first so that it can hand the store nothing more, then the flush waits for
    // pending writes while the home folder still exists.
    model.reset();
    test::await(store->flush());
}

} // namespace
