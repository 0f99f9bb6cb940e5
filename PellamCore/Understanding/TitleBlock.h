// A short title of a slide deck, sheet or paper completed from the title block its text opens with: the name on the
// first line, what it is on the second ("Investor pitch deck"), sometimes a period or an organisation.
#pragma once

#include "Foundation/Regex.h"
#include "Records/FileCategory.h"
#include "Records/FileContent.h"
#include "Records/FileFacts.h"

#include <QSet>
#include <QString>
#include <QStringList>

// Pure functions without state: any thread may call them at any time; none fails. Every unmet condition leaves the
// title as it was. The word sets and the period pattern are made on first use (safe under concurrent first use) and
// never changed afterwards. Characters, lines and case are those of Letterhead.h.
namespace pellam::TitleBlock {

// Lower-case extensions of slide decks and sheets.
const QSet<QString> &formats();
// Lower-case extensions of papers.
const QSet<QString> &papers();
// Words that say what a deck, sheet or paper is ("pitch", "roadmap", "budget").
const QSet<QString> &kinds();
// Kinds that only papers have ("manual", "menu").
const QSet<QString> &paperKinds();
// Last words of an organisation's name ("school", "bank").
const QSet<QString> &organisations();
// A month with a year, a fiscal year, a quarter with a year or a year range, not right after a digit. Searched
// ignoring case.
const Regex &periodPattern();

// The title completed from the first lines of the text of a slide deck or sheet, or of a paper filed as study
// material or a document; the title itself for any other file, or when nothing in the block adds to it.
QString completed(const QString &title, const FileFacts &facts, const FileContent &content, FileCategory category);

// A block line made fit to follow another in a title: before any " · ", without an author after "by", anything after
// a comma, an opening "our" and a closing year; lower-cased when in capitals, its first letter lower-cased when the
// rest of its first word is.
QString subtitle(const QString &line);

// The words of the plain form of a text (Foundation/PlainText.h).
QStringList words(const QString &text);

} // namespace pellam::TitleBlock
