// The file menu: its entries by the file's name, what each does through the model, and the real QML menu offscreen
// with a row's own items after the file's.
#include "Model/AppModel.h"
#include "Model/Banners.h"
#include "Model/CleanUp.h"
#include "Model/CloserLooks.h"
#include "Model/FileMenu.h"
#include "Model/UserMessage.h"
#include "SharedQuickEngine.h"

#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

// Checks the file menu in layers: the entries chosen by name, the action each trigger reaches, the
// same triggers through an AppModel, and at last the QML menu that shows them. RecordedMenu serves
// both the plain rule tests and the QML ones: its actions only write down what they were asked.
// The model tests replace just the step that shows an item in the file manager and watch the
// preview, the banner and the user message for the rest. The QML part builds the menu as a row
// would, then reads its items back in order.
Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

using Action = FileMenu::Action;

const QList<FileMenu::Entry> threeItems{{Action::openHere, u"Open Here"_s},
                                        {Action::openInItsApp, u"Open in Its App"_s},
                                        {Action::showInFileManager, u"Show in File Manager"_s}};
// Must stay below threeItems, since objects at namespace scope in one file are initialised from
// top to bottom. It makes five entries, with the divider at index 3 and the look inside at index
// 4.
const QList<FileMenu::Entry> withLook =
    threeItems +
    QList<FileMenu::Entry>{{Action::divider, {}}, {Action::lookForDocuments, u"Look for Separate Documents…"_s}};

TEST(FileMenuRule, APdfOfAnyLetterCaseOffersTheLookInside)
{
    // The test writes none of these files: the path alone decides. Only the last extension counts,
    // so "papers.pdf.zip" is a zip, and a file named just "pdf" has no extension at all.
    const struct
    {
        QString path;
        QList<FileMenu::Entry> entries;
    } cases[] = {
        {u"/home/ann/Scans/Scan.PDF"_s, withLook},        {u"/home/ann/Scans/scan.pdf"_s, withLook},
        {u"/home/ann/Scans/Stack.Pdf"_s, withLook},       {u"/home/ann/Pictures/IMG_2210.jpg"_s, threeItems},
        {u"/home/ann/Documents/notes.txt"_s, threeItems}, {u"/home/ann/Downloads/papers.pdf.zip"_s, threeItems},
        {u"/home/ann/Downloads/pdf"_s, threeItems},       {u"/home/ann/Downloads/README"_s, threeItems},
    };
    for (const auto &each : cases)
        EXPECT_EQ(FileMenu::entries(FileUrl::fromPath(each.path)), each.entries) << each.path.toStdString();
}

// A menu whose actions write down what they were asked.
struct RecordedMenu
{
    // The actions capture this, so a RecordedMenu must stay where it was made: moved elsewhere, it
    // would still write into the old object.
    RecordedMenu()
    {
        FileMenu::Actions actions;
        actions.preview = [this](const FileUrl &file, const QList<FileUrl> &among) {
            done.append(u"preview "_s + file.fileName());
            // Each preview replaces the list kept from the one before, so a second, unwanted
            // preview would show up here as well as in done.
            steps = among;
        };
        actions.openInItsApp = [this](const FileUrl &file) { done.append(u"app "_s + file.fileName()); };
        actions.showInFileManager = [this](const FileUrl &file) { done.append(u"show "_s + file.fileName()); };
        actions.lookForDocuments = [this](const FileUrl &file) { done.append(u"look "_s + file.fileName()); };
        menu = std::make_unique<FileMenu>(std::move(actions));
    }

    QStringList done;
    QList<FileUrl> steps;
    // Declared last so that it is destroyed first, before the lists its actions write to.
    std::unique_ptr<FileMenu> menu;
};

