// The command card drawn by the real Qt Quick offscreen over a model with the real command reader: its texts and
// button for no hit, one hit and hits in two folders, drawn to PNGs light and dark, and its button moving the file.
#include "Commanding.h"
#include "GalleryFolder.h"
#include "ItemTree.h"
#include "Look/EnvironmentValues.h"
#include "Model/HistoryKeeping.h"
#include "Screens/Search/CommandCardModel.h"
#include "SharedQuickEngine.h"

#include "Support/Patience.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

class CommandCardTest : public testing::Test
{
protected:
    static void TearDownTestSuite() { test::SharedQuickEngine::release(); }
    ~CommandCardTest() override { window.reset(); }

    // The card on the page's paper, 600 points wide, in a window of its own.
    QQuickItem *show(CommandCardModel &card)
    {
        QQmlComponent component(&test::SharedQuickEngine::get());
        component.setData(R"(import QtQuick
import Pellam.Look
import Pellam.Screens.Search
Rectangle {
    id: page
    required property CommandCardModel card
    color: EnvironmentValues.palette.canvasTop
    EnvironmentValues.animationsOff: true
    width: 600
    height: shown.implicitHeight + 48
    CommandCard { id: shown; objectName: "card"; x: 24; y: 24; width: page.width - 48; card: page.card }
})",
                          QUrl(u"qrc:/command-card-test.qml"_s));
        auto *page = qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{u"card"_s, QVariant::fromValue<QObject *>(&card)}}));
        EXPECT_TRUE(page) << component.errorString().toStdString();
        if (!page)
            return nullptr;
        window = std::make_unique<QQuickWindow>();
        page->setParent(window.get());
        page->setParentItem(window->contentItem());
        window->resize(int(page->width()), int(page->height()));
        QObject::connect(page, &QQuickItem::heightChanged, window.get(),
                         [this, page] { window->resize(int(page->width()), int(page->height())); });
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get(), test::patience()));
        return page;
    }

    std::unique_ptr<QQuickWindow> window;
};

QString textOf(QQuickItem *top, const QString &name)
{
    QQuickItem *item = test::firstShownNamed(top, name);
    return item ? item->property("text").toString() : QString();
}

} // namespace

TEST_F(CommandCardTest, ShowsItsSentenceAndButtonAndDrawsEachState)
{
    const struct
    {
        QString stem;
        QStringList watched;
        QStringList files;
        QString text;
        QString sentence;
        QString button;
    } cases[] = {
        {u"command-card-no-hits"_s,
         {u"Downloads"_s},
         {},
         u"move all my receipts to Finance"_s,
         u"No files match \u201creceipts\u201d, so nothing would move."_s,
         u"Move 0 Files"_s},
        {u"command-card-one-hit"_s,
         {u"Downloads"_s},
         {u"Downloads/a.pdf"_s},
         u"move invoices to Taxes/2024"_s,
         u"Move 1 file into Downloads \u203a Taxes \u203a 2024."_s,
         u"Move 1 File"_s},
        {u"command-card-two-folders"_s,
         {u"Downloads"_s, u"Desktop"_s},
         {u"Downloads/a.pdf"_s, u"Desktop/b.pdf"_s, u"Desktop/c.pdf"_s},
         u"put the invoices into Taxes/2024"_s,
         u"Move 3 files into \u201cTaxes \u203a 2024\u201d in each of 2 folders."_s,
         u"Move 3 Files"_s},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.stem.toStdString());
        const test::Commanding commanding;
        commanding.watch(each.watched);
        QList<FileUrl> files;
        for (const QString &name : each.files)
            files.append(commanding.write(name));
        CommandCardModel card(*commanding.model);
        commanding.type(each.text, files);
        QQuickItem *page = show(card);
        ASSERT_TRUE(page);
        EXPECT_EQ(textOf(page, u"sentence"_s), each.sentence);
        EXPECT_EQ(textOf(page, u"note"_s),
                  u"They're listed below. Nothing moves until you press the button, and Undo is in History."_s);
        QQuickItem *move = test::firstShownNamed(page, u"move"_s);
        ASSERT_TRUE(move);
        EXPECT_EQ(move->property("text").toString(), each.button);
        EXPECT_EQ(move->isEnabled(), !files.isEmpty());
        // The note wraps beside the button and both stay inside the card.
        QQuickItem *note = test::firstShownNamed(page, u"note"_s);
        QQuickItem *shown = test::firstShownNamed(page, u"card"_s);
        ASSERT_TRUE(note && shown);
        const QRectF noteBox = note->mapRectToItem(shown, note->boundingRect());
        const QRectF moveBox = move->mapRectToItem(shown, move->boundingRect());
        EXPECT_LE(noteBox.right(), moveBox.left());
        EXPECT_LE(moveBox.right(), shown->width());
        EXPECT_LE(std::max(noteBox.bottom(), moveBox.bottom()), shown->height());
        EXPECT_GE(move->width(), move->implicitWidth());
        test::drawInBothLooks(*window, *test::environmentOf(page), each.stem);
        // The card goes before its model.
        window.reset();
    }
}

TEST_F(CommandCardTest, ItsButtonMovesTheFilesAndTheCardGoes)
{
    const test::Commanding commanding;
    commanding.watch({u"Downloads"_s});
    const FileUrl file = commanding.write(u"Downloads/a.pdf"_s);
    CommandCardModel card(*commanding.model);
    commanding.type(u"move invoices to Taxes"_s, {file});
    QQuickItem *page = show(card);
    ASSERT_TRUE(page);
    QQuickItem *move = test::firstShownNamed(page, u"move"_s);
    ASSERT_TRUE(move);
    QSignalSpy recorded(&commanding.model->historyKeeping(), &HistoryKeeping::historyChanged);

    QTest::mouseClick(window.get(), Qt::LeftButton, {},
                      move->mapToScene(QPointF(move->width() / 2, move->height() / 2)).toPoint());

    ASSERT_TRUE(QTest::qWaitFor([&] { return !card.shown(); }, test::patience()));
    EXPECT_EQ(recorded.size(), 1);
    EXPECT_TRUE(QFile::exists(commanding.at(u"Downloads/Taxes/a.pdf"_s).path()));
    EXPECT_EQ(commanding.model->searchEntry().searchText(), QString());
    EXPECT_FALSE(test::firstShownNamed(page, u"card"_s));
    window.reset();
}
