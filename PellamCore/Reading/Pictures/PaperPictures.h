// What kind of paper a page picture shows, by its look; without a page-picture model it has no opinion.
#pragma once

#include "Records/FileCategory.h"

#include <QCoroTask>
#include <QImage>

#include <optional>

namespace pellam::PaperPictures {

// One guess of the classifier.
struct Guess
{
    FileCategory category;
    double probability = 0; // 0 to 1

    friend bool operator==(const Guess &, const Guess &) = default;
};

// The kind of paper `page` shows, or nothing. Any thread may await it; it never fails.
//
// No page-picture model can be had on this system, so the answer is always nothing, at once.
QCoro::Task<std::optional<Guess>> kind(QImage page);

} // namespace pellam::PaperPictures
