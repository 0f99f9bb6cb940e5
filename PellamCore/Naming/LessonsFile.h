// The stored form of the lessons, "lessons.json" in the support folder, and its reading and writing.
#pragma once

#include "Foundation/FileUrl.h"
#include "Naming/Lessons.h"

#include <QByteArray>

// One compact JSON object with the keys "renamed", "taught" and "placed", each an array of entries, all three
// always written:
//
//   {"renamed":[{"category":"invoice","suggested":"Acme invoice 2024-05","chosen":"Acme power bill"}],
//    "taught":[{"word":"acme","category":"receipt","times":2}],
//    "placed":[{"word":"acme","category":"receipt","folder":"Receipts/Acme"}]}
//
// "times" is written only when present. When reading, a missing key gives an empty list, and an entry that can't be
// read (a missing key, a value of the wrong type, an unknown category) is skipped with one line in logNaming while
// the other entries are kept, so one bad entry never costs the user the rest at the next write.
//
// Stateless; any thread may call. Nothing throws.
namespace pellam::LessonsFile {

// "lessons.json" in the given support folder.
FileUrl location(const FileUrl &supportFolder);

QByteArray encode(const Lessons &lessons);
// The lessons in the text; empty lessons (and one line in logNaming) when it is no JSON object.
Lessons decode(const QByteArray &text);

// The lessons stored in the file; empty when it is missing or can't be read.
Lessons load(const FileUrl &file);
// Replaces the file atomically with the lessons; false, with one line in logNaming, when that fails (the file then
// stays as it was).
bool save(const Lessons &lessons, const FileUrl &file);

} // namespace pellam::LessonsFile
