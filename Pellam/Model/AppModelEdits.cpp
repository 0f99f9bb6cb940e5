// Editing proposals before a sort.
#include "Model/AppModel.h"

namespace pellam {

void AppModel::skip(const Proposal &, const FileUrl &) {}

void AppModel::rename(const Proposal &, const QString &, const FileUrl &) {}

// Answers false whatever files, name and folder are passed, and leaves the proposals as they are.
bool AppModel::move(const QList<FileUrl> &, const QString &, const FileUrl &)
{
    return false;
}

void AppModel::teach(const Proposal &, FileCategory, const FileUrl &) {}

bool AppModel::isWaiting(const FileUrl &) const
{
    return false;
}

void AppModel::noteKeptName(FileCategory) {}

} // namespace pellam
