// What kind of paper a page picture shows, by its look, from the trained page-picture model when one is installed.
#pragma once

#include "Reading/Pictures/PaperPictures.h"
#include "Reading/Pictures/PictureModel.h"

#include <QCoroTask>
#include <QImage>
#include <QStringList>

#include <mutex>
#include <optional>

namespace pellam {

// The page-picture model "PaperPictures.json" (PictureModel.h) of one list of model folders, loaded at the first
// call, once (safe under concurrent first use); a model that fails to load stays missing, and later folders are not
// tried. The model's labels are the stored names of FileCategory.
//
// Any thread may await kind(); the object must outlive the call. It never fails: no model, a label that names no
// category, or a picture that can't be classified gives nothing. No threshold is applied: callers weigh the
// probability.
class PageClassifier
{
public:
    explicit PageClassifier(QStringList folders);
    PageClassifier(const PageClassifier &) = delete;
    PageClassifier &operator=(const PageClassifier &) = delete;

    // The classifier of the standard model folders (ModelFile::standardFolders()), for the life of the program.
    static PageClassifier &shared();

    // The paper category the page shows and its probability, from the model's best label; nothing at once without
    // a model. The classification runs on the global thread pool; the caller resumes on its own thread.
    QCoro::Task<std::optional<PaperPictures::Guess>> kind(QImage page);

private:
    const PictureModel *model();

    QStringList m_folders;
    std::once_flag m_once;
    std::optional<PictureModel> m_model;
};

} // namespace pellam
