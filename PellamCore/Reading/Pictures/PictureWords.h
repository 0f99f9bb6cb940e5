// The words that describe a picture: broad and vague classification labels told from specific ones.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// Pure functions without state: any thread may call them; none fails. The word sets are lower case, made on first
// use (safe under concurrent first use) and never changed afterwards; labels are compared with them exactly, after
// lower-casing.
namespace pellam::PictureWords {

// Labels too broad to name what a picture shows ("animal", "outdoor", "document").
const QSet<QString> &broad();
// Labels that say nothing of the picture's subject ("structure", "water", "media").
const QSet<QString> &vague();

// The labels that are not broad, lower-cased, in order; when every label is broad, the last one that is not vague;
// empty when every label is vague or there are none.
[[nodiscard]] QStringList specific(const QStringList &labels);

// The one label that names what the picture shows: the first specific label that holds another as part of it
// ("golden retriever" over "retriever"), else the first specific label; none when no label is specific.
[[nodiscard]] std::optional<QString> subject(const QStringList &labels);

// The lower-cased labels, in order and with repeats, that are neither broad nor vague.
[[nodiscard]] QStringList hints(const QStringList &labels);

// Whether a text lists several things: it holds at least two commas.
[[nodiscard]] bool isList(const QString &text);

} // namespace pellam::PictureWords
