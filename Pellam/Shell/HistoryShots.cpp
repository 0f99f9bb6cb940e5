// The History page drawn over made-up batches, in a window of its own.
#include "Shell/HistoryShots.h"

#include "Model/AppModel.h"
#include "Model/HistoryKeeping.h"
#include "Model/Preferences.h"
#include "Model/Undoing.h"
#include "Model/UserMessage.h"
#include "Screens/History/HistoryPage.h"
#include "Screens/Main/MainViewModel.h"
#include "Shell/ScreenParts.h"
#include "Shell/ShotTaking.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace pellam::HistoryShots {

namespace {

// First half of one QML document. `take` puts the menu palette between this and `pageTail`, inside
// the Item, whose closing brace is in the tail, so neither half parses alone.
const char *const pageSource = R"(import QtQuick
import Pellam.Look
import Pellam.Screens.History
Item {
    id: frame
    required property HistoryPage page
    required property string look
    EnvironmentValues.animationsOff: true
    EnvironmentValues.appearance: look)";
// The size given here is also the window's: `take` reads it back from the created item.
const char *const pageTail = R"(    width: 980
    height: 1000
    HistoryView { anchors.fill: parent; page: frame.page }
})";

// `from` and `to` are relative to the made-up home and must not start with a slash:
// "Downloads/notes.txt" becomes "/home/you/Downloads/notes.txt". Each call gives a new id, while
// entries of one sort share `batch`.
HistoryEntry change(const QUuid &batch, const QDateTime &date, const QString &from, const QString &to,
                    bool undone = false, std::optional<FileCategory> category = std::nullopt)
{
    const QString home = u"/home/you/"_s;
    return {.id = QUuid::createUuid(),
            .batch = batch,
            .date = date,
            .from = FileUrl::fromPath(home + from),
            .to = FileUrl::fromPath(home + to),
            .undone = undone,
            .category = category};
}

// This morning's sort of Downloads, fourteen files, the fourth put back; yesterday's two screenshots, both put back.
// The invoice and the statements are papers, for the Tax Pack menu.
QList<HistoryEntry> madeUp()
{
    // Dates are counted back from now, so the batches keep the same age whenever the pictures are
    // taken.
    const QDateTime yesterday = QDateTime::currentDateTime().addDays(-1);
    const QDateTime morning = QDateTime::currentDateTime().addSecs(-2 * 3600);
    const QUuid older = QUuid::createUuid();
    const QUuid newer = QUuid::createUuid();
    QList<HistoryEntry> history{
        change(older, yesterday, u"Desktop/Screenshot 2026-12-14 at 09.12.png"_s,
               u"Pictures/Screenshots/Flight Booking Lisbon.png"_s, true),
        change(older, yesterday, u"Desktop/Screenshot 2026-12-14 at 09.15.png"_s,
               u"Pictures/Screenshots/Boarding Pass.png"_s, true),
        change(newer, morning, u"Downloads/IMG_1234.jpg"_s, u"Pictures/IMG_1234 Beach.jpg"_s),
        change(newer, morning, u"Downloads/scan.pdf"_s, u"Documents/Invoices/Invoice 2025-03-01.pdf"_s, false,
               FileCategory::invoice),
        change(newer, morning, u"Downloads/notes.txt"_s, u"Documents/notes.txt"_s),
        change(newer, morning, u"Downloads/Caf\u00e9 receipt.pdf"_s, u"Downloads/Caf\u00e9 Central Receipt.pdf"_s,
               true),
        change(newer, morning, u"Downloads/document(3).pdf"_s,
               u"Documents/Contracts/Lease Agreement Rua das Flores 12 signed by both parties.pdf"_s),
    };
    // The target number is padded to two digits: for 3, "statement-3.pdf" goes to "Bank Statement
    // 2026-03.pdf". These nine join the five above to make the fourteen.
    for (int n = 1; n <= 9; ++n)
        history.append(change(newer, morning, u"Downloads/statement-%1.pdf"_s.arg(n),
                              u"Documents/Bank/Bank Statement 2026-%1.pdf"_s.arg(n, 2, 10, QLatin1Char('0')), false,
                              FileCategory::bankStatement));
    return history;
}

