// A model over a test profile of its own, started with the stored values and launch arguments a test gives.
#pragma once

#include "Model/AppModel.h"

#include "Platform/ArgumentDomain.h"
#include "Platform/UserDefaults.h"

#include "Support/TempFolder.h"

#include <memory>

namespace pellam::test {

// Main thread only; the folder goes with it.
struct StoredModel
{
    explicit StoredModel(const QVariantMap &stored = {}, const QStringList &arguments = {})
    {
        UserDefaults defaults(folder.filePath(QStringLiteral("Quillory.conf")));
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            defaults.set(it.key(), it.value());
        auto services = AppModel::Services::test(folder.path());
        services.arguments = LaunchArguments(ArgumentDomain::parse(arguments));
        model = std::make_unique<AppModel>(std::move(services));
    }
    UserDefaults &defaults() { return *model->profile().defaults; }
    // Another model on the same profile, as the next start of the application reads it.
    std::unique_ptr<AppModel> again() const
    {
        return std::make_unique<AppModel>(AppModel::Services::test(folder.path()));
    }

    TempFolder folder;
    std::unique_ptr<AppModel> model;
};

} // namespace pellam::test
