// The command palette drawn over a made-up Downloads page, in a window of its own.
#include "Shell/CommandBarShots.h"

#include "Model/AppModel.h"
#include "Model/FolderPages.h"
#include "Model/Navigation.h"
#include "Model/WatchedFolders.h"
#include "Screens/CommandBar/CommandRows.h"
#include "Shell/ScreenParts.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace pellam::CommandBarShots {

namespace {

// Both properties are required and take() sets `look` only at creation, so each look gets a frame
// of its own. The window takes its size from the width and height given here, and the bar stands
// 40 in from the left and the top.
const char *const frameSource = R"(import QtQuick
import Pellam.Look
import Pellam.Screens.CommandBar
Rectangle {
    id: frame
    required property CommandRows rows
    required property string look
    EnvironmentValues.animationsOff: true
    EnvironmentValues.appearance: look
    color: EnvironmentValues.palette.canvasBottom
    width: 660
    height: 520
    CommandBar { x: 40; y: 40; rows: frame.rows }
})";

FolderState waiting(const FileUrl &folder)
{
    // The three proposals share one made-up source file and differ in the name proposed, which is
    // enough for drawing them.
    FolderState state;
    for (const QString &name : {u"Electricity Bill 2026-11.pdf"_s, u"Lease Agreement.pdf"_s, u"IMG_1234.jpg"_s}) {
        state.proposals.append(Proposal(folder.appending(u"download.pdf"_s), name, std::nullopt, FileCategory::document,
                                        QString(), Proposal::Source::basicRules, std::nullopt));
    }
    // Leaves two sure proposals and one unsure, the one named IMG_1234.jpg, so the page holds both
    // kinds.
    state.proposals.last().sure = false;
    return state;
}

} // namespace

QStringList take(AppModel &model, QQmlEngine &engine, const QDir &folder)
{
    const QString home = u"/home/you"_s;
    const FileUrl downloads = FileUrl::fromPath(home + u"/Downloads"_s);
    // The folder and its state replace what the model held and stay there afterwards; only the
    // command bar's shown flag is taken back. The state is keyed by the same URL as the watched
    // folder.
    model.watchedFolders().setFolders({downloads});
    model.folderPages().setStates({{downloads, waiting(downloads)}});
    // One set of rows serves both looks. It is declared outside the loop, so it outlives each
    // frame that refers to it.
    CommandRows rows(ScreenParts::commandBar(model), {.home = home});
    QStringList written;
    for (const QString &look : {u"light"_s, u"dark"_s}) {
        model.navigation().setCommandBarShown(true);
        QQmlComponent component(&engine);
        component.setData(frameSource, QUrl(u"qrc:/screenshots/CommandBar.qml"_s));
        std::unique_ptr<QQuickItem> frame(qobject_cast<QQuickItem *>(component.createWithInitialProperties(
            {{u"rows"_s, QVariant::fromValue<QObject *>(&rows)}, {u"look"_s, look}})));
        if (!frame)
            throw std::runtime_error("The command bar could not be made: " + component.errorString().toStdString());
        QQuickWindow window;
        frame->setParentItem(window.contentItem());
        window.resize(int(frame->width()), int(frame->height()));
        window.show();
        const auto shoot = [&](const QString &name) {
            // Lets the work queued by the new text run before the grab.
            QCoreApplication::processEvents();
            const QString file = folder.filePath(u"command-bar-"_s + name + u"-"_s + look + u".png"_s);
            const QImage picture = window.grabWindow();
            if (picture.isNull() || !picture.save(file))
                throw std::runtime_error("The picture " + file.toStdString() + " could not be drawn or written");
            written.append(file);
        };
        // Each name becomes part of the file name, so the second state in the dark look is written
        // as "command-bar-go-to-dark.png".
        const std::pair<QString, QString> states[] = {
            {u"empty"_s, QString()}, {u"go-to"_s, u"go to"_s}, {u"no-match"_s, u"receipts from Lisbon"_s}};
        for (const auto &[name, text] : states) {
            rows.setText(text);
            shoot(name);
        }
        // The text is cleared first, so that the count passed to step() is that of the list
        // without a search, not the one left by the no-match text.
        rows.setText(QString());
        rows.step(rows.count());
        shoot(u"long-list"_s);
        // The frame goes while its window still exists and before the flag is cleared, so no view
        // is left to react to that change.
        frame.reset();
        model.navigation().setCommandBarShown(false);
    }
    // Four pictures for each of the two looks, eight files in all, the light ones first.
    return written;
}

} // namespace pellam::CommandBarShots
