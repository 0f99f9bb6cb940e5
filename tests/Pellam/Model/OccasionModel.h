// A model over a temporary profile for the tests of occasions and keepsakes, with a scripted calendar and a
// recording file manager.
#pragma once

#include "Model/AppModel.h"
#include "Model/PersonalCalendar.h"
#include "Model/Preferences.h"

#include "History/HistoryStore.h"
#include "Support/AsyncTest.h"
#include "Support/TempFolder.h"

#include <QDir>

#include <memory>

namespace pellam::test {

// What the calendar and contacts hold and allow, as a test sets them; keeps every question put to it.
class ScriptedCalendar final : public PersonalCalendar
{
public:
    bool granted() const override { return allowed; }
    QCoro::Task<bool> requestAccess() override
    {
        asked = true;
        co_return answer;
    }
    QCoro::Task<OccasionContext> around(QList<Occasion> occasions) override
    {
        readFor.append(occasions);
        co_return context;
    }

    bool allowed = false;
    bool answer = false;
    OccasionContext context;
    bool asked = false;
    QList<QList<Occasion>> readFor;
};

// The model over "profile" in its own temporary folder: a test profile unless `testProfile` is false (then the
// same files, counted as the user's own). The real finder, covers and keepsakes; the calendar scripted; items
// shown in the file manager recorded.
struct OccasionModel
{
    // `personal` in the place of the scripted calendar when given.
    explicit OccasionModel(bool testProfile = true, const QVariantMap &arguments = {},
                           std::shared_ptr<PersonalCalendar> personal = nullptr)
    {
        auto services = AppModel::Services::test(home.filePath(QStringLiteral("profile")));
        services.profile.isTest = testProfile;
        services.arguments = LaunchArguments(arguments);
        services.watchesAtStart = false;
        services.calendar = personal ? std::move(personal) : calendar;
        services.showItem = [shown = shown](const QUrl &file) { shown->append(file); };
        model = std::make_unique<AppModel>(std::move(services));
    }
    ~OccasionModel()
    {
        if (model)
            await(model->profile().history->flush());
    }

    void change(const std::function<void(PellamSettings &)> &edit) const
    {
        PellamSettings settings = model->preferences().settings();
        edit(settings);
        model->preferences().setSettings(settings);
    }
    FileUrl folder(const QString &name) const
    {
        QDir().mkpath(home.filePath(name));
        return FileUrl::fromPath(home.filePath(name));
    }

    TempFolder home;
    std::shared_ptr<ScriptedCalendar> calendar = std::make_shared<ScriptedCalendar>();
    std::shared_ptr<QList<QUrl>> shown = std::make_shared<QList<QUrl>>();
    std::unique_ptr<AppModel> model;
};

} // namespace pellam::test
