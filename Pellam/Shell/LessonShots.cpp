// Drawing the lesson's cards and ring in their states.
#include "Shell/LessonShots.h"

#include "Model/AppModel.h"
#include "Screens/Lesson/TourCardContent.h"
#include "Screens/Lesson/TourOverlayModel.h"
#include "Shell/ScreenParts.h"
#include "Shell/ShotTaking.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace pellam::LessonShots {

namespace {

// The frame is 80 larger than the card both ways, leaving 40 of canvas on each side. Animations
// are off so that a grab shows the finished card and not one on its way in.
const char *cardQml = "import QtQuick\nimport Pellam.Look\nimport Pellam.Screens.Lesson\n"
                      "Item { id: frame; required property QtObject overlay; required property var card;\n"
                      "required property bool centred; property string look: 'light'\n"
                      "EnvironmentValues.animationsOff: true; EnvironmentValues.appearance: look\n"
                      "width: shown.width + 80; height: shown.height + 80\n"
                      "StudioCanvas { anchors.fill: parent }\n"
                      "TourCardFrame { id: shown; anchors.centerIn: parent; overlay: frame.overlay;\n"
                      "card: frame.card; centred: frame.centred } }";

// The ring around the sort button, as a folder page draws it on the sort step.
const char *ringQml = "import QtQuick\nimport Pellam.Look\n"
                      "Item { id: frame; property string look: 'light'\n"
                      "EnvironmentValues.animationsOff: true; EnvironmentValues.appearance: look\n"
                      "width: 260; height: 110\n"
                      "StudioCanvas { anchors.fill: parent }\n"
                      "PillButton { anchors.centerIn: parent; prominent: true; large: true; blooms: true;\n"
                      "text: Studio.localized('Sort 10 Files'); TourMark { lit: true } } }";

// One card's picture: the file name without its look and ending, and the facts the card is made
// from. Facts a row doesn't name keep their defaults.
struct Shot
{
    QString name;
    TourCardFacts facts;
};

// Makes an item from `qml`, shows it in a window of its own and saves it once per look:
// "lesson-ring" becomes lesson-ring-light.png and lesson-ring-dark.png. `properties` must hold
// every required property of the QML, or the item can't be made.
void draw(QQmlEngine &engine, const char *qml, const QVariantMap &properties, const QString &name, const QDir &folder,
          QStringList &written)
{
    QQmlComponent component(&engine);
    component.setData(qml, QUrl(u"qrc:/lesson-shots.qml"_s));
    std::unique_ptr<QObject> frame(component.createWithInitialProperties(properties));
    // The cast gives null both when nothing was made and when the root isn't an item, so one check
    // covers the two.
    auto *item = qobject_cast<QQuickItem *>(frame.get());
    if (!item)
        throw std::runtime_error("The lesson could not be drawn: " + component.errorString().toStdString());
    QQuickWindow window;
    item->setParentItem(window.contentItem());
    // The size comes from the QML, which for a card follows its content, so the window fits each
    // picture.
    window.resize(item->size().toSize());
    window.show();
    for (const QString &look : {u"light"_s, u"dark"_s})
        ShotTaking::save(window, *item, look, folder.filePath(name + u"-"_s + look + u".png"_s), written);
    window.hide();
    // The window was declared after `frame` and is destroyed before it, while the item belongs to
    // `frame`; detaching it first keeps the two apart.
    item->setParentItem(nullptr);
}

} // namespace

QStringList take(AppModel &model, QQmlEngine &engine, const QDir &folder)
{
    const QList<TourStop> all = TourStops::all();
    // C++ wants the named members in the order they are declared in TourCardFacts, so a new fact
    // can't be put just anywhere in a row: `done`, for one, comes before `stops`.
    const Shot shots[] = {
        {u"lesson-card-start"_s, {.stop = TourStop::start, .stops = all, .foldersWatched = true}},
        {u"lesson-card-start-busy"_s, {.stop = TourStop::start, .stops = all, .foldersWatched = true, .busy = true}},
        {u"lesson-card-pond"_s,
         {.stop = TourStop::pond, .stops = all, .foldersWatched = true, .practiceWatched = true}},
        {u"lesson-card-pond-done"_s,
         {.stop = TourStop::pond, .done = true, .stops = all, .foldersWatched = true, .practiceWatched = true}},
        {u"lesson-card-auto-sort-on"_s,
         {.stop = TourStop::autoSort, .stops = all, .automatic = true, .foldersWatched = true}},
        {u"lesson-card-model-steps"_s,
         {.stop = TourStop::intelligence,
          .stops = all,
          .modelStatus = ModelStatus::notEnabled,
          .foldersWatched = true}},
        {u"lesson-card-model-downloading"_s,
         {.stop = TourStop::intelligence, .stops = all, .modelStatus = ModelStatus::preparing, .foldersWatched = true}},
        {u"lesson-card-finder"_s, {.stop = TourStop::finder, .stops = all, .foldersWatched = true}},
        {u"lesson-card-finish"_s,
         {.stop = TourStop::finish, .stops = all, .foldersWatched = true, .practiceWatched = true}},
    };
    // One overlay serves all the cards. It outlives their frames, as draw() destroys each before
    // it returns.
    TourOverlayModel overlay(ScreenParts::tourOverlay(model));
    QStringList written;
    for (const Shot &shot : shots) {
        // Only the first and the last step are drawn as centred cards; the others are drawn as
        // cards that belong beside something.
        const bool centred = shot.facts.stop == TourStop::start || shot.facts.stop == TourStop::finish;
        draw(engine, cardQml,
             {{u"overlay"_s, QVariant::fromValue<QObject *>(&overlay)},
              {u"card"_s, TourCardContent::of(shot.facts).toMap()},
              {u"centred"_s, centred}},
             shot.name, folder, written);
    }
    // The ring's QML has no required properties, so the map is empty.
    draw(engine, ringQml, {}, u"lesson-ring"_s, folder, written);
    return written;
}

} // namespace pellam::LessonShots
