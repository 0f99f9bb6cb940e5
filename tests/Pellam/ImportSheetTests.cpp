// The import sheet: its words and destination without a window, then the real QML sheet offscreen over a model on a
// test profile whose mounts the test hands in: Escape drops the offer, Return imports and sorts, a long destination
// keeps its end, and the main window presents the sheet while an offer waits.
#include "Look/EnvironmentValues.h"
#include "Model/AppModel.h"
#include "Model/Banners.h"
#include "Model/CameraImport.h"
#include "Model/HistoryKeeping.h"
#include "Model/Preferences.h"
#include "Platform/MountWatch.h"
#include "Screens/Browser/Browser.h"
#include "Screens/CameraImport/ImportSheet.h"
#include "Screens/Main/MainViewModel.h"
#include "Shell/ScreenParts.h"

#include "History/HistoryStore.h"

#include "FakeCard.h"
#include "GalleryFolder.h"
#include "ItemTree.h"
#include "ScriptedEngine.h"
#include "SharedQuickEngine.h"
#include "SheetWindow.h"
#include "Support/AsyncTest.h"
#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

// Checks the sheet at two levels: the static text functions called directly, and a fixture that
// puts an ImportSheet over a real AppModel. The fixture keeps a share of the model's MountWatch,
// so a test plugs in a card by adding to `table` and calling compare, which leads to the listed
// signal and an offer. From there a test acts through the sheet's methods or key presses and reads
// the outcome back from the model, the preferences and the disk. Signal spies are set up before
// the step that sets off their signal, and each wait is bounded by test::patience().
Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Only builds paths on a made-up card and creates no files, so the counts expected from them rest
// on the file names alone.
QList<FileUrl> named(const QStringList &names)
{
    QList<FileUrl> files;
    for (const QString &name : names)
        files.append(FileUrl::fromPath(u"/media/you/CARD/DCIM/100MEDIA/"_s + name));
    return files;
}

TEST(ImportSheetTexts, TheExplanationCountsPhotosByTypeAndTheRestAsVideos)
{
    const QString fixed = u" not imported before. They’re copied, named and sorted into occasions and folders; the "
                          u"card is left exactly as it is."_s;
    QStringList twelveAndOne;
    for (int n = 1; n <= 12; ++n)
        twelveAndOne.append(u"IMG_%1.JPG"_s.arg(n));
    twelveAndOne.append(u"MVI_0013.MOV"_s);
    // The cases cover singular and plural, and a type with no files drops out of the sentence: two
    // films give "2 videos", not "0 photos and 2 videos". In the last case png and cr2 make the 2
    // photos, and insv, lrv and avi the 3 videos.
    const struct
    {
        QStringList files;
        QString counts;
    } cases[] = {
        {twelveAndOne, u"12 photos and 1 video"_s},
        {{u"MVI_0001.MOV"_s, u"MVI_0002.MP4"_s}, u"2 videos"_s},
        {{u"IMG_0001.HEIC"_s}, u"1 photo"_s},
        // A raw photo is a photo; a camera's own film format is a video.
        {{u"RAW_0001.dng"_s, u"CLIP_0002.mts"_s}, u"1 photo and 1 video"_s},
        {{u"A.png"_s, u"B.cr2"_s, u"C.insv"_s, u"D.lrv"_s, u"E.avi"_s}, u"2 photos and 3 videos"_s},
    };
    for (const auto &[files, counts] : cases)
        EXPECT_EQ(ImportSheet::explanation(named(files)), counts + fixed) << counts.toStdString();
    EXPECT_EQ(ImportSheet::capsLabel(), u"A camera card"_s);
    EXPECT_EQ(ImportSheet::titleTemplate(), u"Import from %@"_s);
    EXPECT_EQ(ImportSheet::chooseLabel(), u"Choose…"_s);
    EXPECT_EQ(ImportSheet::notNowLabel(), u"Not Now"_s);
    EXPECT_EQ(ImportSheet::importLabel(), u"Import and Sort"_s);
}

// A model over a test profile whose mounts the test hands in, with the scripted engine, and a sheet over it whose
// folder dialog answers what the test says.
class ImportSheetView : public testing::Test
{
protected:
    ImportSheetView()
    {
        // The default locale holds for the whole process. It is fixed before the model and sheet
        // are built, so the expected words don't depend on the computer, and the destructor puts
        // the C locale back for later tests.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        auto services = AppModel::Services::test(home.filePath(u"profile"_s));
        services.watchesAtStart = false;
        services.engine = test::ScriptedEngine::maker(&script);
        services.mounts = mounts;
        model = std::make_unique<AppModel>(std::move(services));
        // A share of the store is kept because the destructor flushes it after the model is gone.
        store = model->profile().history;
        sheet = std::make_unique<ImportSheet>(ImportSheet::Parts{model->cameraImport(), model->preferences()},
                                              sheetServices());
    }
    ~ImportSheetView() override
    {
        // The order matters: the page goes before its window, both before the sheet the page was
        // given as a bare pointer, and the sheet before the model whose parts it was built from.
        // The flush is awaited last, while the temporary folder still exists, since members are
        // destroyed only after this body.
        content.reset();
        window.reset();
        sheet.reset();
        model.reset();
        test::await(store->flush());
        QLocale::setDefault(QLocale::c());
    }
    static void TearDownTestSuite() { test::SharedQuickEngine::release(); }

