// The open card panel drawn on OpenGL in a virtual X server, over a blurred stand-in page, light and dark: the card
// open with planned and sorted files, and a row with its name field open. The PNGs go to the gallery folder.
#include "Look/EnvironmentValues.h"
#include "Model/AppModel.h"
#include "Model/CloserLooks.h"
#include "Model/FolderPages.h"
#include "Screens/FolderView/Page/FolderViewModel.h"
#include "Screens/FolderView/Panel/GroupPanelModel.h"
#include "Screens/Main/MainViewModel.h"
#include "Shell/ScreenParts.h"

#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include "../GalleryFolder.h"
#include "../ItemTree.h"
#include "../SharedQuickEngine.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// A page of its own under the panel: a canvas with a few cards, enough to show the blur.
const char *scene = R"(
import QtQuick
import Pellam

Item {
    id: root
    property FolderViewModel page
    property string group
    readonly property alias panel: panel
    // Drawn still from the first frame on.
    EnvironmentValues.animationsOff: true

    Rectangle {
        id: backdrop
        anchors.fill: parent
        color: EnvironmentValues.palette.canvasBottom
        Repeater {
            model: 6
            StudioCard {
                id: card
                required property int index
                x: 40 + (index % 3) * 320
                y: 60 + Math.floor(index / 3) * 340
                width: 280
                height: 300
                Text {
                    x: 20
                    y: 20
                    text: ["Finance", "Documents", "Images", "Travel", "Video", "Duplicates"][card.index]
                    font: Studio.font("HiraMinProN-W3", 22)
                    color: EnvironmentValues.palette.serif
                }
            }
        }
    }
    GroupPanel {
        id: panel
        anchors.fill: parent
        page: root.page
        group: root.group
        backdrop: backdrop
    }
}
)";

// Lays out one "Documents" card with three planned and two sorted files, loads the scene above
// over it and keeps the panel's model at hand, so a test only presses keys or clicks and then
// calls pictures().
class GroupPanelPictures : public testing::Test
{
protected:
    // The engine is shared by the tests of the suite, so it is released once after the last of
    // them and not in TearDown().
    static void TearDownTestSuite() { test::SharedQuickEngine::release(); }

