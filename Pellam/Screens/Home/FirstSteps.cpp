// The first-run card's rules.
#include "Screens/Home/FirstSteps.h"

#include "Look/CountWording.h"
#include "Look/Localized.h"

namespace pellam::FirstSteps {

using namespace Qt::Literals::StringLiterals;

// The order of `folders` decides between several with proposals. A folder missing from `states` is
// read as a default FolderState, so it needs no entry.
std::optional<FileUrl> target(const QList<FileUrl> &folders, const QHash<FileUrl, FolderState> &states)
{
    for (const FileUrl &folder : folders)
        if (!states.value(folder).proposals.isEmpty())
            return folder;
    if (folders.isEmpty())
        return std::nullopt;
    return folders.first();
}

// The number waiting is looked at before the folder. 0 without a folder asks for one, 0 with a
// folder offers no first button, and 3 with a folder gives "3 files are ready to sort" and Look
// Them Over. With 3 but no folder the title stays and the button adds a folder.
Card card(int pending, bool hasTarget)
{
    if (pending == 0 && !hasTarget)
        return {localized(u"Add a folder to begin"_s),
                localized(u"Choose a folder like Downloads or Desktop. Nothing moves until you say."_s),
                Button::addFolder};
    if (pending == 0)
        return {localized(u"Your folders are in order"_s),
                localized(u"New files that land in your folders will show up here, ready to sort."_s), Button::none};
    const QString title = CountWording::counted(pending, u"%lld files are ready to sort"_s);
    return {title,
            localized(u"Each has a new name and a folder waiting. Look them over, then sort them in one go. Undo puts "
                      "everything back."_s),
            hasTarget ? Button::lookThemOver : Button::addFolder};
}

QString buttonTitle(Button button)
{
    switch (button) {
    case Button::addFolder:
        return localized(u"Add a Folder\u2026"_s);
    case Button::lookThemOver:
        return localized(u"Look Them Over"_s);
    case Button::none:
        break;
    }
    return {};
}

} // namespace pellam::FirstSteps
