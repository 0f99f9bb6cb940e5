// Whether a file's current base name says anything about the file, and the word tables of default names.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace pellam {

// Pure functions over fixed tables, built once on first use and kept for the life of the process; any thread.
class NameQuality
{
public:
    // True when the base name (the file name without its extension) says nothing useful about the file: camera and
    // screenshot names, Untitled, a tool's words, hexadecimal identifiers, random letters, "document (2)". A form's
    // code ("P60 2025-26") makes a name clear.
    [[nodiscard]] static bool isUnclear(const QString &baseName);

    // True when one piece of a name (a run of letters and digits) reads as generated rather than written by a person.
    [[nodiscard]] static bool looksRandom(const QString &piece);

    // Words that describe no particular file: document kinds, camera and app name parts, mail and calendar words, in
    // several languages. Lower case.
    static const QSet<QString> &genericWords();
    // Words of default names besides the generic ones (months, "saved", "photos"…).
    static const QSet<QString> &defaultNameWords();
    // genericWords() ∪ defaultNameWords().
    static const QSet<QString> &unclearWords();
    // The kind words of payslips, letters and boarding passes in the languages of the papers ("nómina",
    // "schreiben", "courrier"): unclear in a name like the generic words, kept apart from them.
    static const QSet<QString> &paperKindWords();
    // Words that editing and download tools add to a name: operations done to the file and online tools' names.
    static const QSet<QString> &toolWords();
    // The beginnings of the names cameras, screenshot tools, messengers, office and design programs and browsers
    // make, lower case, in the order they are tried.
    static const QStringList &defaultNamePrefixes();
};

} // namespace pellam
