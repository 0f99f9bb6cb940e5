// The occasions of a folder page: its dated pictures grouped by the engine, named from the calendar and contacts
// when the user allows it, else by the language model or the engine's rules.
#pragma once

#include "Model/OccasionFinder.h"

#include "Occasions/EventFinder.h"

namespace pellam {

// Keeps no state; main thread only. The grouping runs on the global pool; the calendar and the model's naming are
// awaited one occasion at a time, and the settings are read afresh after each wait. Never throws: nothing found,
// preferences gone or occasions switched off give an empty map.
class PictureOccasions final : public OccasionFinder
{
public:
    QCoro::Task<QHash<FileUrl, QString>> occasions(QList<Proposal> among, QPointer<const Preferences> preferences,
                                                   std::shared_ptr<PersonalCalendar> calendar) override;

    // The pictures that may join an occasion: those with a moment that no user rule decided and that aren't bound
    // for "Duplicates". Pure.
    static QList<EventFinder::Picture> candidates(const QList<Proposal> &among);
};

} // namespace pellam
