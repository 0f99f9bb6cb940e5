/*
 * Draws the rule-suggestion section by itself, in a small QML frame instead of the main window.
 * `take` alters the kept-name counts in the model between two calls of `draw`, and each call makes
 * its own list, frame and window, so the second picture starts from the new counts. The empty
 * state has to come first, because the counts are only added to after it.
 */
#include "Shell/SuggestedRulesShots.h"

#include "Model/AppModel.h"
#include "Model/SuggestedRulesList.h"
#include "Model/Suggestions.h"
#include "Platform/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace pellam::SuggestedRulesShots {

namespace {

// The frame follows the section's height and leaves 24 on each side: 24 + 592 + 24 gives the width
// of 640, and the 48 does the same for the height.
const char *frameQml = "import QtQuick\nimport Pellam.Look\n"
                       "Item { id: frame; required property QtObject list; property string look: 'light'\n"
                       "width: 640; height: section.implicitHeight + 48\n"
                       "EnvironmentValues.animationsOff: true; EnvironmentValues.appearance: look\n"
                       "StudioCanvas { anchors.fill: parent }\n"
                       "SuggestedRules { id: section; x: 24; y: 24; width: 592; list: frame.list } }";

// The section over a list of its own, shown once its suggestions are loaded, drawn light and dark.
QStringList draw(AppModel &model, QQmlEngine &engine, const QDir &folder, const QString &name)
{
    // Declared before the frame, so it outlives the QML that refers to it.
    SuggestedRulesList list(model.suggestions());
    bool loaded = false;
    QEventLoop loop;
    QObject::connect(&list, &SuggestedRulesList::loaded, &loop, [&] {
        loaded = true;
        loop.quit();
    });
    QQmlComponent component(&engine);
    component.setData(frameQml, QUrl(u"qrc:/suggested-rules-shots.qml"_s));
    // `list` is a required property, so it has to be given at creation; setting it afterwards
    // would be too late.
    std::unique_ptr<QObject> frame(
        component.createWithInitialProperties({{u"list"_s, QVariant::fromValue<QObject *>(&list)}}));
    auto *item = qobject_cast<QQuickItem *>(frame.get());
    if (!item)
        throw std::runtime_error("The suggested rules could not be made: " + component.errorString().toStdString());
    // The signal may already have come while the frame was made. Its quit() would then have had no
    // running loop to end, and exec() would wait for a signal that is past.
    if (!loaded)
        loop.exec();
    QQuickWindow window;
    item->setParentItem(window.contentItem());
    window.show();
    QStringList written;
    for (const QString &look : {u"light"_s, u"dark"_s}) {
        item->setProperty("look", look);
        QCoreApplication::processEvents();
        // The size is read after the events have run, so the window fits the section as laid out
        // in this look.
        window.resize(int(item->width()), int(item->height()));
        QCoreApplication::processEvents();
        const QString file = folder.filePath(name + u"-"_s + look + u".png"_s);
        const QImage picture = window.grabWindow();
        if (picture.isNull() || !picture.save(file))
            throw std::runtime_error("The picture " + file.toStdString() + " could not be drawn or written");
        written.append(file);
    }
    window.hide();
    // The window was declared after `frame` and is destroyed first, so the item is taken out of it
    // beforehand.
    item->setParentItem(nullptr);
    return written;
}

} // namespace

QStringList take(AppModel &model, QQmlEngine &engine, const QDir &folder)
{
    // Clears the stored counts, so the first picture has nothing to offer.
    model.profile().defaults->remove(u"keptNames"_s);
    QStringList written = draw(model, engine, folder, u"suggested-rules-empty"_s);
    // Three kept names for each of the two kinds, six calls in all, bring up the two rules of the
    // second picture.
    for (const FileCategory kind : {FileCategory::screenshot, FileCategory::receipt})
        for (int times = 0; times < 3; ++times)
            model.suggestions().noteKeptName(kind);
    written += draw(model, engine, folder, u"suggested-rules-two"_s);
    return written;
}

} // namespace pellam::SuggestedRulesShots
