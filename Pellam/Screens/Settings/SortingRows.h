// The Sorting pane's rules: which rows are dimmed, the calendar and camera-card switches, and where imports go.
#pragma once

#include "Screens/Settings/PaneRules.h"

#include "Foundation/FileUrl.h"

#include <optional>

namespace pellam {

// Made by the Sorting pane (see PaneRules). The dimming follows `settingsChanged`; the camera-card switch and its line
// follow the two preferences. Without a view the switch reads as on and can't be changed. Nothing fails here.
class SortingRows : public PaneRules
{
    Q_OBJECT
    QML_ELEMENT
    // Themes, occasions and duplicates need files sorted into folders at all.
    Q_PROPERTY(bool foldersOn READ foldersOn NOTIFY settingsChanged)
    // Naming occasions and their covers need occasions gathered, whatever folders say.
    Q_PROPERTY(bool occasionsOn READ occasionsOn NOTIFY settingsChanged)
    // The timing matters only while new files are sorted by themselves.
    Q_PROPERTY(bool timingOn READ timingOn NOTIFY settingsChanged)
    Q_PROPERTY(bool offersCameraImport READ offersCameraImport WRITE setOffersCameraImport NOTIFY cameraChanged)
    Q_PROPERTY(QString importLine READ importLine NOTIFY cameraChanged)

public:
    explicit SortingRows(QObject *parent = nullptr);

    // The rules, pure.
    // Where camera cards are copied to, in the row's help line: the chosen import folder, else "Quillory Imports"
    // in Pictures (in the home folder when the desktop names no Pictures folder).
    static QString importLine(const std::optional<FileUrl> &importFolder, const std::optional<FileUrl> &pictures,
                              const QString &home);

    bool foldersOn() const;
    bool occasionsOn() const;
    bool timingOn() const;
    bool offersCameraImport() const;
    void setOffersCameraImport(bool on);
    QString importLine() const;

signals:
    void cameraChanged();

protected:
    void follow(const SettingsViewModel::Parts &parts) override;
};

} // namespace pellam
