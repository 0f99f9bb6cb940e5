// The failures of a move that are not the system's own errors, as a std::error_code category.
#pragma once

#include <system_error>

namespace pellam {

enum class MoveError {
    // The copy made on the other drive does not match the original (size or content), or the original changed while
    // it was being copied. Nothing was moved.
    copyDiffers = 1,
    // Only a plain file can be copied to another drive; a folder, link or device is left where it is.
    notAFile,
    // The new name is not one safe name in a folder (empty, "..", a path, hidden, a control character, too long).
    unsafeName,
    // The destination lies outside the folder the move is allowed to reach.
    outsideFolder,
    // A link stands where a folder of the move should be: nothing is moved through it.
    folderIsLink,
    // A folder of the move no longer stands at its path (moved away, or another put in its place) since it was
    // opened for the move: nothing is moved.
    folderReplaced,
};

const std::error_category &moveErrorCategory() noexcept;

inline std::error_code make_error_code(MoveError error) noexcept
{
    return {static_cast<int>(error), moveErrorCategory()};
}

} // namespace pellam

template <> struct std::is_error_code_enum<pellam::MoveError> : std::true_type
{
};
