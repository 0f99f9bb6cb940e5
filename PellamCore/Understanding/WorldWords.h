// The sign words of the nine paper categories in fourteen languages besides English, and the world word tables of
// numbered study work, forms and letters.
#pragma once

#include "Records/FileCategory.h"

#include <QHash>
#include <QStringList>

// Constant tables, made on first use (safe under concurrent first use) and never changed afterwards: any thread may
// read them. Lists run by language: German, French, Spanish, Italian, Portuguese, Dutch, Japanese, Chinese, Korean,
// Russian, Arabic, Turkish, Indonesian, Hindi.
namespace pellam::WorldWords {

// The sign words of one category, with the roles of Classifier::Signs. Stored as written in their language, with
// capitals, accents, apostrophes and hyphens; Classifier::signs() makes them plain.
struct Words
{
    QStringList settling;
    QStringList pointing;
    QStringList headings;

    friend bool operator==(const Words &, const Words &) = default;
};

// An entry for each of the nine paper categories.
const QHash<FileCategory, Words> &signs();

// Words of numbered study work ("kapitel", "lección"), in plain form.
const QStringList &numberedWork();
// Words by which a paper calls itself a form, as written; Classifier::formPhrases() makes them plain.
const QStringList &formWords();
// Openings of a letter, in plain form.
const QStringList &letterOpenings();
// Closings of a letter, lower-cased, searched as substrings of the lower-cased raw text.
const QStringList &letterClosings();

} // namespace pellam::WorldWords
