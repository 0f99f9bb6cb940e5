// A model over a test profile with a scripted engine and a clock the test steps, for the tests of folder pages and
// their closer looks.
#pragma once

#include "Model/AppModel.h"
#include "Model/CloserLooks.h"
#include "Model/FolderPages.h"

#include "FakeClock.h"
#include "NoSearch.h"
#include "ScriptedEngine.h"

#include "Platform/ArgumentDomain.h"

#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace pellam::test {

// `count` made-up files of `folder`, named f0.txt onwards.
inline QList<FileUrl> files(int count, const QString &folder = u"/w"_s)
{
    QList<FileUrl> made;
    for (int n = 0; n < count; ++n)
        made.append(FileUrl::fromPath(folder + u"/f%1.txt"_s.arg(n)));
    return made;
}

struct Page
{
    explicit Page(const QStringList &arguments = {}, bool easyGoing = false)
    {
        if (easyGoing) {
            home.write(u"sys/power/BAT0/type"_s, "Battery\n");
            home.write(u"sys/power/BAT0/status"_s, "Discharging\n");
        }
        auto services = AppModel::Services::test(home.path());
        services.arguments = LaunchArguments(ArgumentDomain::parse(arguments));
        services.pause = clock.pause();
        services.engine = ScriptedEngine::maker(&script);
        services.processors = [] { return 8; };
        // Readings that ran out are tried again at once, as soon as nothing else reads.
        services.readingRetries = {.backOff = std::chrono::milliseconds(1), .quietCheck = std::chrono::milliseconds(1)};
        // The pages' tests keep no index: a refresh still reading when a test ends would outlive its model.
        services.search = std::make_shared<NoSearch>();
        model = std::make_unique<AppModel>(std::move(services));
    }
    FileUrl folder(const QString &name) const { return FileUrl::fromPath(home.filePath(name)); }
    Proposal proposal(const FileUrl &file, bool sharpens = true) const
    {
        script.wantsLook.insert(file);
        Proposal made = script.madeUp(file, file.parent());
        made.sharpens = sharpens;
        return made;
    }
    // Puts these proposals on the folder's page.
    void show(const FileUrl &folder, const QList<Proposal> &proposals)
    {
        auto states = model->folderPages().states();
        states[folder].proposals = proposals;
        model->folderPages().setStates(states);
    }
    // Held answers are let go and the looks they held end, so that no task outlives the test.
    ~Page()
    {
        script.release();
        waitUntil([this] { return model->closerLooks().lookingNow() == 0; });
    }
    // Runs the event loop until `done` holds.
    static void waitUntil(const std::function<bool()> &done) { ASSERT_TRUE(QTest::qWaitFor(done, patience())); }

    TempFolder home;
    FakeClock clock;
    mutable Script script;
    std::unique_ptr<AppModel> model;
};

} // namespace pellam::test
