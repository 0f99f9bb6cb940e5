// The folder page's review sheet with some files unticked, and its check sheet midway and at its summary, drawn on
// OpenGL to PNGs light and dark.
#include "Look/EnvironmentValues.h"
#include "Model/AppModel.h"
#include "Model/Arrivals.h"
#include "Model/FolderPages.h"
#include "Model/Preferences.h"
#include "Model/SortRuns.h"
#include "Screens/FolderView/Page/FolderViewModel.h"
#include "Screens/FolderView/Sheets/CheckSheetModel.h"
#include "Screens/FolderView/Sheets/ReviewSheetModel.h"
#include "Screens/Main/MainViewModel.h"
#include "Shell/ScreenParts.h"

#include "../GalleryFolder.h"
#include "../ItemTree.h"
#include "../SharedQuickEngine.h"

#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QLocale>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <memory>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// A model over a test profile with a Downloads folder of waiting files, its page, and one sheet's body drawn alone.
class SheetPictures : public testing::Test
{
protected:
    // The model starts with watching off, and its own sorting of the folder is waited out before
    // the page is built, so work from the start doesn't run into the proposals a test lays out.
    // The page is built from the model's parts, so the model must come first.
    SheetPictures()
    {
        // The default locale holds for the whole process, so the destructor puts the C locale back
        // for the tests that follow.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QDir().mkpath(folder.path());
        auto services = AppModel::Services::test(home.path());
        services.watchesAtStart = false;
        model = std::make_unique<AppModel>(std::move(services));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !model->arrivals().sortingArrivals(folder); }, test::patience()));
        // Jobs can still run on the global pool after the arrivals report that they are done, so
        // the pool is drained too.
        QThreadPool::globalInstance()->waitForDone();
        model->preferences().setMotion(Motion::off);
        page = std::make_unique<FolderViewModel>(ScreenParts::folder(*model), folder, FolderViewModel::Services{});
    }
    // The window goes first and takes the QML content with it, while the page and the model are
    // still alive.
    ~SheetPictures() override
    {
        window.reset();
        QLocale::setDefault(QLocale::c());
    }

    // Writes a real file into Downloads, so the proposal's original exists on disk. Without `into`
    // the proposal has no destination folder.
    Proposal proposal(const QString &name, const QString &newName, FileCategory category,
                      const std::optional<QString> &into, bool sure = true) const
    {
        Proposal made(FileUrl::fromPath(home.write(u"Downloads/"_s + name, "x")), newName,
                      into ? std::optional(folder.appending(*into)) : std::nullopt, category, {},
                      Proposal::Source::basicRules, std::nullopt);
        made.sure = sure;
        return made;
    }
    // Replaces the states of all folders, so after this only the Downloads folder has one.
    void show(const QList<Proposal> &proposals)
    {
        FolderState state;
        state.proposals = proposals;
        model->folderPages().setStates({{folder, state}});
    }
    // Six rows in a fixed order that the tests rely on: 0, 2 and 4 are sure, while 1, 3 and 5 are
    // not. They vary in reasons, doubts and folder, and the lease has no destination.
    QList<Proposal> waiting() const
    {
        Proposal bill =
            proposal(u"scan0041.pdf"_s, u"2026-03 Electricity bill.pdf"_s, FileCategory::invoice, u"Finance"_s);
        bill.why = {Reason(Reason::Kind::read, u"\u201cAmount due 84.20 EUR\u201d"_s)};
        Proposal shot = proposal(u"Screenshot 2026-03-02 at 10.14.png"_s, u"Flight booking confirmation.png"_s,
                                 FileCategory::screenshot, u"Screenshots"_s, false);
        shot.why = {Reason(Reason::Kind::seen, u"a boarding pass"_s)};
        shot.doubts = {u"Its words read like a ticket, but it is a screenshot."_s};
        Proposal notes =
            proposal(u"lecture 4.docx"_s, u"lecture 4.docx"_s, FileCategory::studyMaterial, u"Documents"_s);
        Proposal lease =
            proposal(u"IMG_2231.pdf"_s, u"2025 Flat lease.pdf"_s, FileCategory::contract, std::nullopt, false);
        lease.why = {Reason(Reason::Kind::read, u"\u201cTenancy agreement\u201d"_s),
                     Reason(Reason::Kind::learned, u"Contract"_s)};
        lease.doubts = {u"The pages look like a photo of a letter."_s, u"The name says it is a picture."_s};
        Proposal photo =
            proposal(u"DSC_0192.jpg"_s, u"2026-02-14 Harbour at dusk.jpg"_s, FileCategory::photo, u"Images"_s);
        Proposal receipt =
            proposal(u"receipt(3).pdf"_s, u"2026-03 Bakery receipt.pdf"_s, FileCategory::receipt, u"Finance"_s, false);
        return {bill, shot, notes, lease, photo, receipt};
    }

    // The sheet is handed over as an initial property, so the body's bindings find it when they
    // first run. Call this before `environment()` or `save()`, which need `content` and `window`.
    void draw(const char *type, QObject *sheet, QSize size)
    {
        window = std::make_unique<QQuickWindow>();
        QQmlComponent component(&test::SharedQuickEngine::get());
        component.setData("import Pellam\n" + QByteArray(type) + " {}", QUrl(u"qrc:/sheet-pictures.qml"_s));
        content = qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{u"sheet"_s, QVariant::fromValue(sheet)}}));
        ASSERT_TRUE(content) << component.errorString().toStdString();
        // The object parent makes the window own the item; the item parent puts it in the scene.
        // Without the second nothing would be drawn.
        content->setParent(window.get());
        content->setParentItem(window->contentItem());
        // Set before the window shows, so no picture catches a movement halfway.
        environment()->setAnimationsOff(true);
        window->resize(size);
        content->setSize(window->size());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), test::patience()));
    }
    EnvironmentValues *environment() const { return test::environmentOf(content); }
    void save(const QString &name) { test::drawInBothLooks(*window, *environment(), name); }

    // Goes after the last test, before the application.
    static void TearDownTestSuite() { test::SharedQuickEngine::release(); }

    // Declared first, so it is there when `folder` takes its path from it, and is destroyed last,
    // after the model that works in it.
    test::TempFolder home;
    FileUrl folder = FileUrl::fromPath(home.filePath(u"Downloads"_s));
    std::unique_ptr<AppModel> model;
    std::unique_ptr<FolderViewModel> page;
    std::unique_ptr<QQuickWindow> window;
    // Owned by the window through its object parent; null until `draw`.
    QQuickItem *content = nullptr;
};

} // namespace