    ImportSheet::Services sheetServices()
    {
        // The home folder given here is the test's own, which is why a destination inside it reads
        // "~/Pictures/…".
        return {[this] { return std::optional(pictures()); }, home.path(),
                [this](FileUrl from) -> QCoro::Task<std::optional<FileUrl>> {
                    // Records where each dialog would have opened, so a test can check the
                    // starting folder without a window.
                    openedIn.append(from);
                    // A copy: the answer is handed on by moving it.
                    co_return std::optional<FileUrl>(answer);
                }};
    }
    // Fills `window` and `content`. The helpers that read the dialog or look for items need this
    // to have run.
    void show()
    {
        test::showSheetPage(window, content,
                            test::sheetPage("Pellam.Screens.CameraImport", "ImportSheetModel", "ImportSheet"),
                            QUrl(u"qrc:/import-sheet-test.qml"_s), sheet.get(), QSize(620, 420));
    }

    FileUrl pictures() const { return FileUrl::fromPath(home.filePath(u"Pictures"_s)); }
    // The card mounted, and its offer awaited.
    void mount(const FileUrl &volume)
    {
        QSignalSpy listed(&model->cameraImport(), &CameraImport::listed);
        // The table's size makes each device name differ: the first card is /dev/sdz0, the second
        // /dev/sdz1. Earlier cards stay in the table, because compare is given the full list of
        // mounts and not just the new one.
        table.append({u"/dev/sdz"_s + QString::number(table.size()), volume, u"vfat"_s});
        mounts->compare(table);
        ASSERT_TRUE(listed.wait(test::patience()));
        ASSERT_TRUE(model->cameraImport().importOffer());
    }
    // The real sheet shown over a fresh card's offer; what the card held is kept in `before`.
    void showOffer()
    {
        // The page is up before the card is mounted, so the sheet has to open because the offer
        // arrives.
        show();
        card = test::fakeCard(home);
        // Taken before the mount, so whatever the import did to the card would show as a
        // difference.
        before = test::contents(card);
        mount(card);
        ASSERT_TRUE(QTest::qWaitFor([this] { return opened(); }, test::patience()));
    }
    QObject *dialog() const { return content->property("dialog").value<QObject *>(); }
    bool opened() const { return dialog()->property("opened").toBool(); }
    QQuickItem *shown(const QString &name) const { return test::firstShownNamed(window->contentItem(), name); }
    // An item that isn't shown gives an empty string, so a comparison fails with a message instead
    // of following a null pointer.
    QString shownText(const QString &name) const
    {
        const QQuickItem *item = shown(name);
        return item ? item->property("text").toString() : QString();
    }

    // Declared first because the initialiser of `mounts` uses it, and because members are
    // destroyed in reverse order, which keeps the folder until the others are gone.
    test::TempFolder home;
    test::Script script;
    QList<MountTable::Mount> table;
    std::shared_ptr<MountWatch> mounts =
        std::make_shared<MountWatch>(MountWatch::Sources{{}, {}, {home.filePath(u"media"_s)}});
    // None stands for a cancelled dialog.
    std::optional<FileUrl> answer;
    QList<FileUrl> openedIn;
    FileUrl card;
    QMap<QString, QByteArray> before;
    std::unique_ptr<AppModel> model;
    std::shared_ptr<HistoryStore> store;
    std::unique_ptr<ImportSheet> sheet;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QQuickItem> content;
};

