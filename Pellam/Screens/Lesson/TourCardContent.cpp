// The lesson card's rules.
#include "Screens/Lesson/TourCardContent.h"

#include "Look/Localized.h"
#include "Model/Permissions.h"

#include <QLocale>

namespace pellam {

using namespace Qt::Literals::StringLiterals;

namespace {

// Turns a snapshot of the lesson into one card value, and that value into a map for QML. The texts
// are filled first and the buttons last, chosen by step, and nothing is kept between calls.
// Buttons are told apart by action strings, which TourOverlayModel::press looks up in a newly made
// card before it acts. A button's action and enabled flag therefore decide what a press may do as
// well as what is drawn.
TourButton plain(const QString &action, const QString &label)
{
    return {action, localized(label)};
}

TourButton prominent(const QString &action, const QString &label, bool isDefault)
{
    return {action, localized(label), true, isDefault};
}

QVariantList listOf(const QList<TourButton> &buttons)
{
    QVariantList list;
    for (const TourButton &button : buttons)
        list.append(QVariantMap{{u"action"_s, button.action},
                                {u"label"_s, button.label},
                                {u"prominent"_s, button.prominent},
                                {u"isDefault"_s, button.isDefault},
                                {u"enabled"_s, button.enabled},
                                {u"busyMark"_s, button.busyMark}});
    return list;
}

} // namespace

std::optional<QString> TourCardContent::taskOf(TourStop stop, bool automatic)
{
    // With sorting already on there is nothing left to switch on, so the user is asked to watch;
    // otherwise the step's own task applies.
    if (stop == TourStop::autoSort && automatic)
        return localized(u"Watch the receipt being sorted"_s);
    return TourStops::task(stop);
}

TourCardContent TourCardContent::of(const TourCardFacts &facts)
{
    const TourStop stop = facts.stop;
    const bool ends = stop == TourStop::start || stop == TourStop::finish;
    TourCardContent card;
    const qsizetype position = facts.stops.indexOf(stop);
    const QLocale locale;
    // The place shown counts from one: index 2 in a list of 11 reads 3 of 11. A step missing from
    // the list has index -1 and falls back to its enum value plus one. Both numbers go into one
    // arg() call, so text already put in is not searched for markers again.
    card.counter =
        localized(u"Lesson \u00b7 %1 of %2"_s)
            .arg(locale.toString(position >= 0 ? position + 1 : int(stop) + 1), locale.toString(facts.stops.size()));
    card.title = TourStops::title(stop);
    card.largeTitle = ends;
    card.text = stop == TourStop::autoSort && facts.automatic
                    ? localized(u"It's on, as you chose: new downloads and screenshots are sorted as they arrive, even "
                                u"with the window closed. Watch: a new receipt is landing in the practice folder."_s)
                    : TourStops::text(stop);
    const bool preparing = facts.modelStatus == ModelStatus::preparing;
    if (stop == TourStop::finder && !facts.done)
        card.steps = Permissions::finderSteps();
    if (stop == TourStop::intelligence && !facts.done) {
        // While the model is being prepared the download note stands in for the steps, and the
        // Turn On button further down is left out on the same condition.
        if (preparing)
            card.downloading = localized(
                u"It\u2019s on, and its model is downloading. This step ticks itself once it\u2019s ready."_s);
        else
            card.steps = Permissions::intelligenceSteps();
    }
    if (const std::optional<QString> task = taskOf(stop, facts.automatic))
        card.task = facts.done ? localized(u"Done"_s) : *task;
    card.done = facts.done;
    card.busy = facts.busy;
    card.endsLesson = !ends;

    switch (stop) {
    case TourStop::start: {
        card.leading = {plain(u"notNow"_s, u"Not Now"_s)};
        TourButton folders = plain(u"useMyFolders"_s, u"Use My Folders"_s);
        folders.enabled = facts.foldersWatched;
        TourButton practise = prominent(u"practise"_s, u"Make Practice Files"_s, true);
        // Keeps a second press from starting the work again while files are being made, since
        // press() ignores a disabled button.
        practise.enabled = !facts.busy;
        practise.busyMark = true;
        card.trailing = {folders, practise};
        break;
    }
    case TourStop::finish:
        if (facts.practiceWatched)
            card.leading = {plain(u"removePractice"_s, u"Remove Practice Folder"_s)};
        card.trailing = {prominent(u"finish"_s, facts.practiceWatched ? u"Keep It and Finish"_s : u"Finish"_s, true)};
        break;
    default:
        card.leading = {plain(u"back"_s, u"Back"_s)};
        if (stop == TourStop::finder && !facts.done)
            card.trailing.append(plain(u"turnOnFinder"_s, u"Turn On\u2026"_s));
        if (stop == TourStop::intelligence && !facts.done && !preparing)
            card.trailing.append(plain(u"turnOnModel"_s, u"Turn On\u2026"_s));
        // Skip is for a task still open, Next for a step that is done or has no task. Both send
        // the same action, so the difference is in label and look.
        if (TourStops::task(stop) && !facts.done)
            card.trailing.append(plain(u"next"_s, u"Skip"_s));
        else
            card.trailing.append(prominent(u"next"_s, u"Next"_s, false));
        break;
    }
    return card;
}

QVariantMap TourCardContent::toMap() const
{
    return {
        {u"counter"_s, counter},
        {u"title"_s, title},
        {u"largeTitle"_s, largeTitle},
        {u"text"_s, text},
        {u"steps"_s, steps},
        {u"downloading"_s, downloading},
        {u"task"_s, task.value_or(QString())},
        {u"done"_s, done},
        {u"busy"_s, busy},
        {u"endsLesson"_s, endsLesson},
        {u"leading"_s, listOf(leading)},
        {u"trailing"_s, listOf(trailing)},
    };
}

} // namespace pellam
