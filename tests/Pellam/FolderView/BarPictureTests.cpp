// The folder page's top bar in each phase and the bar after a sort, drawn on OpenGL to PNGs light and dark.
#include "Look/EnvironmentValues.h"
#include "Model/AppModel.h"
#include "Model/Arrivals.h"
#include "Model/FolderPages.h"
#include "Model/HistoryKeeping.h"
#include "Model/Preferences.h"
#include "Model/SortRuns.h"
#include "Screens/FolderView/Page/FolderViewModel.h"
#include "Screens/Main/MainViewModel.h"
#include "Shell/ScreenParts.h"

#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include "../GalleryFolder.h"
#include "../ItemTree.h"
#include "../ScriptedEngine.h"
#include "../SharedQuickEngine.h"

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

// A model over a test profile with a Downloads folder, its page, and a bar of `type` on the paper of the look.
class BarPictures : public testing::Test
{
protected:
    // The engine is shared by the tests of the suite, so it goes after the last one. By then gtest
    // has destroyed each test's fixture, and with it the window and the items the engine made.
    static void TearDownTestSuite() { test::SharedQuickEngine::release(); }

    // The order counts: the locale comes first so that numbers read as 1,234, and the folder
    // exists on disk before the model starts. The page is made once the arrivals are settled and
    // the thread pool is idle.
    BarPictures()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QDir().mkpath(folder.path());
        auto services = AppModel::Services::test(home.path());
        services.engine = test::ScriptedEngine::maker(&script);
        services.watchesAtStart = false;
        model = std::make_unique<AppModel>(std::move(services));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !model->arrivals().sortingArrivals(folder); }, test::patience()));
        QThreadPool::globalInstance()->waitForDone();
        model->preferences().setMotion(Motion::off);
        FolderViewModel::Services pageServices;
        // Reads the member at each call, so the page tells time by the fixture's fixed afternoon
        // and "2 hours ago" is the same in each run.
        pageServices.now = [this] { return now; };
        page = std::make_unique<FolderViewModel>(ScreenParts::folder(*model), folder, pageServices);
    }
    ~BarPictures() override { QLocale::setDefault(QLocale::c()); }

    // Puts `type` into a small QML document as text, so it must be a type name of the Pellam
    // module. The margins take 64 off the width and 48 off the height: a window of 1100 by 170
    // leaves a bar of 1036 by 122.
    void show(const char *type, QSize size)
    {
        window = std::make_unique<QQuickWindow>();
        QQmlComponent component(&test::SharedQuickEngine::get());
        component.setData("import QtQuick\nimport Pellam\nRectangle {\n    id: paper\n"
                          "    property FolderViewModel page\n"
                          "    color: EnvironmentValues.palette.canvasTop\n" +
                              QByteArray(type) +
                              " { x: 32; y: 24; width: paper.width - 64; height: paper.height - 48; "
                              "page: paper.page }\n}",
                          QUrl(u"qrc:/bar-pictures.qml"_s));
        content = qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{u"page"_s, QVariant::fromValue<QObject *>(page.get())}}));
        ASSERT_TRUE(content) << component.errorString().toStdString();
        // Two parents for two jobs: the QObject parent deletes the item with the window, the
        // parent item puts it into the scene to be drawn.
        content->setParent(window.get());
        content->setParentItem(window->contentItem());
        environment()->setAnimationsOff(true);
        window->resize(size);
        content->setSize(window->size());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), test::patience()));
    }
    EnvironmentValues *environment() const { return test::environmentOf(content); }
    void draw(const QString &name) { test::drawInBothLooks(*window, *environment(), name); }
    // Writes a real one-byte file into Downloads, so a sort has something to move. "a.pdf" into
    // "Finance" becomes Downloads/Finance/New a.pdf.
    Proposal proposal(const QString &name, const QString &into, bool sure = true) const
    {
        Proposal made(FileUrl::fromPath(home.write(u"Downloads/"_s + name, "x")), u"New "_s + name,
                      folder.appending(into), FileCategory::invoice, {}, Proposal::Source::basicRules, std::nullopt);
        made.sure = sure;
        return made;
    }

    // The order of the members matters: `folder` is worked out from `home`, and `script` stands
    // before `model`, whose engine holds a pointer to it. Destruction runs backwards, so the
    // window goes before the page and the page before the model.
    test::TempFolder home;
    FileUrl folder = FileUrl::fromPath(home.filePath(u"Downloads"_s));
    QDateTime now = QDateTime(QDate(2026, 3, 14), QTime(15, 0), Qt::UTC);
    test::Script script;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<FolderViewModel> page;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem *content = nullptr;
};

