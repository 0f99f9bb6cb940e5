// The command card drawn by the real Qt Quick offscreen over a model with the real command reader: its texts and
// button for no hit, one hit and hits in two folders, drawn to PNGs light and dark, and its button moving the file.
#include "Commanding.h"
#include "GalleryFolder.h"
#include "ItemTree.h"
#include "Look/EnvironmentValues.h"
#include "Model/FolderPages.h"
#include "Model/HistoryKeeping.h"
#include "Screens/Main/MainViewModel.h"
#include "Screens/Search/CommandCardModel.h"
#include "SharedQuickEngine.h"
#include "Shell/ScreenParts.h"
#include "Support/Patience.h"

#include <QLocale>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

// Builds real card items from inline QML over a CommandCardModel, finds them by object name and
// compares their texts, boxes and enabled state with tables of expected values. In the window
// tests a Commanding supplies the model and the files on disk, type() hands the text and its hits
// to the model, and show() puts the card in a window that takes the clicks. What a click did is
// then read from the card model, the history and the disk. The window has to go before the card
// model and the Commanding, because the page holds a plain pointer to the card. The last test
// needs no window and calls the asking rule directly.
Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

class CommandCardTest : public testing::Test
{
protected:
    // The QML engine is shared by the tests of this suite, so it is released once, after the last
    // of them, when no window made with it is left.
    static void TearDownTestSuite() { test::SharedQuickEngine::release(); }
    // A failed ASSERT returns from the test body before the body's own reset, so the window is
    // dropped here too, still ahead of the engine's release.
    ~CommandCardTest() override { window.reset(); }

    // The card on the page's paper, 600 points wide, in a window of its own.
    QQuickItem *show(CommandCardModel &card)
    {
        // The card gets 600 - 48 = 552 points of width, with 24 left free on each side. The page's
        // height is bound to the card's implicit height, so it follows whatever the card shows.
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
        // A required property has to be set while the object is created, so the card goes in as an
        // initial property. The result is null when the QML fails to load or its root is no
        // QQuickItem.
        auto *page = qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{u"card"_s, QVariant::fromValue<QObject *>(&card)}}));
        // ASSERT macros need a function returning void, so this one records the failure with the
        // QML errors and returns null, and the callers stop on that.
        EXPECT_TRUE(page) << component.errorString().toStdString();
        if (!page)
            return nullptr;
        window = std::make_unique<QQuickWindow>();
        // Two parents with two jobs: the QObject parent owns the page, so resetting the window
        // deletes it, and the visual parent is what gets it drawn.
        page->setParent(window.get());
        page->setParentItem(window->contentItem());
        window->resize(int(page->width()), int(page->height()));
        // The card can grow or shrink after show() returns, for example when the question replaces
        // the note, and the window must keep up so that the buttons stay inside it. With the
        // window as context object, the connection ends when the window goes.
        QObject::connect(page, &QQuickItem::heightChanged, window.get(),
                         [this, page] { window->resize(int(page->width()), int(page->height())); });
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get(), test::patience()));
        return page;
    }

    // Owns the page and through it the card item. Tests reset it while their card model is still
    // alive.
    std::unique_ptr<QQuickWindow> window;
};

// Gives an empty string when no shown item has the name, so a missing item fails the comparison
// with its expected text instead of crashing.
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
        // Folders and files are relative names that Commanding places in its own temporary folder.
        QStringList watched;
        QStringList files;
        QString text;
        // The words quoted for no hits are the search words left after reading the command: "move
        // all my receipts to Finance" leaves "receipts". With hits the sentence names the
        // destination, and with two roots it counts them: one file in Downloads and two on the
        // Desktop give "3 files" and "2 folders".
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
        // The card is made before the text is typed, so it has to pick up the command from the
        // model's change, not from its state at construction.
        CommandCardModel card(ScreenParts::commandCard(*commanding.model));
        // The hits are handed in along with the text, so a file named a.pdf can stand for an
        // invoice without matching the word.
        commanding.type(each.text, files);
        QQuickItem *page = show(card);
        ASSERT_TRUE(page);
        EXPECT_EQ(textOf(page, u"sentence"_s), each.sentence);
        EXPECT_EQ(textOf(page, u"note"_s),
                  u"They're listed below. Nothing moves until you press the button, and Undo is in History."_s);
        QQuickItem *move = test::firstShownNamed(page, u"move"_s);
        ASSERT_TRUE(move);
        EXPECT_EQ(move->property("text").toString(), each.button);
        // With no hits the button is still shown, reading "Move 0 Files", but can't be pressed.
        EXPECT_EQ(move->isEnabled(), !files.isEmpty());
        // The note wraps beside the button and both stay inside the card.
        QQuickItem *note = test::firstShownNamed(page, u"note"_s);
        QQuickItem *shown = test::firstShownNamed(page, u"card"_s);
        ASSERT_TRUE(note && shown);
        // Both boxes are mapped into the card's coordinates, since edges of items with different
        // parents can't be compared directly.
        const QRectF noteBox = note->mapRectToItem(shown, note->boundingRect());
        const QRectF moveBox = move->mapRectToItem(shown, move->boundingRect());
        EXPECT_LE(noteBox.right(), moveBox.left());
        EXPECT_LE(moveBox.right(), shown->width());
        EXPECT_LE(std::max(noteBox.bottom(), moveBox.bottom()), shown->height());
        // A button narrower than its implicit width would have its label squeezed or cut.
        EXPECT_GE(move->width(), move->implicitWidth());
        test::drawInBothLooks(*window, *test::environmentOf(page), each.stem);
        // The card goes before its model.
        window.reset();
    }
}