TEST(FileMenuRule, EachEntryDoesItsOneThingAndTheListGoesOnUnchanged)
{
    RecordedMenu recorded;
    const QUrl scan = QUrl::fromLocalFile(u"/home/ann/Scans/Scan.PDF"_s);
    const QUrl photo = QUrl::fromLocalFile(u"/home/ann/Pictures/IMG 2210.jpg"_s);
    // The file itself need not be in the list, nor first: the viewer decides that.
    const QVariantList among{photo, QUrl::fromLocalFile(u"/home/ann/Pictures/IMG 2211.jpg"_s)};
    recorded.menu->trigger(u"openHere"_s, scan, among);
    recorded.menu->trigger(u"openInItsApp"_s, scan);
    recorded.menu->trigger(u"showInFileManager"_s, scan);
    recorded.menu->trigger(u"lookForDocuments"_s, scan);
    // Not in a picture's menu, no entry at all, and no local file: nothing.
    recorded.menu->trigger(u"lookForDocuments"_s, photo);
    recorded.menu->trigger(u"divider"_s, scan);
    recorded.menu->trigger(u"trash"_s, scan);
    recorded.menu->trigger(u"openHere"_s, QUrl(u"https://example.com/Scan.pdf"_s));
    // Eight triggers leave four lines, in the order they were asked. The order matters as much as
    // the number, because the list is compared as a whole.
    EXPECT_EQ(recorded.done,
              (QStringList{u"preview Scan.PDF"_s, u"app Scan.PDF"_s, u"show Scan.PDF"_s, u"look Scan.PDF"_s}));
    // Still the two pictures from the first trigger. Had the web address reached the preview, its
    // missing list would have emptied this one.
    EXPECT_EQ(recorded.steps, (QList<FileUrl>{FileUrl::fromPath(u"/home/ann/Pictures/IMG 2210.jpg"_s),
                                              FileUrl::fromPath(u"/home/ann/Pictures/IMG 2211.jpg"_s)}));

    // QML gets each entry as a map with "action" and "text" as strings, and those action strings
    // are what trigger() takes back.
    const QVariantList shown = recorded.menu->entriesFor(scan);
    ASSERT_EQ(shown.size(), 5);
    EXPECT_EQ(shown[3].toMap().value(u"action"_s).toString(), u"divider"_s);
    EXPECT_EQ(shown[4].toMap().value(u"text"_s).toString(), u"Look for Separate Documents…"_s);
    EXPECT_TRUE(recorded.menu->entriesFor(QUrl(u"https://example.com/Scan.pdf"_s)).isEmpty());
}

// The model's own menu over a test profile, the file manager's door recorded.
class ModelFileMenu : public testing::Test
{
protected:
    ModelFileMenu()
    {
        // The services are changed before they are moved into the model. With showItem replaced,
        // the test opens no file manager and the address lands in shown instead.
        auto services = AppModel::Services::test(home.filePath(u"profile"_s));
        services.watchesAtStart = false;
        services.showItem = [this](const QUrl &file) { shown.append(file); };
        model = std::make_unique<AppModel>(std::move(services));
    }

    test::TempFolder home;
    QList<QUrl> shown;
    // Comes after home and shown, so the model goes first, while its profile folder and the list
    // its callback writes to still exist.
    std::unique_ptr<AppModel> model;
};

TEST_F(ModelFileMenu, TheEntriesReachTheViewerTheFileManagerAndTheLookInside)
{
    // The name gets the file the look inside, while its content makes that look fail. That leads
    // to the message at the end of this test instead of an offer to split.
    const QString scan = home.write(u"Scans/Scan.PDF"_s, "not a PDF at all");
    const QUrl url = QUrl::fromLocalFile(scan);
    FileMenu &menu = *model->fileMenu();

    menu.trigger(u"showInFileManager"_s, url);
    EXPECT_EQ(shown, QList<QUrl>{url});

    menu.trigger(u"openHere"_s, url, {url});
    EXPECT_TRUE(model->closerLooks().previewing());
    model->closerLooks().closePreview();

    menu.trigger(u"lookForDocuments"_s, url);
    // Checked before any events are processed, so the banner must be set within trigger() itself.
    // It is cleared later, when the look has ended, which is why the next line waits.
    EXPECT_EQ(model->banners().lookingInside(), FileUrl::fromPath(scan));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !model->banners().lookingInside(); }, test::patience()));
    EXPECT_FALSE(model->cleanUp().splitOffer());
    EXPECT_EQ(model->userMessage().text(), u"Quillory couldn’t open “Scan.PDF”."_s);
}

TEST_F(ModelFileMenu, AFileThatCannotBeOpenedInItsAppSaysWhy)
{
    // No such file was written. Only the start of the message is compared, up to the space after
    // the full stop, so the wording of the reason may vary.
    model->fileMenu()->trigger(u"openInItsApp"_s, QUrl::fromLocalFile(home.filePath(u"gone.txt"_s)));
    EXPECT_TRUE(model->userMessage().text().startsWith(u"Quillory couldn’t open “gone.txt”. "_s))
        << model->userMessage().text().toStdString();
}

