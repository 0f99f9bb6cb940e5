// The split sheet: its texts without a window, then the real QML sheet offscreen over a test model: Escape and Cancel
// leave the scan alone, and a three-paper scan looked into from the file menu and split with Return becomes three
// PDFs beside it while the scan itself moves aside unchanged.
#include "Look/EnvironmentValues.h"
#include "Model/AppModel.h"
#include "Model/Banners.h"
#include "Model/CleanUp.h"
#include "Model/FileMenu.h"
#include "Model/HistoryKeeping.h"
#include "Model/UserMessage.h"
#include "Platform/UserDefaults.h"
#include "Screens/Browser/Browser.h"
#include "Screens/Main/MainViewModel.h"
#include "Screens/Main/SplitSheet.h"
#include "Shell/ScreenParts.h"

#include "History/HistoryStore.h"

#include "GalleryFolder.h"
#include "ItemTree.h"
#include "SharedQuickEngine.h"
#include "SheetWindow.h"
#include "Support/AsyncTest.h"
#include "Support/Patience.h"
#include "Support/SamplePdf.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

// Refers to the statically linked plugin by symbol, so the linker keeps it and the engine can
// resolve its QML module; it has to stand at global scope, outside the namespaces below.
Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace pellam::test;
using namespace Qt::Literals::StringLiterals;

namespace {

TEST(SplitSheetTexts, PagesNoteButtonAndTitleReadAsTheSheetShowsThem)
{
    using Pages = PDFSplitter::Part::Pages;
    const struct
    {
        // First and last page, counted from zero and both included: {0, 3} is four pages and reads
        // "pages 1–4", while equal ends such as {2, 2} take the singular "page 3".
        Pages pages;
        QString text;
    } cases[] = {
        {{2, 2}, u"page 3"_s},
        {{0, 0}, u"page 1"_s},
        {{0, 3}, u"pages 1\u20134"_s},
        {{9, 10}, u"pages 10\u201311"_s},
        {{38, 39}, u"pages 39\u201340"_s},
    };
    for (const auto &each : cases)
        EXPECT_EQ(SplitSheet::pages(each.pages), each.text) << each.text.toStdString();

    // The note quotes the file's name without its folder, so a long path can't fill the sheet.
    EXPECT_EQ(SplitSheet::note(FileUrl::fromPath(u"/home/ann/Scans/Scan 1.pdf"_s)),
              u"Each becomes its own PDF next to \u201cScan 1.pdf\u201d, which is set aside in \u201cOld files\u201d. "
              u"Nothing is deleted."_s);
    EXPECT_EQ(SplitSheet::splitLabel(2), u"Split into 2 Files"_s);
    EXPECT_EQ(SplitSheet::splitLabel(12), u"Split into 12 Files"_s);
    // The placeholder stays in the template; the number comes separately from titleAccent(), which
    // the three-paper test below expects to be "3".
    EXPECT_EQ(SplitSheet::titleTemplate(), u"This scan holds %@ documents"_s);
    EXPECT_EQ(SplitSheet::cancelLabel(), u"Cancel"_s);
}

const QString filler = u"Body text that runs on well past forty characters of words."_s;

// Sets one text per line, 20 units apart going down, since y grows upwards in a PDF: three lines
// land at y 740, 720 and 700.
PdfPage page(const QStringList &lines)
{
    PdfPage made;
    double y = 740;
    for (const QString &line : lines) {
        made.texts.append({line, 12, 72, y});
        y -= 20;
    }
    return made;
}

// Two bills of two pages and a letter of one.
QByteArray threePapers()
{
    // The "1/2", "2/2" counters start over with each paper, so the zero-based page ranges are 0–1,
    // 2–3 and 4. The first line of each paper's first page is what the tests expect as its title
    // and file name.
    return samplePdf({page({u"Electricity Bill March"_s, filler, u"1/2"_s}),
                      page({u"Meter readings"_s, filler, u"2/2"_s}), page({u"Water Bill April"_s, filler, u"1/2"_s}),
                      page({u"Usage by month"_s, filler, u"2/2"_s}),
                      page({u"Letter from the council"_s, filler, u"1/1"_s})});
}

// A model over a test profile watching "Scans", and the real sheet over it in a window of its own.
class SplitSheetView : public testing::Test
{
protected:
    // The order matters: the folder and the stored "folders" setting must be there before the
    // model is built over the same profile, and the sheet needs the model's clean-up part.
    SplitSheetView()
    {
        // Fixes the language and number format, so the expected texts don't depend on the
        // machine's locale; the destructor puts the C locale back.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QDir().mkpath(scans().path());
        UserDefaults(home.filePath(u"Quillory.conf"_s)).set(u"folders"_s, QStringList{scans().path()});
        auto services = AppModel::Services::test(home.path());
        services.watchesAtStart = false;
        // The callback writes into the fixture, so `shown` is declared before `model` and outlives
        // it.
        services.showItem = [this](const QUrl &file) { shown.append(file); };
        model = std::make_unique<AppModel>(std::move(services));
        // A shared hold on the store, so the destructor can still flush it once the model is gone.
        store = model->profile().history;
        sheet = std::make_unique<SplitSheet>(model->cleanUp());
    }
    ~SplitSheetView() override
    {
        // Taken down from the outside in: the page before its window, both before the sheet they
        // show, and the sheet before the model it was built on. The flush comes last, while `home`
        // still exists, so no history write is left running when the folder goes.
        content.reset();
        window.reset();
        sheet.reset();
        model.reset();
        test::await(store->flush());
        QLocale::setDefault(QLocale::c());
    }
    // The engine is shared by the suite's tests, so it is released once after the last of them and
    // not in the destructor.
    static void TearDownTestSuite() { test::SharedQuickEngine::release(); }