    void SetUp() override
    {
        // The texts checked and drawn must not depend on the machine's language. TearDown() sets
        // the C locale afterwards, not the one that stood here before.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QDir().mkpath(folder.path());
        // Opening for writing creates an empty file, and the temporary QFile closes it at the end
        // of the statement. IMG_2210.jpg gets no proposal below, so it is on disk but not counted
        // in the subtitle.
        for (const QString &name : {u"Scan 12.pdf"_s, u"IMG_2210.jpg"_s, u"notes.txt"_s, u"contract-final-v3.pdf"_s})
            QFile(folder.appending(name).path()).open(QIODevice::WriteOnly);
        auto services = AppModel::Services::test(home.filePath(u"profile"_s));
        services.watchesAtStart = false;
        model = std::make_unique<AppModel>(std::move(services));
        FolderState state;
        // The reference returned points into the list and holds only until the next append, which
        // may move the elements. Each use below therefore sets its field in the same statement.
        const auto add = [&](const QString &name, const QString &newName, bool sure) -> Proposal & {
            state.proposals.append(Proposal(folder.appending(name), newName, folder.appending(u"Documents"_s),
                                            FileCategory::document, {}, Proposal::Source::basicRules, std::nullopt));
            state.proposals.last().sure = sure;
            return state.proposals.last();
        };
        // The one unsure file. Unsure files are listed first, so this is the top row for the keys
        // and for the first menu below.
        add(u"Scan 12.pdf"_s, u"2024-03 Invoice Hokusai Print Shop.pdf"_s, false).why = {
            Reason(Reason::Kind::read, u"Invoice no. 2210, 12 March 2024"_s),
            Reason(Reason::Kind::from, u"hokusai-print.example"_s)};
        // Old and new name are the same here, and the row carries a rule in place of reasons,
        // which brings a second sort of row into the picture.
        add(u"notes.txt"_s, u"notes.txt"_s, true).rule = u"Text files from class go to Documents"_s;
        add(u"contract-final-v3.pdf"_s, u"2024-02 Lease Contract Kyoto Flat.pdf"_s, true).why = {
            Reason(Reason::Kind::read, u"Lease agreement between Ann and Kamo Estates"_s)};
        // Each entry gives the place the file has now, the place it came from and its card. The
        // first was renamed on the way and the second kept its name. Neither file is made on disk.
        state.sorted = {
            {folder.appending(u"Documents/2024-01 Letter.pdf"_s), folder.appending(u"letter.pdf"_s), u"Documents"_s},
            {folder.appending(u"Documents/Menu.pdf"_s), folder.appending(u"Menu.pdf"_s), u"Documents"_s}};
        model->folderPages().setStates({{folder, state}});
        page = std::make_unique<FolderViewModel>(ScreenParts::folder(*model), folder, FolderViewModel::Services{});

        window = std::make_unique<QQuickWindow>();
        QQmlComponent component(&test::SharedQuickEngine::get());
        component.setData(scene, QUrl(u"qrc:/group-panel-pictures.qml"_s));
        // Page and group go in as initial properties, so the bindings in the scene find them on
        // their first run. If the scene does not load, the cast gives null and the assertion
        // prints the component's errors.
        content = qobject_cast<QQuickItem *>(component.createWithInitialProperties(
            {{u"page"_s, QVariant::fromValue<QObject *>(page.get())}, {u"group"_s, u"Documents"_s}}));
        ASSERT_TRUE(content) << component.errorString().toStdString();
        // The QObject parent makes the window own the content, and the parent item puts it on
        // screen. One does not bring the other, so both are set.
        content->setParent(window.get());
        content->setParentItem(window->contentItem());
        window->resize(1100, 760);
        // The root item has no size of its own and does not follow the window, so it is given the
        // window's size by hand.
        content->setSize(window->size());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), test::patience()));
        // Keys reach only an active window.
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), test::patience()));
        // Two different properties share a name: the scene's alias gives the GroupPanel item, and
        // that item's own property gives its C++ model.
        panel = content->property("panel").value<QQuickItem *>()->property("panel").value<GroupPanelModel *>();
        ASSERT_TRUE(panel);
    }
    void TearDown() override
    {
        // Deleting the window deletes the content too, while the page and model its bindings read
        // are still there. GoogleTest also calls this after a failed SetUp(), when the window may
        // still be null; reset() allows that.
        window.reset();
        QLocale::setDefault(QLocale::c());
    }

    EnvironmentValues *environment() const { return test::environmentOf(content); }
    // The name is only the last part: "open" gives pictures named from "group-panel-open".
    void pictures(const QString &name) { test::drawInBothLooks(*window, *environment(), u"group-panel-"_s + name); }

    // Members are initialised in this order, and the folder's path is built from home, so home has
    // to stay above it.
    test::TempFolder home;
    FileUrl folder = FileUrl::fromPath(home.filePath(u"Downloads"_s));
    // Model, page and window are destroyed in reverse order, so what reads from another goes
    // before it. The two plain pointers below own nothing and are dead once the window is gone.
    std::unique_ptr<AppModel> model;
    std::unique_ptr<FolderViewModel> page;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem *content = nullptr;
    GroupPanelModel *panel = nullptr;
};

// The rows are Scan 12.pdf, notes.txt and contract-final-v3.pdf, the unsure one first. Every key
// below is counted against that order.
TEST_F(GroupPanelPictures, TheOpenCardAndARowRenaming)
{
    EXPECT_TRUE(panel->appeared());
    EXPECT_EQ(panel->subtitleNow(), u"3 to sort \u00B7 2 sorted"_s);
    // With nothing chosen the first Down takes the top row, Scan 12.pdf. The second goes on to
    // notes.txt.
    QTest::keyClick(window.get(), Qt::Key_Down);
    QTest::keyClick(window.get(), Qt::Key_Down);
    EXPECT_EQ(panel->chosenPath(), folder.appending(u"notes.txt"_s).path());
    pictures(u"open"_s);

    QTest::keyClick(window.get(), Qt::Key_Up);
    QTest::keyClick(window.get(), Qt::Key_R);
    EXPECT_EQ(panel->renamingPath(), folder.appending(u"Scan 12.pdf"_s).path());
    // End puts the cursor behind the name and drops any selection, so the letters are added and do
    // not replace it. The field then reads "2024-03 Invoice Hokusai Print Shop.pdf paid"; no
    // Return follows, so the picture shows an open draft.
    QTest::keyClick(window.get(), Qt::Key_End);
    for (const char letter : {' ', 'p', 'a', 'i', 'd'})
        QTest::keyClick(window.get(), letter);
    pictures(u"renaming"_s);
}

