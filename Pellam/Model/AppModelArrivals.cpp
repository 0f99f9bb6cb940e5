#include "Model/AppModel.h"

namespace pellam {

void AppModel::pellamArrivals(const FileUrl &, const std::optional<QSet<FileUrl>> &) {}

} // namespace pellam
