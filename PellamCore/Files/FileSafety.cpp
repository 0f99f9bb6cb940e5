// Project, code and placeholder guards: names only, read straight from the directory stream.
#include "Files/FileSafety.h"

using namespace Qt::Literals::StringLiterals;

namespace pellam::FileSafety {
namespace {

// The lookup goes by the name alone, so a regular file called "Demo.PLAYGROUND" counts as well as
// a folder. A bare ".swiftpm" doesn't: its only dot leads the name, which leaves no extension.
bool isProjectBundle(const QString &name)
{
    return projectExtensions().contains(lowercasedExtension(name));
}

} // namespace

// The version control folders are also in projectMarkers(), but names such as "Pods" and ".build"
// are only here, so isCode() has to ask both tables.
const QSet<QString> &sureMarkers()
{
    static const QSet<QString> names{u".git"_s, u".hg"_s,         u".svn"_s,  u"node_modules"_s,
                                     u"Pods"_s, u"DerivedData"_s, u".build"_s};
    return names;
}

const QSet<QString> &projectMarkers()
{
    static const QSet<QString> names{u".git"_s,
                                     u".hg"_s,
                                     u".svn"_s,
                                     u"package.json"_s,
                                     u"Package.swift"_s,
                                     u"Cargo.toml"_s,
                                     u"go.mod"_s,
                                     u"pyproject.toml"_s,
                                     u"setup.py"_s,
                                     u"requirements.txt"_s,
                                     u"Pipfile"_s,
                                     u"Gemfile"_s,
                                     u"pom.xml"_s,
                                     u"build.gradle"_s,
                                     u"build.gradle.kts"_s,
                                     u"settings.gradle"_s,
                                     u"Podfile"_s,
                                     u"Cartfile"_s,
                                     u"CMakeLists.txt"_s,
                                     u"composer.json"_s,
                                     u"pubspec.yaml"_s,
                                     u"mix.exs"_s,
                                     u"deno.json"_s,
                                     u"tsconfig.json"_s,
                                     u"project.godot"_s,
                                     u"Makefile"_s};
    return names;
}

// Only names are compared: a plain file called "test" counts as a source folder too.
const QSet<QString> &sourceFolders()
{
    static const QSet<QString> names{u"src"_s, u"Sources"_s, u"lib"_s,   u"app"_s,
                                     u"cmd"_s, u"pkg"_s,     u"Tests"_s, u"test"_s};
    return names;
}

// Entries must be lower case and without the dot, or the lowered extension would never match them.
const QSet<QString> &projectExtensions()
{
    static const QSet<QString> names{u"xcodeproj"_s, u"xcworkspace"_s, u"playground"_s, u"swiftpm"_s};
    return names;
}

// Matched against the item's own name, not its entries, so an empty "venv" is still code.
const QSet<QString> &toolFolders()
{
    static const QSet<QString> names{u"node_modules"_s, u"Pods"_s,          u"Carthage"_s,
                                     u"DerivedData"_s,  u"__pycache__"_s,   u"venv"_s,
                                     u".venv"_s,        u"site-packages"_s, u"bower_components"_s};
    return names;
}

bool isProject(const FileUrl &folder, const FileSystem &system)
{
    bool project = false;
    // Both flags outlive a single entry because the two names may come in either order: "src" and
    // later "Makefile" make a project just as the reverse does.
    bool sawMarker = false;
    bool sawSources = false;
    system.readFolder(folder, [&](const QString &name) {
        sawMarker = sawMarker || projectMarkers().contains(name);
        sawSources = sawSources || sourceFolders().contains(name);
        // Assigned anew for each entry, so reading has to end at the first true; a later bundle or
        // sure marker isn't needed, but a plain name could turn the answer back to false.
        project = sureMarkers().contains(name) || isProjectBundle(name) || (sawMarker && sawSources);
        return !project;
    });
    return project;
}

bool isCode(const FileUrl &item, const FileSystem &system)
{
    // The name settles these without opening the folder, so they count even when it can't be read.
    if (toolFolders().contains(item.fileName()) || isProjectBundle(item.fileName()))
        return true;
    bool code = false;
    system.readFolder(item, [&code](const QString &name) {
        // One marker is enough here: a folder holding just "Makefile" is code, though isProject()
        // says no.
        code = projectMarkers().contains(name) || sureMarkers().contains(name) || isProjectBundle(name);
        return !code;
    });
    return code;
}

bool leavesAlone(const FileUrl &item, const FileSystem &system)
{
    return isCode(item, system);
}

bool isPlaceholder(const FileUrl &)
{
    return false;
}

QString lowercasedExtension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    // No dot gives -1 and a leading dot 0, so "README" and ".bashrc" both come out empty;
    // "a.tar.GZ" gives "gz", and "name." gives an empty text.
    return dot <= 0 ? QString() : name.mid(dot + 1).toLower();
}

} // namespace pellam::FileSafety
