// What the rule-based description and the title choice ask of neighbouring services that are not in the core
// library yet: the picture words and picture titles of the pictures subsystem, the plain kind of the name
// completion and the generic file-name words of the name quality. One place binds them.
#pragma once

#include "Records/FileContent.h"
#include "Records/Theme.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

namespace pellam {

// A plain value of callables, copied freely; each member is called from the caller's thread and must be a pure
// function safe to call from several threads at once. A member left empty counts as a service that finds nothing:
// no subject, no picture title, no kind, no plain kind, no generic words. The naming pipeline fills every member with
// the real service (PictureWords.subject, PictureTitle.forRules/kind/which/tells/theme/ownLineKinds,
// NameDetails.plainKind, NameQuality.genericWords) once those exist.
struct NamingNeeds
{
    // PictureWords.subject: the subject among a picture's labels.
    std::function<std::optional<QString>(const QStringList &labels)> pictureSubject;
    // PictureTitle.forRules: the rules' title of a picture from what its read text shows.
    std::function<std::optional<QString>(const std::optional<QString> &heading, const FileContent &content,
                                         bool screenshot, bool screenLike)>
        pictureTitle;
    // PictureTitle.kind: the kind of picture its read text shows.
    std::function<std::optional<QString>(const FileContent &content, bool screenshot, bool screenLike)> pictureKind;
    // PictureTitle.which: which one of a kind the picture shows.
    std::function<std::optional<QString>(const QString &kind, const FileContent &content)> pictureWhich;
    // PictureTitle.tells: whether the text has a word the kind lacks.
    std::function<bool(const QString &text, const QString &kind)> pictureTells;
    // PictureTitle.theme: the theme a picture kind belongs to.
    std::function<std::optional<Theme>(const QString &kind)> pictureTheme;
    // PictureTitle.ownLineKinds: the picture kinds whose kind line is the whole title.
    QSet<QString> ownLineKinds;
    // NameDetails.plainKind: the name and kind word of a plain document ("menu", "recipe").
    std::function<std::optional<std::pair<QString, QString>>(const FileContent &content)> plainKind;
    // NameQuality.genericWords: lower-case words common in file names that name nothing specific.
    QSet<QString> genericWords;
};

} // namespace pellam