TEST_F(SheetPictures, ReviewWithSomeUnticked)
{
    show(waiting());
    ReviewSheetModel sheet;
    sheet.setPage(page.get());
    model->sortRuns().setReviewing(folder);
    // Rows 2 and 4 are the lecture notes and the harbour photo; 6 less 2 leaves the 4 in the
    // summary.
    sheet.setIncluded(2, false);
    sheet.setIncluded(4, false);
    ASSERT_EQ(sheet.summary(), u"4 of 6 selected"_s);
    draw("ReviewSheetBody", &sheet, QSize(760, 600));
    save(u"review-sheet-some-unticked"_s);
}

TEST_F(SheetPictures, CheckMidwayAndItsSummary)
{
    show(waiting());
    CheckSheetModel sheet;
    sheet.setPage(page.get());
    model->sortRuns().setChecking(folder);
    // Three files are unsure. Answer 0 is the guess, so the screenshot is settled as one, and the
    // sheet moves on to the lease, the second of three.
    sheet.answer(0);
    ASSERT_EQ(sheet.progress(), u"Not sure \u00b7 2 of 3"_s);
    draw("CheckSheetBody", &sheet, QSize(640, 520));
    save(u"check-sheet-midway"_s);

    // The lease is passed over, then the receipt gets its second answer, invoice, since the guess
    // stands first. With no question left the same window turns to the summary, so it is saved
    // again without another `draw`.
    sheet.notNow();
    sheet.answer(1);
    ASSERT_FALSE(sheet.asking());
    save(u"check-sheet-summary"_s);
}
