// The key-details card drawn by the real Qt Quick: every row, then "Remind Me" pressed and answered yes or no.
#include "GalleryFolder.h"
#include "ItemTree.h"
#include "Model/AppModel.h"
#include "Model/DetailsCardModel.h"
#include "Model/WidgetFeed.h"

#include "PersonalFixture.h"
#include "SharedQuickEngine.h"

#include "Support/Patience.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

// A QML plugin linked in statically is registered only if the program names its class, and the
// import needs global scope because the macro declares a symbol there.
Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// A trailing Z makes the time UTC, so the results don't depend on the zone of the machine. Text
// that isn't ISO gives an invalid date, not an error.
QDateTime at(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

// The order of the members matters. The card's loader and consent come from the model, so the
// model is made first, and the window is destroyed first, while the card its QML is bound to still
// exists.
class DetailsCardTest : public testing::Test
{
protected:
    // The engine is shared by the tests of this suite, so it is released once after the last of
    // them, not in each test's tear-down.
    static void TearDownTestSuite() { test::SharedQuickEngine::release(); }

    test::TempFolder home;
    AppModel model{AppModel::Services::test(home.path())};
    test::PersonalFixture personal{model.profile().defaults};
    // The clock stands still at 08:00 in Berlin on 2 June 2025, five days before the bill is due,
    // so a reminder for the due day still lies ahead.
    DetailsCardModel card{
        {[this](FileUrl file) { return model.widgetFeed().details(std::move(file)); }, model.consent()},
        [] { return at("2025-06-02T06:00:00Z"); },
        Reminders::Calendar{.zone = QTimeZone("Europe/Berlin"), .locale = u"en_US"_s}};
    std::unique_ptr<QQuickWindow> window;

    // The card over a bill the model has read, on the studio's paper, in its own window.
    void show()
    {
        const FileUrl file = FileUrl::fromPath(home.write(u"Power bill June.pdf"_s, "bill"));
        model.widgetFeed().setDetailCache({{file,
                                            {.vendor = u"Stadtwerke München"_s,
                                             .number = u"4711-0815-2025"_s,
                                             .amount = u"84,20 €"_s,
                                             .date = at("2025-05-20T10:00:00Z"),
                                             .due = at("2025-06-07T10:00:00Z"),
                                             .expires = at("2025-12-31T10:00:00Z")}}});
        personal.answer(model.consent());
        // The spy is set up before the url, so a signal sent during setUrl() is counted. wait()
        // sees only later signals, so it is called just when none has come yet.
        QSignalSpy loaded(&card, &DetailsCardModel::loaded);
        card.setUrl(QUrl::fromLocalFile(file.path()));
        if (loaded.isEmpty())
            ASSERT_TRUE(loaded.wait(test::patience()));
        QQmlComponent component(&test::SharedQuickEngine::get());
        // The outer item hands the model on as frame.card, because "card: card" inside DetailsCard
        // would bind the property to itself. Animations are off so that a drawing doesn't catch
        // the card halfway.
        component.setData("import QtQuick\nimport Pellam.Look\n"
                          "Item { id: frame; required property QtObject card; width: 340; height: 250\n"
                          "EnvironmentValues.animationsOff: true\n"
                          "StudioCanvas { anchors.fill: parent }\n"
                          "DetailsCard { x: 20; y: 20; width: 300; card: frame.card } }",
                          QUrl(u"qrc:/details-card-test.qml"_s));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        // A required property has to be given while the object is created; set afterwards, it
        // would come too late and creation would fail.
        auto *frame = qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{u"card"_s, QVariant::fromValue<QObject *>(&card)}}));
        ASSERT_TRUE(frame) << component.errorString().toStdString();
        window = std::make_unique<QQuickWindow>();
        // Both parents are needed. The QObject parent owns the frame and lets findChild() reach
        // the button from the window; the item parent puts the frame into the scene that is drawn.
        frame->setParent(window.get());
        frame->setParentItem(window->contentItem());
        window->resize(340, 250);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), test::patience()));
    }

    QQuickItem *remindMe() const { return window->findChild<QQuickItem *>(u"remindMe"_s); }

    // Presses "Remind Me" as the user would and waits for the reminder to be tried.
    void press()
    {
        // The centre is mapped from the button to the scene, whose coordinates are the window's,
        // so the click lands wherever the layout has put the button.
        QQuickItem *button = remindMe();
        ASSERT_TRUE(button && button->isVisible());
        QSignalSpy done(&card, &DetailsCardModel::remindDone);
        const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre.toPoint());
        if (done.isEmpty())
            ASSERT_TRUE(done.wait(test::patience()));
    }

    void draw(const QString &stem)
    {
        // The first item in the window is the frame made by show(), so show() has to run before
        // this.
        test::drawInBothLooks(*window, *test::environmentOf(window->contentItem()->childItems().first()), stem);
    }
};

} // namespace

TEST_F(DetailsCardTest, EveryRowAndRemindMe)
{
    show();
    ASSERT_TRUE(remindMe());
    EXPECT_TRUE(remindMe()->isVisible());
    draw(u"details-card"_s);
}

TEST_F(DetailsCardTest, RemindMeAnsweredYesAddsOneTodoAtNine)
{
    show();
    // The answer is laid ready before the click, since the question comes up while press() is
    // running.
    personal.answers = {true};
    press();
    EXPECT_EQ(card.reminded(), u"In Reminders for Jun 7, 2025."_s);
    EXPECT_TRUE(card.remindedOk());
    EXPECT_FALSE(remindMe()->isVisible());
    const QByteArray text = personal.tasksText();
    EXPECT_EQ(text.count("BEGIN:VTODO"), 1);
    // The bill is due at 10:00 UTC, which is noon in Berlin. The to-do takes only the day from it
    // and is set to 09:00 Berlin time.
    EXPECT_TRUE(text.contains("DUE;TZID=Europe/Berlin:20250607T090000")) << text.constData();
    draw(u"details-card-reminded"_s);
}

TEST_F(DetailsCardTest, RemindMeAnsweredNoLeavesTheListAlone)
{
    show();
    personal.answers = {false};
    press();
    EXPECT_EQ(card.reminded(), u"Quillory isn't allowed to add reminders. Turn it on in Settings › About › Privacy."_s);
    EXPECT_FALSE(card.remindedOk()) << "a refusal is never drawn as done";
    // After a no, the task file must not even be created, which is more than finding no to-do in
    // it.
    EXPECT_FALSE(QFile::exists(personal.tasks));
    draw(u"details-card-refused"_s);
}
