// What the model asks of occasions: which pictures of a folder page belong to one occasion, under which folder name.
#pragma once

#include "Foundation/FileUrl.h"
#include "Records/Proposal.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <memory>

namespace pellam {

class PersonalCalendar;
class Preferences;

// Called and resumed on the main thread; never throws. The names come from calendars, contacts or the language
// model, so the model cleans each one before it becomes a folder. `preferences` give the settings, read afresh after
// each wait; once they are gone nothing comes back. `calendar` is asked when the settings name occasions from it.
class OccasionFinder
{
public:
    virtual ~OccasionFinder() = default;
    // Each file of `among` that belongs to an occasion, mapped to the occasion's folder name; empty when occasions
    // aren't gathered.
    virtual QCoro::Task<QHash<FileUrl, QString>> occasions(QList<Proposal> among,
                                                           QPointer<const Preferences> preferences,
                                                           std::shared_ptr<PersonalCalendar> calendar) = 0;
};

} // namespace pellam
