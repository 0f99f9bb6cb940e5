// The engine settings as one value QML can read and write field by field: a write to one field hands the whole
// record back to its owner's setter, so each control's change is one write of the settings.
#pragma once

#include "Records/PellamSettings.h"

#include <QMetaType>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace pellam {

// A plain copy of the settings; safe from any thread. The case fields read and write as their case names, and a name
// that is no case leaves the field as it was. The rule list is not a field here: the window's model lists the rules
// and changes them through its own calls.
struct SettingsRecord : PellamSettings
{
    Q_GADGET
    QML_VALUE_TYPE(settingsRecord)
    Q_PROPERTY(bool renameFiles MEMBER renameFiles)
    Q_PROPERTY(bool tagsFiles MEMBER tagsFiles)
    Q_PROPERTY(bool notesForSpotlight MEMBER notesForSpotlight)
    // Default folder name → the user's name for it.
    Q_PROPERTY(QVariantMap folderNames READ folderNameMap WRITE setFolderNameMap)
    // Sorted by name.
    Q_PROPERTY(QStringList unsortedFolders READ unsortedFolderList WRITE setUnsortedFolderList)
    Q_PROPERTY(int ruleCount READ ruleCount)
    Q_PROPERTY(bool gathersEvents MEMBER gathersEvents)
    Q_PROPERTY(bool coversEvents MEMBER coversEvents)
    Q_PROPERTY(bool namesFromCalendar MEMBER namesFromCalendar)
    Q_PROPERTY(QString dateStyle READ dateStyleName WRITE setDateStyleName)
    Q_PROPERTY(QString datePosition READ datePositionName WRITE setDatePositionName)
    Q_PROPERTY(QString separator READ separatorName WRITE setSeparatorName)
    Q_PROPERTY(bool includeAmount MEMBER includeAmount)
    Q_PROPERTY(bool sortIntoFolders MEMBER sortIntoFolders)
    Q_PROPERTY(bool onlyUnclearNames MEMBER onlyUnclearNames)
    Q_PROPERTY(bool useAppleIntelligence MEMBER useAppleIntelligence)
    Q_PROPERTY(bool automatic MEMBER automatic)
    Q_PROPERTY(QString timing READ timingName WRITE setTimingName)
    Q_PROPERTY(bool sortByTheme MEMBER sortByTheme)
    Q_PROPERTY(bool gatherDuplicates MEMBER gatherDuplicates)

public:
    SettingsRecord() = default;
    explicit SettingsRecord(const PellamSettings &settings) : PellamSettings(settings) {}

    QVariantMap folderNameMap() const;
    void setFolderNameMap(const QVariantMap &names);
    QStringList unsortedFolderList() const;
    void setUnsortedFolderList(const QStringList &names);
    int ruleCount() const { return int(rules.size()); }
    QString dateStyleName() const { return dateStyle.rawValue(); }
    void setDateStyleName(const QString &name);
    QString datePositionName() const { return datePosition.rawValue(); }
    void setDatePositionName(const QString &name);
    QString separatorName() const { return separator.rawValue(); }
    void setSeparatorName(const QString &name);
    QString timingName() const { return timing.rawValue(); }
    void setTimingName(const QString &name);
};

} // namespace pellam

Q_DECLARE_METATYPE(pellam::SettingsRecord)