// One file that isn't waiting is below both limits for asking, so a single click starts the run.
TEST_F(CommandCardTest, ItsButtonMovesTheFilesAndTheCardGoes)
{
    const test::Commanding commanding;
    commanding.watch({u"Downloads"_s});
    const FileUrl file = commanding.write(u"Downloads/a.pdf"_s);
    CommandCardModel card(ScreenParts::commandCard(*commanding.model));
    commanding.type(u"move invoices to Taxes"_s, {file});
    QQuickItem *page = show(card);
    ASSERT_TRUE(page);
    QQuickItem *move = test::firstShownNamed(page, u"move"_s);
    ASSERT_TRUE(move);
    // The spy is in place before the click, so a change recorded while the click is still being
    // handled counts too.
    QSignalSpy recorded(&commanding.model->historyKeeping(), &HistoryKeeping::historyChanged);

    QTest::mouseClick(window.get(), Qt::LeftButton, {},
                      move->mapToScene(QPointF(move->width() / 2, move->height() / 2)).toPoint());

    // Waiting runs the event loop, which lets the run finish and the card hide. The checks on
    // history and disk below rely on that.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !card.shown(); }, test::patience()));
    EXPECT_EQ(recorded.size(), 1);
    EXPECT_TRUE(QFile::exists(commanding.at(u"Downloads/Taxes/a.pdf"_s).path()));
    EXPECT_EQ(commanding.model->searchEntry().searchText(), QString());
    EXPECT_FALSE(test::firstShownNamed(page, u"card"_s));
    window.reset();
}

