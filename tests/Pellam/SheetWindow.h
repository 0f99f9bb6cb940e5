// A sheet's real QML on a page of its own, in a window of its own, for the tests of one sheet.
#pragma once

#include "SharedQuickEngine.h"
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

} // namespace pellam::test