// The real QML menu in a window of its own, over recorded actions.
class FileMenuView : public testing::Test
{
protected:
    static void TearDownTestSuite() { test::SharedQuickEngine::release(); }

    // The menu as a row makes it: its file and actions bound as it is made.
    QObject *make(const QUrl &file)
    {
        QQmlComponent component(&test::SharedQuickEngine::get());
        component.setData("import QtQuick\nimport QtQuick.Controls\nimport Pellam.Look\n"
                          "Item { required property url file; required property QtObject fileActions\n"
                          "  property alias menu: menu; width: 400; height: 400\n"
                          "  FileMenu { id: menu; url: file; actions: fileActions\n"
                          "    MenuSeparator {}\n"
                          "    MenuItem { objectName: \"own\"; text: \"Rename…\" } } }",
                          QUrl(u"qrc:/file-menu-test.qml"_s));
        // The content owns the menu, so the pointer returned here is good only until content is
        // replaced or reset. Both properties are required in the QML and must be given at
        // creation. The component may go at the end of this method, as the item made from it lives
        // on.
        content.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties(
            {{u"file"_s, file}, {u"fileActions"_s, QVariant::fromValue<QObject *>(recorded.menu.get())}})));
        EXPECT_TRUE(content) << component.errorString().toStdString();
        if (!content)
            return nullptr;
        content->setParentItem(window.contentItem());
        QObject *menu = content->property("menu").value<QObject *>();
        // Two files to step through, so that a test can tell this list from the single file of the
        // menu.
        menu->setProperty("among", QVariantList{file, QUrl::fromLocalFile(u"/home/ann/Scans/Other.pdf"_s)});
        return menu;
    }
    // The menu's items top to bottom: their object names, "-" for a divider.
    static QStringList items(QObject *menu)
    {
        QStringList names;
        const int count = menu->property("count").toInt();
        for (int index = 0; index < count; ++index) {
            QQuickItem *item = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, index));
            // The class name of a type written in QML carries a generated ending, so it is
            // searched for "MenuSeparator" and not compared whole. An index without an item
            // becomes "?", which keeps the later names in their places.
            const bool divider = item && QByteArray(item->metaObject()->className()).contains("MenuSeparator");
            names.append(divider ? u"-"_s : item ? item->objectName() : u"?"_s);
        }
        return names;
    }

    // Outlives the window and the content declared below it, since the QML menu holds a bare
    // pointer to this menu.
    RecordedMenu recorded;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> content;
};

TEST_F(FileMenuView, TheFilesEntriesComeFirstAndTheRowsOwnFollow)
{
    QObject *menu = make(QUrl::fromLocalFile(u"/home/ann/Scans/Scan.PDF"_s));
    ASSERT_TRUE(menu);
    // Five entries for a PDF, then the row's separator and its own item: seven names.
    EXPECT_EQ(items(menu), (QStringList{u"openHere"_s, u"openInItsApp"_s, u"showInFileManager"_s, u"-"_s,
                                        u"lookForDocuments"_s, u"-"_s, u"own"_s}));
    window.resize(400, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, test::patience()));
    QMetaObject::invokeMethod(menu, "open");
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->property("opened").toBool(); }, test::patience()));
    QQuickItem *openHere = nullptr;
    QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, openHere), Q_ARG(int, 0));
    ASSERT_TRUE(openHere);
    EXPECT_EQ(openHere->property("text").toString(), u"Open Here"_s);
    // Raising the signal runs the entry's handler without depending on where the item is drawn.
    QMetaObject::invokeMethod(openHere, "triggered");
    EXPECT_EQ(recorded.done, QStringList{u"preview Scan.PDF"_s});
    EXPECT_EQ(recorded.steps.size(), 2);

    // Another file: the entries are made again for it, the row's own items stay.
    content->setProperty("file", QUrl::fromLocalFile(u"/home/ann/Pictures/IMG 2210.jpg"_s));
    // The menu's url is bound to the content's file, so setting that property is enough. A picture
    // has three entries, and with the separator and the row's item that makes five names.
    EXPECT_EQ(items(menu), (QStringList{u"openHere"_s, u"openInItsApp"_s, u"showInFileManager"_s, u"-"_s, u"own"_s}));
}

} // namespace
