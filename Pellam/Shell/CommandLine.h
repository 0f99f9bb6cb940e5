// What the `quillory` command line asks for: links and paths to open, a file-manager action, or one of the verbs that
// sort or search without the window.
#pragma once

#include "Foundation/FileUrl.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace pellam {

// A plain value, read once by main(). Pure; any thread.
//
//   quillory [--at-login] [-name value]… [--] [LINK|PATH]…
//   quillory --service sort|rename|rename-now|why -- PATH…
//   quillory --sort-folder DIR | --sort-downloads | --find TEXT
//   quillory --screenshot DIR
//   quillory --help | -h | --version
//
// "-name value" pairs are the launch arguments (ArgumentDomain); they are skipped here. Everything after "--" is a
// link or a path, never an option. A link is text starting "quillory:" or "<scheme>://" of another scheme than
// "file"; anything else is a path, made absolute against the current folder (a file:// URL is its path).
struct CommandLine
{
    // The file manager's four commands, named on the command line and the bus as the links' hosts.
    enum class Service { sort, rename, renameNow, why };
    enum class Verb { sortFolder, sortDownloads, find };

    bool atLogin = false;
    QStringList links;
    QList<FileUrl> paths;
    // A file-manager action on `paths` (never with links).
    std::optional<Service> service;
    // A verb runs alone: no links, no paths, no service.
    std::optional<Verb> verb;
    // The verb's folder or text.
    QString folder;
    QString text;
    // The folder to draw the application's pictures into, in a throw-away profile (no bus, no window shown).
    std::optional<QString> screenshots;
    // Asked for the usage or the version: printed to standard output, and nothing else happens.
    std::optional<QString> told;

    // Bad use gives the text to print (main exits with 2).
    using Parsed = std::variant<CommandLine, QString>;
    // `arguments` without the program's name; relative paths are taken from `currentFolder`.
    [[nodiscard]] static Parsed parse(const QStringList &arguments, const QString &currentFolder);

    // What --help prints, and what bad use is told after its problem.
    [[nodiscard]] static QString usage();
    // What --version prints: the program's name and version.
    [[nodiscard]] static QString version();

    // "sort", "rename", "rename-now" or "why"; and back, nothing for another name.
    [[nodiscard]] static QString serviceName(Service service);
    [[nodiscard]] static std::optional<Service> serviceNamed(const QString &name);

    // Whether `argument` is a link rather than a path.
    [[nodiscard]] static bool isLink(const QString &argument);

    friend bool operator==(const CommandLine &, const CommandLine &) = default;
};

} // namespace pellam
