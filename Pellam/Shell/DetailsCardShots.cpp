/*
 * Draws the details card in three states, each light and dark, which gives six PNG files. take()
 * first puts the bill's details and the reminder file's path into the model, as the cards made
 * afterwards work from them. For each state cardFor() then makes a card model, with "Remind Me"
 * already answered where the state asks for it, and a small QML frame shows it in a window that is
 * grabbed once per look. Clock, time zone and locale are fixed, so the dates on the card don't
 * depend on the day or the machine.
 */
#include "Shell/DetailsCardShots.h"

#include "Model/AppModel.h"
#include "Model/Consent.h"
#include "Model/DetailsCardModel.h"
#include "Model/WidgetFeed.h"
#include "Platform/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimeZone>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace pellam::DetailsCardShots {

namespace {

QDateTime at(const char *text)
{
    // The texts end in "Z" and so are read as UTC.
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

// `card` is required and so has to be given at creation, while `look` is changed afterwards to
// switch between light and dark. Animations are off so that a grab right after the switch doesn't
// catch a change halfway. The width of 340 leaves 20 on either side of the 300 wide card.
const char *frameQml = "import QtQuick\nimport Pellam.Look\n"
                       "Item { id: frame; required property QtObject card; property string look: 'light'\n"
                       "width: 340; height: 250\n"
                       "EnvironmentValues.animationsOff: true; EnvironmentValues.appearance: look\n"
                       "StudioCanvas { anchors.fill: parent }\n"
                       "DetailsCard { x: 20; y: 20; width: 300; card: frame.card } }";

// A card over the bill, loaded, and with "Remind Me" tried when the user's answer is given.
std::unique_ptr<DetailsCardModel> cardFor(AppModel &model, const FileUrl &bill, std::optional<bool> allowed)
{
    // The card's clock stands at 06:00 UTC on 2 June 2025, which is 08:00 in Berlin, five days
    // before the bill is due. The reading function keeps a reference to `model`, so the card must
    // not outlive it.
    auto card = std::make_unique<DetailsCardModel>(
        DetailsCardModel::Reads{[&model](FileUrl file) { return model.widgetFeed().details(std::move(file)); },
                                model.consent()},
        [] { return at("2025-06-02T06:00:00Z"); },
        Reminders::Calendar{.zone = QTimeZone("Europe/Berlin"), .locale = u"en_US"_s});
    card->setUrl(QUrl::fromLocalFile(bill.path()));
    if (!allowed)
        return card;
    // The answer is stored before remind() is called, so it is there when the card needs it.
    model.consent().setAllowed(Consent::Store::reminders, *allowed);
    QEventLoop loop;
    // Connected before remind(), so that the signal can't be missed.
    QObject::connect(card.get(), &DetailsCardModel::remindDone, &loop, &QEventLoop::quit);
    card->remind();
    // If remind() has already finished, its signal is past and a loop started now would have
    // nothing to end it.
    if (card->reminded().isEmpty())
        loop.exec();
    return card;
}

} // namespace

QStringList take(AppModel &model, QQmlEngine &engine, const QDir &folder)
{
    const FileUrl bill = model.profile().supportFolder().appending(u"Power bill June.pdf"_s);
    // The cache is keyed by the same path the card is given through setUrl(), so the made-up
    // details are found without a real PDF being written here.
    model.widgetFeed().setDetailCache({{bill,
                                        {.vendor = u"Stadtwerke München"_s,
                                         .number = u"4711-0815-2025"_s,
                                         .amount = u"84,20 €"_s,
                                         .date = at("2025-05-20T10:00:00Z"),
                                         .due = at("2025-06-07T10:00:00Z"),
                                         .expires = at("2025-12-31T10:00:00Z")}}});
    // Sends the reminder to a file inside the throw-away profile.
    model.profile().defaults->set(u"reminderFile"_s,
                                  model.profile().supportFolder().appending(u"reminders.ics"_s).path());
    QQmlComponent component(&engine);
    component.setData(frameQml, QUrl(u"qrc:/details-card-shots.qml"_s));
    QStringList written;
    // The plain card comes first, before any answer is stored in the model that all three share.
    // The first pair spells out its type so that the other two can be bare braces.
    for (const auto &[name, allowed] : {std::pair<QString, std::optional<bool>>{u"details-card"_s, std::nullopt},
                                        {u"details-card-reminded"_s, true},
                                        {u"details-card-refused"_s, false}}) {
        const auto card = cardFor(model, bill, allowed);
        QQuickWindow window;
        // Declared after the card and the window, so it is destroyed before both, also when an
        // exception leaves the loop; the QML never outlives the card it is bound to.
        std::unique_ptr<QObject> frame(
            component.createWithInitialProperties({{u"card"_s, QVariant::fromValue<QObject *>(card.get())}}));
        auto *item = qobject_cast<QQuickItem *>(frame.get());
        if (!item)
            throw std::runtime_error("The details card could not be made: " + component.errorString().toStdString());
        // Puts the item into the window's scene; `frame` still owns it.
        item->setParentItem(window.contentItem());
        window.resize(int(item->width()), int(item->height()));
        window.show();
        for (const QString &look : {u"light"_s, u"dark"_s}) {
            item->setProperty("look", look);
            // Lets pending events run, so that the new look has reached the scene before the
            // window is grabbed.
            QCoreApplication::processEvents();
            const QString file = folder.filePath(name + u"-"_s + look + u".png"_s);
            const QImage picture = window.grabWindow();
            // A failed grab gives a null picture, and save() returns false when the file can't be
            // written; both end the run with the file's name.
            if (picture.isNull() || !picture.save(file))
                throw std::runtime_error("The picture " + file.toStdString() + " could not be drawn or written");
            written.append(file);
        }
        window.hide();
        // Takes the item out of the window before both are destroyed.
        item->setParentItem(nullptr);
    }
    return written;
}

} // namespace pellam::DetailsCardShots