// The menu's items top to bottom: their texts, "-" for a divider, hidden items left out.
QStringList menuItems(QObject *menu)
{
    // The menu has to be open when this is called: isVisible() also asks the parents, so the items
    // of a closed menu would all count as hidden.
    QStringList texts;
    const int count = menu->property("count").toInt();
    for (int index = 0; index < count; ++index) {
        QQuickItem *item = nullptr;
        // The menu is known here only as a QObject, so its itemAt is called by name. The item
        // stays null if the call fails, and the loop then skips it.
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, index));
        if (!item || !item->isVisible())
            continue;
        // A type written in QML has a generated suffix on its class name, so the name is searched
        // for the word and not compared as a whole.
        const bool divider = QByteArray(item->metaObject()->className()).contains("MenuSeparator");
        texts.append(divider ? u"-"_s : item->property("text").toString());
    }
    return texts;
}

TEST_F(GroupPanelPictures, ARowsMenuStartsWithTheFileMenuAndItsOwnItemsFollow)
{
    const QStringList fileItems{u"Open Here"_s, u"Open in Its App"_s, u"Show in File Manager"_s};
    // ASSERT macros cannot be used in a function that returns a value. This one records failures
    // with EXPECT and returns null when there is no row or no menu, and the caller asserts on the
    // result.
    const auto openMenu = [this](const QString &rowName, const QString &menuName) -> QObject * {
        QQuickItem *row = test::firstShownNamed(window->contentItem(), rowName);
        EXPECT_TRUE(row) << rowName.toStdString();
        if (!row)
            return nullptr;
        QTest::mouseClick(window.get(), Qt::RightButton, Qt::NoModifier,
                          row->mapToScene(QPointF(row->width() / 3, row->height() / 2)).toPoint());
        QObject *menu = nullptr;
        // The menu may be made only by the click, so it is looked up again on each try. Its
        // "opened" turns true only when the opening transition is over, so the picture does not
        // catch it halfway.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                menu = row->findChild<QObject *>(menuName);
                return menu && menu->property("opened").toBool();
            },
            test::patience()))
            << menuName.toStdString();
        return menu;
    };

    // The first planned row is the scan, a PDF: the look inside is offered, then the row's own items.
    QObject *planned = openMenu(u"proposalRow"_s, u"rowMenu"_s);
    ASSERT_TRUE(planned);
    EXPECT_EQ(menuItems(planned), (fileItems + QStringList{u"-"_s, u"Look for Separate Documents…"_s, u"-"_s,
                                                           panel->renameMenuTitle(), panel->kindsMenuTitle()}));
    pictures(u"row-menu"_s);
    QMetaObject::invokeMethod(planned, "close");
    // The next right click must not land while this menu is still up, where it could just dismiss
    // it and open nothing.
    ASSERT_TRUE(QTest::qWaitFor([planned] { return !planned->property("opened").toBool(); }, test::patience()));

    // A sorted file no history entry reaches shows the file menu alone; Open Here opens the viewer, which steps through
    // the sorted files.
    QObject *sorted = openMenu(u"sortedRow"_s, u"sortedRowMenu"_s);
    ASSERT_TRUE(sorted);
    EXPECT_EQ(menuItems(sorted), (fileItems + QStringList{u"-"_s, u"Look for Separate Documents…"_s}));
    QQuickItem *openHere = nullptr;
    // Item 0 is "Open Here", the first of fileItems. Its signal is invoked directly, which runs
    // the handler without a click on the entry.
    QMetaObject::invokeMethod(sorted, "itemAt", Q_RETURN_ARG(QQuickItem *, openHere), Q_ARG(int, 0));
    ASSERT_TRUE(openHere);
    QMetaObject::invokeMethod(openHere, "triggered");
    EXPECT_TRUE(model->closerLooks().previewing());
    // Two is the number of sorted files: the three planned ones on the same card are not among
    // those the viewer steps through.
    EXPECT_EQ(panel->among(sorted->property("url").toUrl().path()).size(), 2);
}

} // namespace
