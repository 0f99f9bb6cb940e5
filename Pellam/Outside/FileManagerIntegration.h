// The file managers' four commands for Quillory: Dolphin service menus and, where GNOME Files has no module of
// Quillory's, Nautilus scripts, each running `quillory --service ACTION -- FILES`.
#pragma once

#include "Model/FileManagerReach.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

namespace pellam {

// The real reach, made by the shell for a normal run and shared through the model's services; main thread only.
// Writes nothing but the user's own action files under `Places::dataHome`, never as root and never at start.
class FileManagerIntegration final : public FileManagerReach
{
public:
    // The file manager the desktop shows folders with.
    enum class Desktop { nautilus, dolphin, other };

    // Where everything lies; a plain value, so tests work in folders of their own.
    struct Places
    {
        // $XDG_DATA_HOME: the action files go to "kio/servicemenus" and "nautilus/scripts" in it.
        QString dataHome;
        // GNOME Files' module of Quillory, as installed; empty when none was built.
        QString module;
        // The `quillory` command the action files run.
        QString program;
        Desktop fileManager = Desktop::other;

        // This user's data home, the installed module, the command beside this program and the desktop's choice of
        // folder application (else its name).
        static Places standard();
    };

    // One file turnOn() writes: its path under the data home and its whole text.
    struct ActionFile
    {
        QString path;
        QByteArray content;
    };

    // `show` opens a folder in the file manager (FileManager::showFolder by default).
    explicit FileManagerIntegration(Places places, std::function<void(const QUrl &)> show = nullptr);

    // Dolphin's menus current, or for GNOME Files its module or current scripts; for another file manager either.
    [[nodiscard]] bool enabled() const override;
    // Writes the current files, each replaced atomically and executable, then removes the older files of ours: the
    // scripts when the module is installed, and the two-command ones of earlier versions. Nothing is replaced unless
    // every new file could be made; a file of the same name that Quillory didn't write is left alone.
    bool turnOn() override;
    // Opens the folder of what offers the commands in the desktop's file manager: the module's, the scripts' or the
    // service menus'.
    void manage() override;

    // What turnOn() writes under these places: the two service menus, and the four scripts unless the module is
    // installed.
    [[nodiscard]] QList<ActionFile> actionFiles() const;

    // The `quillory` command: beside this program in a build folder, in bin once installed (this program being in
    // libexec/quillory); this program when neither is there.
    [[nodiscard]] static QString command();

private:
    [[nodiscard]] bool moduleInstalled() const;
    [[nodiscard]] bool current(bool scripts) const;

    Places m_places;
    std::function<void(const QUrl &)> m_show;
};

} // namespace pellam