TEST_F(ImportSheetView, TheDestinationStartsInPicturesAndAChosenFolderIsKeptForTheNextCard)
{
    mount(test::fakeCard(home, u"FIRST"_s));
    const FileUrl imports = pictures().appending(u"Quillory Imports"_s);
    EXPECT_EQ(sheet->destination(), imports);
    EXPECT_EQ(sheet->destinationLine(), u"~/Pictures/Quillory Imports"_s);
    EXPECT_EQ(sheet->cardName(), u"FIRST"_s);

    // A cancelled dialog changes nothing; it opens where the destination's parent is, there or not.
    QSignalSpy chosen(sheet.get(), &ImportSheet::chosen);
    sheet->choose();
    // The signal comes for a cancelled dialog too, which gives the test an end to wait for. The
    // count goes on, so the second choice waits for 2.
    ASSERT_TRUE(QTest::qWaitFor([&] { return chosen.size() == 1; }, test::patience()));
    EXPECT_EQ(openedIn, QList<FileUrl>{pictures()});
    EXPECT_EQ(sheet->destination(), imports);
    // The default destination is not stored as if it had been chosen.
    EXPECT_EQ(model->preferences().importFolder(), std::nullopt);

    answer = FileUrl::fromPath(home.filePath(u"Photos/From cards"_s));
    sheet->choose();
    ASSERT_TRUE(QTest::qWaitFor([&] { return chosen.size() == 2; }, test::patience()));
    EXPECT_EQ(sheet->destination(), *answer);
    EXPECT_EQ(sheet->destinationLine(), u"~/Photos/From cards"_s);
    EXPECT_EQ(model->preferences().importFolder(), answer);

    sheet->notNow();
    EXPECT_FALSE(sheet->presented());
    mount(test::fakeCard(home, u"SECOND"_s));
    EXPECT_EQ(sheet->destination(), *answer) << "the next offer starts where the last folder was chosen";
    EXPECT_EQ(sheet->cardName(), u"SECOND"_s);
}

TEST_F(ImportSheetView, EscapeIsNotNowAndTheCardStaysAsItWas)
{
    showOffer();
    EXPECT_EQ(shownText(u"importExplanation"_s),
              u"4 photos and 2 videos not imported before. They’re copied, named and sorted into occasions and "
              u"folders; the card is left exactly as it is."_s);
    EXPECT_EQ(shownText(u"importDestination"_s), u"~/Pictures/Quillory Imports"_s);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(model->cameraImport().importOffer(), std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !opened(); }, test::patience()));
    EXPECT_EQ(model->banners().importing(), std::nullopt);
    // Not even the Pictures folder is made when the offer is dropped.
    EXPECT_FALSE(QFileInfo::exists(pictures().path()));
    EXPECT_EQ(test::contents(card), before);
}

TEST_F(ImportSheetView, ReturnImportsAndSortsTheCardsMedia)
{
    showOffer();
    // Drawn before Return is pressed, since that ends the offer.
    test::drawInBothLooks(*window, *test::environmentOf(content.get()), u"camera-import-sheet"_s);
    QSignalSpy ended(&model->cameraImport(), &CameraImport::importEnded);
    QTest::keyClick(window.get(), Qt::Key_Return);
    // The offer is gone as soon as the key is handled, while the copying goes on until
    // importEnded.
    EXPECT_EQ(model->cameraImport().importOffer(), std::nullopt);
    ASSERT_TRUE(ended.wait(test::patience()));
    const FileUrl sorted = pictures().appending(u"Quillory Imports/Documents"_s);
    // The card's 4 photos and 2 videos make 6 files, and the history gets one entry for each.
    EXPECT_EQ(test::fileNames(sorted).size(), 6);
    EXPECT_EQ(model->historyKeeping().history().size(), 6);
    EXPECT_EQ(test::contents(card), before);
}

TEST_F(ImportSheetView, ALongDestinationKeepsItsEnd)
{
    const QString deep = u"Archive/Photographs/Family/2026/Summer holidays in Portugal with the whole family/"
                         u"Camera imports from the week by the sea"_s;
    // Set before the card is mounted, so the offer starts with this folder as if it had been
    // chosen for an earlier card.
    model->preferences().setImportFolder(FileUrl::fromPath(home.filePath(deep)));
    showOffer();
    const QQuickItem *line = shown(u"importDestination"_s);
    ASSERT_TRUE(line);
    // Eliding changes only what is drawn: the text property still holds the whole path, so the cut
    // has to be checked through `truncated` and `elide`.
    EXPECT_EQ(line->property("text").toString(), u"~/"_s + deep);
    EXPECT_TRUE(line->property("truncated").toBool()) << "cut at its head";
    EXPECT_EQ(line->property("elide").toInt(), int(Qt::ElideLeft));
    test::drawInBothLooks(*window, *test::environmentOf(content.get()), u"camera-import-long-path"_s);
}

TEST_F(ImportSheetView, TheMainWindowPresentsTheSheetWhileAnOfferWaits)
{
    test::MainViewWindow main(*model, home.path());
    ASSERT_NO_FATAL_FAILURE(main.show());
    // Looked up in the main window's own item tree, not through the fixture's `sheet`. It is there
    // before any card is mounted, only not visible.
    QObject *shownSheet = main.item->findChild<QObject *>(u"importSheet"_s);
    ASSERT_TRUE(shownSheet);
    EXPECT_FALSE(shownSheet->property("visible").toBool());

    mount(test::fakeCard(home));
    EXPECT_TRUE(shownSheet->property("visible").toBool());
    // The card pulled out closes its sheet.
    table.clear();
    // The empty table tells the watch that the card is gone. The sheet is checked straight after,
    // without a wait, so the offer has to be withdrawn within this call.
    mounts->compare(table);
    EXPECT_FALSE(shownSheet->property("visible").toBool());
}

} // namespace
