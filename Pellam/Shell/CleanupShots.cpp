// The Clean Up page drawn over made-up suggestions and photo sets, in a window of its own.
#include "Shell/CleanupShots.h"

#include "Model/AppModel.h"
#include "Model/CleanUp.h"
#include "Screens/Cleanup/CleanupPage.h"
#include "Shell/ScreenParts.h"
#include "Shell/ShotTaking.h"

#include <QCursor>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace pellam::CleanupShots {

namespace {

const char *const frameQml = "import QtQuick\nimport Pellam.Look\nimport Pellam.Screens.Cleanup\n"
                             "Item { id: frame; required property CleanupPage page; property string look: 'light'\n"
                             "EnvironmentValues.animationsOff: true; EnvironmentValues.appearance: look\n"
                             "CleanupView { anchors.fill: parent; page: frame.page } }";

const QString home = u"/home/you/"_s;

CleanupItem item(const QString &path, CleanupReason reason, qint64 size)
{
    return {FileUrl::fromPath(home + path), std::move(reason), size};
}

// Two installers of installed apps, two very large files and three untouched ones.
QList<CleanupItem> suggestions()
{
    using Reason = CleanupReason;
    return {
        item(u"Downloads/Firefox-133.0.tar.bz2"_s, {Reason::Installed{u"Firefox"_s}}, 84'000'000),
        item(u"Downloads/zoom_amd64.deb"_s, {Reason::Installed{u"Zoom"_s}}, 178'000'000),
        item(u"Videos/Wedding film, raw.mov"_s, {Reason::Large{}}, 6'200'000'000),
        item(u"Downloads/ubuntu-24.04-desktop-amd64.iso"_s, {Reason::Large{}}, 5'800'000'000),
        item(u"Documents/Quarterly report draft.odt"_s, {Reason::Untouched{400}}, 2'400'000),
        item(u"Downloads/Conference slides.pdf"_s, {Reason::Untouched{365}}, 11'000'000),
        item(u"Desktop/old notes.txt"_s, {Reason::Untouched{200}}, 4'000),
    };
}

// A set of three near copies and one of nine, more than the row shows.
QList<SimilarPhotos> photoSets()
{
    QList<SimilarPhotos> sets;
    for (const auto &[name, copies] : {std::pair{u"Beach at Cascais"_s, 3}, std::pair{u"Birthday Cake"_s, 9}}) {
        SimilarPhotos set{FileUrl::fromPath(home + u"Pictures/"_s + name + u".jpg"_s), {}};
        for (int n = 1; n <= copies; ++n)
            set.others.append(FileUrl::fromPath(home + u"Pictures/"_s + name + u" (%1).jpg"_s.arg(n)));
        sets.append(set);
    }
    return sets;
}

} // namespace

QStringList take(AppModel &model, QQmlEngine &engine, const QDir &folder)
{
    QList<CleanupItem> shownItems;
    QList<SimilarPhotos> shownSets;
    CleanupPage page(ScreenParts::cleanup(model),
                     {[&shownItems] { return shownItems; }, [&shownSets] { return shownSets; }});
    // New lists, announced as the model's part does.
    const auto show = [&](QList<CleanupItem> items, QList<SimilarPhotos> sets) {
        shownItems = std::move(items);
        shownSets = std::move(sets);
        emit model.cleanUp().cleanupChanged();
        emit model.cleanUp().similarChanged();
    };

    QQmlComponent component(&engine);
    component.setData(frameQml, QUrl(u"qrc:/screenshots/CleanupView.qml"_s));
    std::unique_ptr<QQuickItem> frame(qobject_cast<QQuickItem *>(
        component.createWithInitialProperties({{u"page"_s, QVariant::fromValue<QObject *>(&page)}})));
    if (!frame)
        throw std::runtime_error("The clean-up page could not be made: " + component.errorString().toStdString());
    QQuickWindow window;
    frame->setParentItem(window.contentItem());
    window.resize(980, 1000);
    frame->setSize(window.size());
    window.show();
    // The display's pointer away from the rows, so that no tooltip is drawn.
    QCursor::setPos(window.screen(), 0, 0);
    // The page asks the model to look as it shows; what it finds is not drawn.
    const CleanUp &cleanUp = model.cleanUp();
    if (!ShotTaking::waitFor([&cleanUp] { return !cleanUp.lookingForCleanup() && !cleanUp.lookingForSimilar(); },
                             10000))
        throw std::runtime_error("The clean-up page's look did not end");

    QStringList written;
    const auto shoot = [&](const QString &name) {
        for (const QString &look : {u"light"_s, u"dark"_s})
            ShotTaking::save(window, *frame, look, folder.filePath(u"cleanup-"_s + name + u"-"_s + look + u".png"_s),
                             written);
    };
    show({}, {});
    shoot(u"empty"_s);
    show(suggestions(), {});
    shoot(u"lists"_s);
    show(suggestions(), photoSets());
    shoot(u"similar"_s);
    show(suggestions(), {});
    page.trashAll(1);
    shoot(u"trash"_s);
    page.cancelTrash();

    window.hide();
    frame.reset();
    return written;
}

} // namespace pellam::CleanupShots
