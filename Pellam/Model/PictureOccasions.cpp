// Grouping a page's pictures into occasions and naming them.
#include "Model/PictureOccasions.h"

#include "Model/PersonalCalendar.h"
#include "Model/Preferences.h"

#include "Async/Async.h"
#include "Occasions/OccasionModelNames.h"
#include "Occasions/OccasionNames.h"
#include "Platform/LocalCalendar.h"

namespace pellam {

namespace {

QTimeZone userZone()
{
    // The user's calendar may name a zone Qt doesn't know. An invalid zone would spoil every local
    // date worked out from it, so the system's zone steps in.
    const QTimeZone zone(LocalCalendar::user().timeZoneId().toUtf8());
    return zone.isValid() ? zone : QTimeZone::systemTimeZone();
}

// A calendar event or a birthday first, when allowed; else the model, which keeps the rules' name when it can't help.
QCoro::Task<Occasion> named(Occasion occasion, QList<Moment> moments, std::optional<OccasionContext> snapshot,
                            QTimeZone zone, bool modelAllowed)
{
    // No snapshot means naming from the calendar is off. An empty snapshot still goes through the
    // lookup, which may find no name and leave the occasion to the model.
    if (snapshot) {
        QList<QDateTime> taken;
        for (const Moment &moment : moments) {
            if (moment.taken)
                taken.append(*moment.taken);
        }
        if (const auto name = OccasionNames::name(occasion, taken, *snapshot, zone)) {
            occasion.name = *name;
            co_return occasion;
        }
    }
    co_return co_await OccasionModelNames::named(std::move(occasion), std::move(moments), modelAllowed);
}

} // namespace

QList<EventFinder::Picture> PictureOccasions::candidates(const QList<Proposal> &among)
{
    QList<EventFinder::Picture> pictures;
    for (const Proposal &proposal : among) {
        // The test for a moment also guards the dereference below.
        if (proposal.rule || !proposal.moment)
            continue;
        // Only the last part of the destination's path is compared, so the parent folder makes no
        // difference.
        if (proposal.destinationFolder && proposal.destinationFolder->fileName() == Proposal::duplicatesFolder)
            continue;
        pictures.append({proposal.original(), *proposal.moment});
    }
    return pictures;
}

QCoro::Task<QHash<FileUrl, QString>> PictureOccasions::occasions(QList<Proposal> among,
                                                                 QPointer<const Preferences> preferences,
                                                                 std::shared_ptr<PersonalCalendar> calendar)
{
    if (!preferences)
        co_return {};
    // This reference is valid only while the preferences live, so it isn't used after the first
    // wait; later reads go through the guarded pointer again.
    const PellamSettings &settings = preferences->settings();
    if (!settings.gathersEvents || !settings.sortIntoFolders)
        co_return {};
    const QList<EventFinder::Picture> pictures = candidates(among);
    // Fewer than three pictures end here, without a trip to the pool.
    if (pictures.size() < 3)
        co_return {};
    const QTimeZone zone = userZone();
    // The pictures and the zone are copied into the task, so the pool shares nothing with this
    // coroutine.
    const QList<Occasion> found = co_await onPool([pictures, zone] { return EventFinder::occasions(pictures, zone); });
    if (!preferences || found.isEmpty())
        co_return {};

    // An occasion lists its members by address only; this map leads from the address back to the
    // moment that naming needs.
    QHash<FileUrl, Moment> moments;
    moments.reserve(pictures.size());
    for (const EventFinder::Picture &picture : pictures)
        moments.insert(picture.url, picture.moment);
    std::optional<OccasionContext> snapshot;
    // One snapshot serves all the occasions, so the calendar is read at most once per call and a
    // switch changed during the loop doesn't affect it.
    if (preferences->settings().namesFromCalendar)
        snapshot = co_await calendar->around(found);

    QHash<FileUrl, QString> names;
    for (const Occasion &occasion : found) {
        QList<Moment> members;
        for (const FileUrl &member : occasion.members) {
            if (const auto moment = moments.constFind(member); moment != moments.cend())
                members.append(*moment);
        }
        // The first round comes here after the calendar's wait, during which the preferences may
        // have gone.
        if (!preferences)
            co_return {};
        const bool modelAllowed = preferences->settings().useAppleIntelligence;
        const Occasion made = co_await named(occasion, std::move(members), snapshot, zone, modelAllowed);
        if (!preferences)
            co_return {};
        // The folder name comes from the occasion as named, with the date position read after the
        // wait, so a change made meanwhile counts.
        const QString folderName = made.folderName(preferences->settings().datePosition);
        // A picture in two occasions keeps the later one's name.
        for (const FileUrl &member : made.members)
            names.insert(member, folderName);
    }
    co_return names;
}

} // namespace pellam
