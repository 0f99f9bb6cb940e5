// The word tables by which a sentence in plain words becomes a rule: kinds, extensions and words that say nothing.
#pragma once

#include "Records/FileCategory.h"

#include <QHash>
#include <QSet>
#include <QString>

// The tables sit here, below the language model, because both the rule reader (Naming/RuleReader.h) and the model's
// reading of a sentence (LanguageModel) look words up in them. Built once on first use, thread-safely, and never
// changed; any thread may read them. Keys are lower case.
namespace pellam::RuleReader {

// A kind word ("receipts", "slides") to the kinds it stands for.
const QHash<QString, QSet<FileCategory>> &kindWords();
// An extension word ("pdfs", "jpg") to its extension, without a dot.
const QHash<QString, QString> &extensionWords();
// Words that say nothing about which files a rule is about.
const QSet<QString> &ignored();

} // namespace pellam::RuleReader
