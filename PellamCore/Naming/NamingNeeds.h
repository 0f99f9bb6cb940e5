// What the rule-based description asks of the pictures subsystem's picture words and picture titles, which are not in
// the core library yet. One place binds them.
#pragma once

#include "Records/FileContent.h"
#include "Records/Theme.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace pellam {

// A plain value of callables, copied freely; each member is called from the caller's thread and must be a pure
// function safe to call from several threads at once. A member left empty counts as a service that finds nothing:
// no subject, no picture title, no kind. The naming pipeline fills every member with the real service
// (PictureWords.subject, PictureTitle.forRules/kind/which/tells/theme/ownLineKinds) once those exist.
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
};

} // namespace pellam