    void SetUp() override
    {
        test::showSheetPage(window, content, test::sheetPage("Pellam.Screens.Main", "SplitSheetModel", "SplitSheet"),
                            QUrl(u"qrc:/split-sheet-test.qml"_s), sheet.get(), QSize(760, 560));
    }

    FileUrl scans() const { return FileUrl::fromPath(home.filePath(u"Scans"_s)); }
    // Needs the page that SetUp shows; opened() uses the pointer without a check, so neither may
    // be called earlier.
    QObject *dialog() const { return content->property("dialog").value<QObject *>(); }
    bool opened() const { return dialog()->property("opened").toBool(); }
    QStringList shownTexts(const QString &name) const
    {
        QStringList texts;
        for (const QQuickItem *item : test::shownNamed(window->contentItem(), name))
            texts.append(item->property("text").toString());
        return texts;
    }
    // Gives the middle in window coordinates, as mouseClick takes them: an 80 by 30 item at (100,
    // 200) gives (140, 215). With no such item shown it gives (0, 0), and the click lands in the
    // corner.
    QPoint centre(const QString &name) const
    {
        const QQuickItem *item = test::firstShownNamed(window->contentItem(), name);
        return item ? item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint() : QPoint();
    }
    // Looks into the file through the model's file menu, as a row's menu does, and waits for the look to end.
    void lookFromTheMenu(const QString &file)
    {
        model->fileMenu()->trigger(u"lookForDocuments"_s, QUrl::fromLocalFile(file));
        // Relies on the look being marked as running by the time trigger() returns, or the wait
        // would end at once. A failed assertion leaves this helper alone, not the calling test, so
        // callers check the outcome themselves.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !model->banners().lookingInside(); }, test::patience(60'000)));
    }
    QStringList scansListing() const
    {
        // Folders are listed too, so the exact comparisons in the tests also catch an unexpected
        // "Old files" or a leftover file.
        return QDir(scans().path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }

    test::TempFolder home;
    QList<QUrl> shown;
    std::unique_ptr<AppModel> model;
    std::shared_ptr<HistoryStore> store;
    std::unique_ptr<SplitSheet> sheet;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QQuickItem> content;
};

TEST_F(SplitSheetView, AThreePaperScanFromTheMenuBecomesThreePdfsBesideItWithReturn)
{
    const QByteArray stack = threePapers();
    // The capital extension shows that the scan keeps its own name in the note and in "Old files",
    // while the new files end in ".pdf".
    const QString scan = home.write(u"Scans/Scan.PDF"_s, stack);
    EXPECT_FALSE(opened());

    lookFromTheMenu(scan);
    ASSERT_TRUE(model->cleanUp().splitOffer()) << model->userMessage().text().toStdString();
    // The offer is there as soon as the look ends, but the dialog opens through the event loop, so
    // this has to wait.
    ASSERT_TRUE(QTest::qWaitFor([this] { return opened(); }, test::patience()));
    EXPECT_EQ(shownTexts(u"partTitle"_s),
              (QStringList{u"Electricity Bill March"_s, u"Water Bill April"_s, u"Letter from the council"_s}));
    EXPECT_EQ(shownTexts(u"partPages"_s), (QStringList{u"pages 1\u20132"_s, u"pages 3\u20134"_s, u"page 5"_s}));
    EXPECT_EQ(shownTexts(u"splitNote"_s),
              QStringList{u"Each becomes its own PDF next to \u201cScan.PDF\u201d, which is set aside in "
                          u"\u201cOld files\u201d. Nothing is deleted."_s});
    EXPECT_EQ(shownTexts(u"split"_s), QStringList{u"Split into 3 Files"_s});
    EXPECT_EQ(sheet->titleAccent(), u"3"_s);
    test::drawInBothLooks(*window, *test::environmentOf(content.get()), u"split-sheet"_s);

    // Return splits: the sheet closes at once and the writing goes on away from the window.
    QTest::keyClick(window.get(), Qt::Key_Return);
    // Checked without waiting: the offer is withdrawn while the key press is handled, before the
    // files are known to be written.
    EXPECT_FALSE(model->cleanUp().splitOffer());
    EXPECT_FALSE(sheet->presented());
    // The history entry serves as the sign that the background split is done; listing the folder
    // earlier could find it half written.
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return !model->historyKeeping().history().isEmpty(); }, test::patience(60'000)));
    EXPECT_FALSE(model->userMessage().message()) << model->userMessage().text().toStdString();
    EXPECT_EQ(scansListing(), (QStringList{u"Electricity Bill March.pdf"_s, u"Letter from the council.pdf"_s,
                                           u"Old files"_s, u"Water Bill April.pdf"_s}));
    // The scan itself is set aside byte for byte as it was.
    QFile aside(scans().appending(u"Old files/Scan.PDF"_s).path());
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), stack);
    EXPECT_EQ(model->historyKeeping().history().first().summary, u"Split into 3 documents"_s);
    EXPECT_FALSE(opened());
}

