// What kind of paper a page picture shows, by its look, from the page-picture model when one is installed.
#pragma once

#include "Records/FileCategory.h"

#include <QCoroTask>
#include <QImage>

#include <optional>

namespace pellam {
class PageClassifier;
}

namespace pellam::PaperPictures {

// One guess of the classifier.
struct Guess
{
    FileCategory category;
    double probability = 0; // 0 to 1

    friend bool operator==(const Guess &, const Guess &) = default;
};

// The kind of paper `page` shows by the page-picture model of `classifier` (the installed one unless given), or
// nothing: at once when no model is installed. Any thread may await it; it never fails.
QCoro::Task<std::optional<Guess>> kind(QImage page, PageClassifier &classifier);
QCoro::Task<std::optional<Guess>> kind(QImage page);

} // namespace pellam::PaperPictures
