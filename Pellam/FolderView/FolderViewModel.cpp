// The folder page's link to the model.
#include "FolderView/FolderViewModel.h"

namespace pellam {

FolderViewModel::FolderViewModel(AppModel &model, FileUrl folder, Services services, QObject *parent)
    : QObject(parent), m_model(model), m_folder(std::move(folder)), m_services(std::move(services))
{
    // Six model signals become the one `changed`. The braced list compiles only while they share
    // one signature; a signal with other arguments needs its own connect.
    for (const auto signal : {&AppModel::statesChanged, &AppModel::settingsChanged, &AppModel::openGroupChanged,
                              &AppModel::focusedCardChanged, &AppModel::selectionChanged, &AppModel::sortsChanged})
        connect(&m_model, signal, this, &FolderViewModel::changed);
}

} // namespace pellam
