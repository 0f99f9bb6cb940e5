// Messages of the move error category.
#include "Platform/MoveError.h"

#include <string>

namespace pellam {
namespace {

// Gives MoveError values their wording and the single category object that make_error_code()
// attaches to them, which is how inPlainWords() tells such a code from an errno and passes its
// message on to the user.
class MoveErrorCategory final : public std::error_category
{
public:
    const char *name() const noexcept override { return "pellam.move"; }

    std::string message(int value) const override
    {
        switch (static_cast<MoveError>(value)) {
        case MoveError::copyDiffers:
            return "the copy on the other drive does not match the original";
        case MoveError::notAFile:
            return "only a file can be moved to another drive";
        case MoveError::unsafeName:
            return "the name can't be used for a file";
        case MoveError::outsideFolder:
            return "the place lies outside the folder being sorted";
        case MoveError::folderIsLink:
            return "a link stands where a folder should be";
        case MoveError::folderReplaced:
            return "its folder was moved or replaced while Quillory was at work";
        }
        // Reached by a number that is no enumerator, such as 0 or 7, since an error_code can carry
        // any int.
        return "unknown move error";
    }
};

} // namespace

const std::error_category &moveErrorCategory() noexcept
{
    // Categories compare by address, so each caller must get this same object.
    static const MoveErrorCategory category;
    return category;
}

} // namespace pellam
