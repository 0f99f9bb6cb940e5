// What kind of paper a page picture shows, by its look; without a page-picture model it has no opinion.
#include "Reading/Pictures/PaperPictures.h"

namespace pellam::PaperPictures {

QCoro::Task<std::optional<Guess>> kind(QImage)
{
    co_return std::nullopt;
}

} // namespace pellam::PaperPictures
