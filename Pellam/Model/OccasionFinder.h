// What the model asks of occasions: which pictures of a folder page belong to one occasion, under which folder name.
#pragma once

#include "Foundation/FileUrl.h"
#include "Records/Proposal.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>

namespace pellam {

// Called and resumed on the main thread; never throws. The names come from calendars, contacts or the language
// model, so the model cleans each one before it becomes a folder.
class OccasionFinder
{
public:
    virtual ~OccasionFinder() = default;
    // Each file of `among` that belongs to an occasion, mapped to the occasion's folder name; empty when occasions
    // aren't gathered.
    virtual QCoro::Task<QHash<FileUrl, QString>> occasions(QList<Proposal> among) = 0;
};

// Until occasions land: no picture belongs to one.
class NoOccasions final : public OccasionFinder
{
public:
    QCoro::Task<QHash<FileUrl, QString>> occasions(QList<Proposal>) override { co_return {}; }
};

} // namespace pellam