// Handles no events itself; the caller does so where it wants them. The "putting-back" picture
// depends on this, since handling events first could let the undo go on before it is drawn.
void save(QQuickWindow &window, const QString &file)
{
    const QImage picture = window.grabWindow();
    if (picture.isNull() || !picture.save(file))
        throw std::runtime_error("The picture " + file.toStdString() + " could not be drawn or written");
}

} // namespace

QStringList take(AppModel &model, QQmlEngine &engine, const QDir &folder)
{
    QStringList written;
    for (const QString &look : {u"light"_s, u"dark"_s}) {
        // The pass before left its made-up batches in the model, so the "empty" picture needs them
        // cleared first.
        model.historyKeeping().setHistory({});
        // Page, component, frame and window are made anew for each look. The page is declared
        // before the frame that points to it, so it also outlives it.
        HistoryPage page(ScreenParts::history(model));
        QQmlComponent component(&engine);
        component.setData(QByteArray(pageSource) + ShotTaking::menuPalette + pageTail,
                          QUrl(u"qrc:/screenshots/HistoryView.qml"_s));
        std::unique_ptr<QQuickItem> frame(qobject_cast<QQuickItem *>(component.createWithInitialProperties(
            {{u"page"_s, QVariant::fromValue<QObject *>(&page)}, {u"look"_s, look}})));
        if (!frame)
            throw std::runtime_error("The History page could not be made: " + component.errorString().toStdString());
        QQuickWindow window;
        frame->setParentItem(window.contentItem());
        window.resize(int(frame->width()), int(frame->height()));
        window.show();
        // The display's pointer away from the rows, so that none is drawn hovered.
        QCursor::setPos(window.screen(), 0, 0);
        // Builds names such as "history-expanded-dark.png", and lists a file only once it has been
        // written.
        const auto shoot = [&](const QString &name) {
            const QString file = folder.filePath(u"history-"_s + name + u"-"_s + look + u".png"_s);
            save(window, file);
            written.append(file);
        };
        QCoreApplication::processEvents();
        shoot(u"empty"_s);

        // The page stays up while the history changes under it, so the events below must be
        // handled before the picture shows the batches.
        model.historyKeeping().setHistory(madeUp());
        // The card is named by the key in its row; the undo further down finds its card the same
        // way.
        page.showAll(page.cards()->rows().value(0).value(u"key"_s).toString());
        QCoreApplication::processEvents();
        shoot(u"expanded"_s);

        // The Tax Pack menu as its button opens it.
        auto *packMenu = frame->findChild<QObject *>(u"taxPackMenu"_s);
        if (!packMenu)
            throw std::runtime_error("The History page has no Tax Pack menu");
        QMetaObject::invokeMethod(packMenu, "open");
        QCoreApplication::processEvents();
        shoot(u"tax-pack-menu"_s);
        QMetaObject::invokeMethod(packMenu, "close");

        // Drawn before the undo has moved anything; its files aren't there, so it ends with a message, let go. The
        // pictures make no sound.
        const bool sounds = model.preferences().playsSounds();
        // The user's choice is kept above and put back only after the undo has ended, so that its
        // end is silent too.
        model.preferences().setPlaysSounds(false);
        page.undoBatch(page.cards()->rows().value(0).value(u"key"_s).toString());
        shoot(u"putting-back"_s);
        // Sleeps between events until no undo is left. It has to end before the page and frame go,
        // and before the message it ends with can be cleared.
        while (!model.undoing().undoing().isEmpty())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        model.userMessage().setMessage(std::nullopt);
        model.preferences().setPlaysSounds(sounds);
        // Without this the window, declared later, would be destroyed before the frame shown in
        // it.
        frame.reset();
    }
    // Clears what the last look left, as the start of the loop does only for the look before it.
    model.historyKeeping().setHistory({});
    return written;
}

} // namespace pellam::HistoryShots