// More than ten files, or a file still waiting for review, and the card asks before it moves anything: the count,
// the folders they are in now, and how many wait. Cancel leaves everything; the answer yes moves.
TEST_F(CommandCardTest, ABigRunOrAWaitingFileAsksFirst)
{
    const struct
    {
        QString stem;
        // The first files go to Downloads and the rest to the Desktop: 6 and 5 make 11, one more
        // than may move unasked. The other two cases stay far below that and ask because of the
        // waiting file alone.
        int downloads;
        int desktop;
        int waiting; // of the Downloads files, the first ones
        // The wording depends on both counts: one waiting of two reads "1 of them is", while a
        // single file that waits reads "It is".
        QString question;
    } cases[] = {
        // The folders listed the locale's way ("Downloads and Desktop" in English).
        {u"command-card-asks-eleven"_s, 6, 5, 0,
         u"Move 11 files from "_s + QLocale().createSeparatedList({u"Downloads"_s, u"Desktop"_s}) + u'?'},
        {u"command-card-asks-waiting"_s, 2, 0, 1, u"Move 2 files from Downloads? 1 of them is waiting for review."_s},
        {u"command-card-asks-one-waiting"_s, 1, 0, 1, u"Move 1 file from Downloads? It is waiting for review."_s},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.stem.toStdString());
        const test::Commanding commanding;
        commanding.watch({u"Downloads"_s, u"Desktop"_s});
        QList<FileUrl> files;
        FolderState held;
        for (int index = 0; index < each.downloads + each.desktop; ++index) {
            const QString folder = index < each.downloads ? u"Downloads"_s : u"Desktop"_s;
            // The call to arg() binds tighter than the plus, so the number is filled into the name
            // alone. The index runs on across both folders: Downloads gets bill 0 to bill 5 and
            // the Desktop bill 6 to bill 10 in the first case.
            files.append(commanding.write(folder + u"/bill %1.pdf"_s.arg(index)));
            if (index < each.waiting)
                held.proposals.append(Proposal(files.last(), u"Bill.pdf"_s, std::nullopt, FileCategory::invoice,
                                               QString(), Proposal::Source::unchanged, std::nullopt));
        }
        // A file counts as waiting because its folder's state holds a proposal for it. The state
        // is set before the command is typed, and only Downloads has one here.
        commanding.model->folderPages().setStates({{commanding.at(u"Downloads"_s), held}});
        CommandCardModel card(ScreenParts::commandCard(*commanding.model));
        commanding.type(u"move invoices to Taxes"_s, files);
        QQuickItem *page = show(card);
        ASSERT_TRUE(page);
        QQuickItem *move = test::firstShownNamed(page, u"move"_s);
        ASSERT_TRUE(move);
        // The centre is worked out anew at each click, because the buttons can shift when the
        // question comes or goes.
        const auto click = [&](QQuickItem *button) {
            QTest::mouseClick(window.get(), Qt::LeftButton, {},
                              button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
        };

        click(move);
        ASSERT_TRUE(card.asking());
        EXPECT_EQ(textOf(page, u"question"_s), each.question);
        // The same button asks and confirms: its first press brings the question and changes its
        // label, and its second press starts the run.
        EXPECT_EQ(move->property("text").toString(), u"Move Them"_s);
        QQuickItem *cancel = test::firstShownNamed(page, u"cancel"_s);
        ASSERT_TRUE(cancel);
        // The question and both buttons stay inside the card, side by side.
        QQuickItem *question = test::firstShownNamed(page, u"question"_s);
        QQuickItem *shown = test::firstShownNamed(page, u"card"_s);
        ASSERT_TRUE(question && shown);
        EXPECT_LE(question->mapRectToItem(shown, question->boundingRect()).right(),
                  cancel->mapRectToItem(shown, cancel->boundingRect()).left());
        EXPECT_LE(cancel->mapRectToItem(shown, cancel->boundingRect()).right(),
                  move->mapRectToItem(shown, move->boundingRect()).left());
        test::drawInBothLooks(*window, *test::environmentOf(page), each.stem);

        // Cancel must bring back the note and leave the files where they were, and the card must
        // be able to ask again afterwards, which the next two clicks go through.
        click(cancel);
        EXPECT_FALSE(card.asking());
        EXPECT_TRUE(test::firstShownNamed(page, u"note"_s));
        for (const FileUrl &file : files)
            EXPECT_TRUE(QFile::exists(file.path())) << file.path().toStdString();

        QSignalSpy recorded(&commanding.model->historyKeeping(), &HistoryKeeping::historyChanged);
        click(move);
        ASSERT_TRUE(card.asking());
        click(move);
        // wait() notices only a signal that comes while it waits, so the history has to change
        // after the click has returned, not during it.
        ASSERT_TRUE(recorded.wait(test::patience()));
        // bill 0 lies in Downloads in all three cases and is the waiting file in the last two, so
        // this also shows that a waiting file moves once the answer is yes.
        EXPECT_TRUE(QFile::exists(commanding.at(u"Downloads/Taxes/bill 0.pdf"_s).path()));
        window.reset();
    }
}

// The rule works on lists of hits and waiting files alone, so these paths need not exist on disk.
// Ten hits pass and eleven ask.
TEST(CommandCardRules, AsksForMoreThanTenFilesOrAnyWaitingOne)
{
    QList<FileUrl> files;
    for (int index = 0; index < 11; ++index)
        files.append(FileUrl::fromPath(u"/home/ann/Downloads/%1.pdf"_s.arg(index)));
    const QList<SearchHit> ten = test::CommandSearch::hits(files.first(10));
    const QList<SearchHit> eleven = test::CommandSearch::hits(files);
    EXPECT_FALSE(CommandCardModel::mustAsk(ten, {}));
    EXPECT_TRUE(CommandCardModel::mustAsk(eleven, {}));
    EXPECT_TRUE(CommandCardModel::mustAsk(ten.first(1), {files.first()}));
    // The waiting file here is 10.pdf, while the one hit is 0.pdf: a waiting file outside the hits
    // is no reason to ask.
    EXPECT_FALSE(CommandCardModel::mustAsk(ten.first(1), {files.last()}));
}
