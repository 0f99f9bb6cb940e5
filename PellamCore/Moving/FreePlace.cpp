// Finished files put at a free name with the no-replace move, trying numbered names until one is free.
#include "Moving/FreePlace.h"

#include "Naming/NameBuilder.h"
#include "Platform/MoveFailure.h"

#include <cerrno>

namespace pellam::FreePlace {

FileUrl take(const FileUrl &finished, const FileUrl &wanted, const FileMover &mover)
{
    const HeldFolder folder = [&] {
        try {
            return HeldFolder::open(wanted.parent());
        } catch (const std::system_error &error) {
            throw MoveFailure::ofMove(error.code(), finished, wanted);
        }
    }();
    const HeldPlace from{folder, finished.fileName()};
    for (qint64 number = 1;; ++number) {
        const FileUrl candidate = NameBuilder::numbered(wanted, number);
        try {
            (void)mover.move(from, HeldPlace{folder, candidate.fileName()});
            return candidate;
        } catch (const MoveFailure &failure) {
            if (failure.code() != std::errc::file_exists)
                throw;
        }
    }
}

} // namespace pellam::FreePlace