TEST_F(SplitSheetView, EscapeAndCancelLeaveTheScanAsItWas)
{
    const QByteArray stack = threePapers();
    const QString scan = home.write(u"Scans/scan.pdf"_s, stack);
    // The second round looks into the same file again, so it also proves that Escape left the scan
    // in place and ready to be offered anew.
    for (const bool escape : {true, false}) {
        lookFromTheMenu(scan);
        ASSERT_TRUE(QTest::qWaitFor([this] { return opened(); }, test::patience())) << escape;
        if (escape)
            QTest::keyClick(window.get(), Qt::Key_Escape);
        else
            QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, centre(u"cancelSplit"_s));
        EXPECT_FALSE(model->cleanUp().splitOffer()) << escape;
        // The dialog must be fully closed before the next round, or that round's wait for opened()
        // would be met by the old one.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !opened(); }, test::patience())) << escape;
    }
    EXPECT_EQ(scansListing(), QStringList{u"scan.pdf"_s});
    EXPECT_TRUE(model->historyKeeping().history().isEmpty());
    EXPECT_FALSE(model->userMessage().message());
}

TEST_F(SplitSheetView, AOneDocumentPdfLeavesOnlyTheMessage)
{
    const QString letter =
        home.write(u"Scans/letter.pdf"_s,
                   samplePdf({page({u"Dear Ann"_s, filler, u"1/2"_s}), page({u"Kind regards"_s, filler, u"2/2"_s})}));
    // The counters run 1/2, 2/2 without starting over, so there is one paper and nothing to split.
    lookFromTheMenu(letter);
    EXPECT_FALSE(model->cleanUp().splitOffer());
    EXPECT_FALSE(sheet->presented());
    EXPECT_EQ(model->userMessage().text(), u"\u201cletter.pdf\u201d looks like one document."_s);
}

TEST_F(SplitSheetView, TheMainWindowPresentsTheSheetWhileTheModelHoldsAnOffer)
{
    test::MainViewWindow main(*model, home.path());
    // Ends the test when show() fails fatally; a plain call would carry on with a window that
    // isn't ready.
    ASSERT_NO_FATAL_FAILURE(main.show());
    QObject *shownSheet = main.item->findChild<QObject *>(u"splitSheet"_s);
    ASSERT_TRUE(shownSheet);
    EXPECT_FALSE(shownSheet->property("visible").toBool());

    const FileUrl scan = scans().appending(u"Scan.pdf"_s);
    // The offer is set by hand and its scan is never written to disk, so this covers the binding
    // between model and window, not the look itself. Visibility follows within the call, with no
    // event loop in between.
    model->cleanUp().setSplitOffer(SplitOffer{QUuid::createUuid(), scan, {{{0, 1}, u"Bill"_s}, {{2, 2}, u"Letter"_s}}});
    EXPECT_TRUE(shownSheet->property("visible").toBool());
    model->cleanUp().setSplitOffer(std::nullopt);
    EXPECT_FALSE(shownSheet->property("visible").toBool());
}

} // namespace
