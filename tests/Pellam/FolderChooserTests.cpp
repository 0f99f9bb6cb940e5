// "Add Folder…" in the real sidebar, in a widget application as the program is: the folder dialog it opens, and what
// choosing a folder there does.
#include "ItemTree.h"
#include "Look/EnvironmentValues.h"
#include "Model/AppModel.h"
#include "Model/Navigation.h"
#include "Model/WatchedFolders.h"
#include "Screens/Main/MainViewModel.h"
#include "Screens/Sidebar/SidebarModel.h"
#include "SharedQuickEngine.h"
#include "Shell/ScreenParts.h"

#include "Support/Patience.h"
#include "Support/SettledEnd.h"
#include "Support/TempFolder.h"
#include "Support/TemporaryHome.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// The folder dialog now open, if any.
QFileDialog *openDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QFileDialog *>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

TEST(AddFolder, OpensTheChooserInTheHomeWithAddFolderAndWatchesTheFolderChosen)
{
    const test::TempFolder profile;
    // Started somewhere else than the home, as from a terminal.
    ASSERT_TRUE(QDir::setCurrent(profile.path()));
    const QString home = QDir::homePath();
    ASSERT_TRUE(QDir(home).mkpath(u"Inbox"_s));
    AppModel model(AppModel::Services::test(profile.path()));
    SidebarModel sidebar(ScreenParts::sidebar(model), {});

    QQuickWindow window;
    QQmlComponent component(&test::SharedQuickEngine::get());
    component.setData("import Pellam\nSidebar {}", QUrl(u"qrc:/folder-chooser-test.qml"_s));
    std::unique_ptr<QQuickItem> content(qobject_cast<QQuickItem *>(
        component.createWithInitialProperties({{u"sidebar"_s, QVariant::fromValue<QObject *>(&sidebar)}})));
    ASSERT_TRUE(content) << component.errorString().toStdString();
    content->setParentItem(window.contentItem());
    test::environmentOf(content.get())->setAnimationsOff(true);
    window.resize(240, 560);
    content->setSize(window.size());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, test::patience()));

    const QQuickItem *add = test::firstShownNamed(window.contentItem(), u"addFolder"_s);
    ASSERT_TRUE(add);
    QTest::mouseClick(&window, Qt::LeftButton, {},
                      add->mapToScene(QPointF(add->width() / 2, add->height() / 2)).toPoint());
    QFileDialog *dialog = openDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->labelText(QFileDialog::Accept), u"Add Folder"_s);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
    const bool inTheHome = dialog->directory().absolutePath() == QDir(home).absolutePath();
    if (!inTheHome)
        dialog->reject();
    ASSERT_TRUE(inTheHome) << dialog->directory().absolutePath().toStdString();

    QSignalSpy selected(&model.navigation(), &Navigation::selectionChanged);
    // Typed in, as the user may: the dialog's listing fills in later.
    auto *typed = dialog->findChild<QLineEdit *>(u"fileNameEdit"_s);
    ASSERT_TRUE(typed);
    typed->setText(u"Inbox"_s);
    static_cast<QDialog *>(dialog)->accept();
    ASSERT_TRUE(selected.size() > 0 || selected.wait(test::patience()));
    const FileUrl inbox = FileUrl::fromPath(QDir(home).filePath(u"Inbox"_s));
    EXPECT_EQ(model.watchedFolders().folders(), QList<FileUrl>{inbox})
        << model.watchedFolders().folders().value(0).path().toStdString();
    EXPECT_EQ(model.navigation().selection(), SidebarItem::folderPage(inbox));
    content.reset();
    test::SharedQuickEngine::release();
}

} // namespace

// The folder dialog is a widget: this program is a widget application, with every data location moved into a
// temporary folder first.
int main(int argc, char **argv)
{
    QTemporaryDir home;
    test::moveHomeInto(home);
    QDir().mkpath(QDir::homePath());
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    test::settleBackgroundWork();
    return result;
}
