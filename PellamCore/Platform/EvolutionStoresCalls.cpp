// The engine's side of the stores plug-in: each call passed through its table.
#include "Platform/EvolutionStores.h"

#include "Platform/PlugIn.h"

namespace pellam::EvolutionStores {
namespace {

const Calls *calls()
{
    return PlugIn::tableOf<Calls>(plugIn, plugInEntry);
}

} // namespace

bool present()
{
    return calls() && calls()->present();
}

QList<StoredEvent> events(const QDateTime &from, const QDateTime &to)
{
    return calls() ? calls()->events(from, to) : QList<StoredEvent>();
}

QList<StoredContact> contacts()
{
    return calls() ? calls()->contacts() : QList<StoredContact>();
}

std::optional<PersonalStores::Failure> add(const NewReminder &reminder)
{
    return calls() ? calls()->add(reminder) : std::optional(PersonalStores::Failure::writeFailed);
}

} // namespace pellam::EvolutionStores
