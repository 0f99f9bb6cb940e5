/*
 * Converts the engine settings between their stored types and the strings, lists and maps that QML
 * can handle. Getters build a fresh copy, and setters change only this record, not the stored
 * settings. List and map setters replace the whole field, while case setters ignore an unknown
 * name.
 */
#include "Screens/Settings/SettingsRecord.h"

#include <algorithm>

namespace pellam {

namespace {

template <typename Case> void setCase(Case &field, const QString &name)
{
    if (const auto found = Case::fromRawValue(name))
        field = *found;
}

} // namespace

QVariantMap SettingsRecord::folderNameMap() const
{
    QVariantMap names;
    for (auto entry = folderNames.cbegin(); entry != folderNames.cend(); ++entry)
        names.insert(entry.key(), entry.value());
    return names;
}

void SettingsRecord::setFolderNameMap(const QVariantMap &names)
{
    // Cleared first, so a folder missing from `names` loses its custom name instead of keeping the
    // old one.
    folderNames.clear();
    for (auto entry = names.cbegin(); entry != names.cend(); ++entry)
        folderNames.insert(entry.key(), entry.value().toString());
}

QStringList SettingsRecord::unsortedFolderList() const
{
    QStringList names(unsortedFolders.cbegin(), unsortedFolders.cend());
    // A QSet has no dependable order, so without the sort the same set could read as a different
    // list each time.
    std::sort(names.begin(), names.end());
    return names;
}

void SettingsRecord::setUnsortedFolderList(const QStringList &names)
{
    unsortedFolders = QSet<QString>(names.cbegin(), names.cend());
}

void SettingsRecord::setDateStyleName(const QString &name)
{
    setCase(dateStyle, name);
}

void SettingsRecord::setDatePositionName(const QString &name)
{
    setCase(datePosition, name);
}

void SettingsRecord::setSeparatorName(const QString &name)
{
    setCase(separator, name);
}

void SettingsRecord::setTimingName(const QString &name)
{
    setCase(timing, name);
}

} // namespace pellam
