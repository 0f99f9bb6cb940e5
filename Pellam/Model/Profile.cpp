// Where the application model keeps its data.
#include "Model/Profile.h"

#include "History/HistoryStore.h"
#include "Moving/MoveJournal.h"
#include "Platform/UserDefaults.h"

#include <QDir>
#include <QStandardPaths>

namespace pellam {

namespace {

// Assembles the stores one run of the application works with, and brings preferences from a former
// file into the current ones. standard() and test() only choose a preferences file and a support
// folder; in() places the journal, history and index in that folder, so the two kinds of profile
// differ in location and not in layout. carrySettingsOver() stands apart and works on the
// preferences it is handed.
const auto carriedOverFrom = QStringLiteral("carriedOverFrom");

FileUrl standardSupportFolder()
{
    return FileUrl::fromPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                             QStringLiteral("/Pellam"));
}

} // namespace

FileUrl Profile::supportFolder() const
{
    // Derived from the index path, so the index must stay directly inside the support folder.
    return FileUrl::fromPath(QFileInfo(searchIndex.path()).path());
}

Profile Profile::standard()
{
    const auto testFolder = qEnvironmentVariable("QUILLORY_TEST_PROFILE");
    if (!testFolder.isEmpty())
        return test(testFolder);
    return in(UserDefaults::fileOf(QStringLiteral("Quillory")), standardSupportFolder(), false);
}

Profile Profile::test(const QString &folder)
{
    // Made absolute, so a relative folder keeps its meaning if the working directory changes
    // later.
    const auto support = FileUrl::fromPath(QDir(folder).absolutePath());
    return in(support.appending(QStringLiteral("Quillory.conf")).path(), support, true);
}

Profile Profile::in(const QString &preferencesFile, const FileUrl &supportFolder, bool isTest)
{
    Profile profile;
    // Made before the history, which is handed this same journal.
    profile.m_journal =
        std::make_shared<MoveJournal>(supportFolder.appending(QString::fromLatin1(MoveJournal::fileName)));
    profile.defaults = std::make_shared<UserDefaults>(preferencesFile);
    profile.history = std::make_shared<HistoryStore>(HistoryStore::fileIn(supportFolder), profile.m_journal);
    profile.searchIndex = supportFolder.appending(QStringLiteral("search-index.sqlite"));
    profile.isTest = isTest;
    return profile;
}

void carrySettingsOver(UserDefaults &current, const QString &currentId, const QString &formerFile)
{
    if (currentId.isEmpty() || currentId == QLatin1StringView(formerApplicationId))
        return;
    if (current.object(carriedOverFrom).isValid())
        return;
    if (QFileInfo::exists(formerFile)) {
        const UserDefaults former(formerFile);
        const auto have = current.domain();
        const auto old = former.domain();
        for (auto it = old.cbegin(); it != old.cend(); ++it) {
            // A value already set under the current id wins over the old one.
            if (!have.contains(it.key()))
                current.set(it.key(), it.value());
        }
    }
    // Written last: a copy cut short before this runs again, and keys already copied are then
    // skipped.
    current.set(carriedOverFrom, QString::fromLatin1(formerApplicationId));
}

} // namespace pellam
