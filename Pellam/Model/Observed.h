// The observation rule every field of the model and its parts follows: an assignment always stores, and tells the
// observers only of a change.
#pragma once

namespace pellam {

// Stores `value` in `field`, then emits `owner`'s `changed` when the value differs; true when it did. Main thread,
// like the fields it is used for.
template <typename Owner, typename T>
bool assignObserved(Owner &owner, T &field, const T &value, void (Owner::*changed)())
{
    const bool differs = !(field == value);
    field = value;
    if (differs)
        emit(owner.*changed)();
    return differs;
}

} // namespace pellam
