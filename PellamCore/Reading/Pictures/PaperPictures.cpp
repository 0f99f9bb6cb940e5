// What kind of paper a page picture shows, by its look, from the page-picture model when one is installed.
#include "Reading/Pictures/PaperPictures.h"

#include "Reading/Pictures/PageClassifier.h"

namespace pellam::PaperPictures {

QCoro::Task<std::optional<Guess>> kind(QImage page, PageClassifier &classifier)
{
    co_return co_await classifier.kind(std::move(page));
}

QCoro::Task<std::optional<Guess>> kind(QImage page)
{
    return kind(std::move(page), PageClassifier::shared());
}

} // namespace pellam::PaperPictures