TEST_F(BarPictures, TheTopBarInEachPhase)
{
    FolderState reading;
    reading.scanning = true;
    reading.total = 40;
    reading.done = 12;
    FolderState ready;
    // Files 0 to 4 go to Finance, 5 to 8 to Documents and 9 to 11 to Travel: 12 files, 3 folders.
    // Files 0 and 1 are not sure.
    for (int n = 0; n < 12; ++n)
        ready.proposals.append(proposal(u"f%1.pdf"_s.arg(n),
                                        n < 5   ? u"Finance"_s
                                        : n < 9 ? u"Documents"_s
                                                : u"Travel"_s,
                                        n >= 2));
    ready.duplicates = 1;
    ready.closerLeft = 4;
    ready.waitingBeyond = 1234;
    FolderState sorting = ready;
    sorting.sorting = true;
    FolderState sorted;
    for (int n = 0; n < 5; ++n)
        sorted.sorted.append(
            {folder.appending(u"Finance/f%1.pdf"_s.arg(n)), folder.appending(u"f%1.pdf"_s.arg(n)), u"Finance"_s});
    // Keeps the sorted files beside the error, so the picture shows the error winning over them.
    FolderState failed = sorted;
    failed.error = u"Permission denied"_s;
    // One file sorted out of this folder two hours before `now`, which gives the idle bar its
    // "last sorted" words.
    model->historyKeeping().setHistory({HistoryEntry{.id = QUuid::createUuid(),
                                                     .batch = QUuid::createUuid(),
                                                     .date = now.addSecs(-2 * 3600),
                                                     .from = folder.appending(u"old.pdf"_s),
                                                     .to = folder.appending(u"Finance/old.pdf"_s)}});
    const struct
    {
        const char *name;
        FolderState state;
    } phases[] = {{"reading", reading}, {"ready", ready},          {"sorting", sorting},
                  {"sorted", sorted},   {"pellam", FolderState()}, {"failed", failed}};
    show("TopBar", QSize(1100, 170));
    // One window serves all six phases: each turn swaps the folder's state under the live bar and
    // draws it anew.
    for (const auto &each : phases) {
        model->folderPages().setStates({{folder, each.state}});
        draw(u"top-bar-"_s + QString::fromLatin1(each.name));
    }
}

TEST_F(BarPictures, TheSortedBar)
{
    // The bar must be on the page before the sort runs, as it rises when it sees a sort finish and
    // a bar that comes later starts down.
    show("SortedBar", QSize(560, 90));
    const QList<Proposal> chosen{proposal(u"a.pdf"_s, u"Finance"_s), proposal(u"b.pdf"_s, u"Finance"_s),
                                 proposal(u"c.pdf"_s, u"Travel"_s)};
    model->folderPages().setStates({{folder, FolderState{.proposals = chosen}}});
    model->sortRuns().sort(chosen, folder);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->sortRuns().sortsFinished() == 1; }, test::patience()));
    // The bar is hidden while its folder is marked as sorting, so the finished count alone is not
    // enough to draw on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->folderPages().state(folder).sorting; }, test::patience()));
    draw(u"sorted-bar"_s);
}

} // namespace
