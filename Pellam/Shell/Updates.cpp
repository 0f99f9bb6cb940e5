// Where updates come from.
#include "Shell/Updates.h"

#include "Model/AppModel.h"

#include <QCoreApplication>

namespace pellam {

Updates::Updates(AppModel &model, QObject *parent) : QObject(parent), m_model(model) {}

Updates &Updates::shared()
{
    static auto *const updates = new Updates(AppModel::shared(), QCoreApplication::instance());
    return *updates;
}

void Updates::checkForUpdates()
{
    m_model.setMessage(QStringLiteral("Updates come from your package manager."));
}

} // namespace pellam
