// Folder cards drawn on OpenGL into PNGs, light and dark: waiting, mid-sort, sealed, the duplicates card and a peek.
#include "CardFixture.h"

#include "Look/EnvironmentValues.h"
#include "Model/FolderPages.h"
#include "Screens/FolderView/Card/TilePeekModel.h"

#include "../GalleryFolder.h"
#include "../ItemTree.h"
#include "../SharedQuickEngine.h"

#include "Support/Patience.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Four cards side by side on a canvas-coloured page.
const char *board = R"(
import QtQuick
import Pellam
Rectangle {
    id: root
    property FolderViewModel page
    EnvironmentValues.animationsOff: true
    EnvironmentValues.quietNumbers: true
    color: EnvironmentValues.palette.canvasBottom
    Grid {
        x: 24; y: 24; columns: 2; spacing: 24
        FolderCard { objectName: "waiting"; width: 220; page: root.page; cardId: "Finance"; studio: root }
        FolderCard { objectName: "midSort"; width: 220; page: root.page; cardId: "Documents"; studio: root }
        FolderCard { objectName: "sealed"; width: 220; page: root.page; cardId: "Receipts"; studio: root }
        FolderCard { objectName: "duplicates"; width: 220; page: root.page; cardId: "Duplicates"; studio: root }
        FolderCard { objectName: "grid"; width: 220; grid: true; page: root.page; cardId: "Images/Misc"; studio: root }
    }
}
)";

// The window and its scene are destroyed before the fixture's page and model, because members go
// before base classes. The cards hold the page by plain pointer, so that order must stay.
class CardGalleryTest : public testing::Test, public test::CardFixture
{
protected:
    // Runs after the last test's fixture, and so its window, is gone; the engine must outlive
    // every scene made from it.
    static void TearDownTestSuite() { test::SharedQuickEngine::release(); }
    // Needs the window and content set up first. The name becomes a suffix, so "peek" is drawn as
    // "folder-card-peek".
    void pictures(const QString &name)
    {
        auto *environment = test::environmentOf(content);
        environment->setAnimationsOff(true);
        test::drawInBothLooks(*window, *environment, u"folder-card-"_s + name);
    }
    // Gives the first match, or null when no item has the name.
    QQuickItem *find(const QString &name) const
    {
        return test::itemsUnder(window->contentItem(),
                                [&](const QQuickItem *item) { return item->objectName() == name; })
            .value(0);
    }

    std::unique_ptr<QQuickWindow> window;
    QQuickItem *content = nullptr;
};

// One scene walks through the states in order, each picture building on the changes before it.
TEST_F(CardGalleryTest, CardsInEveryState)
{
    QList<Proposal> waitingFiles{waiting(u"scan 1.pdf"_s, u"Finance"_s, u"Invoice 2026-05.pdf"_s),
                                 waiting(u"scan 2.pdf"_s, u"Finance"_s), waiting(u"copy.pdf"_s, u"Duplicates"_s)};
    QList<SortedFile> done;
    for (const QString &name : {u"a.txt"_s, u"b.txt"_s, u"c.txt"_s, u"d.txt"_s, u"e.txt"_s})
        done.append(sorted(name, u"Documents"_s, u"Documents"_s));
    for (const QString &name : {u"r1.pdf"_s, u"r2.pdf"_s})
        done.append(sorted(name, u"Receipts"_s, u"Receipts"_s));
    // A grid 200 wide has seven columns, so eighteen photos run past the first row.
    for (int index = 0; index < 18; ++index)
        waitingFiles.append(waiting(u"photo %1.png"_s.arg(index), u"Images/Misc"_s));
    show(waitingFiles, done);

    window = std::make_unique<QQuickWindow>();
    QQmlComponent component(&test::SharedQuickEngine::get());
    component.setData(board, QUrl(u"qrc:/card-gallery.qml"_s));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    // Initial properties are in place before the bindings first run, so the cards' root.page is
    // the real page from the start.
    content = qobject_cast<QQuickItem *>(
        component.createWithInitialProperties({{u"page"_s, QVariant::fromValue<QObject *>(page.get())}}));
    ASSERT_TRUE(content) << component.errorString().toStdString();
    // The object parent makes the window own and delete the content; the item parent is what puts
    // it into the drawn scene. Both are needed.
    content->setParent(window.get());
    content->setParentItem(window->contentItem());
    // Two columns take 24 + 220 + 24 + 220 = 488, which leaves 52 at the right.
    window->resize(540, 560);
    // The root has no size of its own and does not follow the window, so each window resize is
    // repeated here by hand.
    content->setSize(window->size());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), test::patience()));
    pictures(u"waiting"_s);

    // Mid-sort: two of the five documents still in the air.
    CardTally &documents = *model->folderPages().deck(folder).tally(u"Documents"_s);
    documents.takeOff();
    documents.takeOff();
    show(waitingFiles, done, true);
    pictures(u"mid-sort"_s);
    // They land: the card seals.
    documents.land();
    documents.land();
    // Checked before drawing, so the picture called sealed cannot show an unsealed card.
    ASSERT_TRUE(find(u"midSort"_s)->property("card").value<QObject *>()->property("sealed").toBool());
    pictures(u"sealed"_s);

    // A peek on the first waiting tile.
    auto *peek = find(u"peekTile"_s)->property("peek").value<TilePeekModel *>();
    ASSERT_TRUE(peek);
    peek->enter();
    // The rest is measured on the fixture's clock, so no real time passes and check() is called by
    // hand.
    now = now.addMSecs(600);
    peek->check();
    ASSERT_TRUE(peek->peeking());
    window->resize(540, 760);
    content->setSize(window->size());
    pictures(u"peek"_s);
    peek->leave();
}

} // namespace
