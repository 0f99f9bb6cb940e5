// A sheet's real QML on a page of its own, in a window of its own, for the tests of one sheet; and the main view that
// presents the sheets.
#pragma once

#include "Screens/Browser/Browser.h"
#include "Screens/Main/MainViewModel.h"
#include "SharedQuickEngine.h"
#include "Shell/ScreenParts.h"
#include "Support/Patience.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace pellam::test {

// A page in the look's canvas colour, animations off, hosting the sheet `sheetType` of `module` over its required
// `sheet` (a C++ model of QML type `modelType`); the sheet is the page's `dialog`.
inline QByteArray sheetPage(const char *module, const char *modelType, const char *sheetType)
{
    return QByteArray("import QtQuick\nimport Pellam.Look\nimport ") + module +
           "\nRectangle { id: page; required property " + modelType +
           " sheet\n  property alias dialog: dialog\n"
           "  color: EnvironmentValues.palette.canvasBottom; EnvironmentValues.animationsOff: true\n  " +
           sheetType + " { id: dialog; sheet: page.sheet; host: page } }";
}

// Makes `content` from `page` over `sheet` in a new `window` of `size`, shows it and waits until it is exposed and
// active; `content` must go before `window`.
inline void showSheetPage(std::unique_ptr<QQuickWindow> &window, std::unique_ptr<QQuickItem> &content,
                          const QByteArray &page, const QUrl &url, QObject *sheet, QSize size)
{
    window = std::make_unique<QQuickWindow>();
    QQmlComponent component(&SharedQuickEngine::get());
    component.setData(page, url);
    content.reset(qobject_cast<QQuickItem *>(
        component.createWithInitialProperties({{QStringLiteral("sheet"), QVariant::fromValue(sheet)}})));
    ASSERT_TRUE(content) << component.errorString().toStdString();
    content->setParentItem(window->contentItem());
    window->resize(size);
    content->setSize(window->size());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), patience()));
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), patience()));
}

// The main view over `model`, browsing `home`, with a file manager that starts nothing, in a window of its own.
class MainViewWindow
{
public:
    MainViewWindow(AppModel &model, const QString &home)
        : browser(QUrl::fromLocalFile(home + u'/'), model.profile().defaults),
          view(ScreenParts::main(model), browser, services())
    {}
    ~MainViewWindow() { item.reset(); }

    // Shows the view, 1000 × 640, and waits until the window is exposed.
    void show()
    {
        QQmlComponent component(&SharedQuickEngine::get());
        component.setData("import Pellam\nMainView {}", QUrl(QStringLiteral("qrc:/main-view-window.qml")));
        item.reset(qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{QStringLiteral("view"), QVariant::fromValue<QObject *>(&view)}})));
        ASSERT_TRUE(item) << component.errorString().toStdString();
        item->setParentItem(window.contentItem());
        window.resize(1000, 640);
        item->setSize(window.size());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, patience()));
    }

    Browser browser;
    MainViewModel view;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> item;

private:
    static MainViewModel::Services services()
    {
        MainViewModel::Services made;
        made.fileManager.start = [](const QString &, const QStringList &) { return true; };
        made.sidebar.fileManager = made.fileManager;
        return made;
    }
};

} // namespace pellam::test
