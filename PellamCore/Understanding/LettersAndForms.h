// Tests that recognise letters, forms and plain documents (menus, manuals, notes) from their first lines, their name
// and their closing words, so that they stay out of the paper categories.
#pragma once

#include "Records/FileContent.h"
#include "Records/FileFacts.h"

#include <QString>
#include <QStringList>

#include <optional>

// Pure functions over plain text (Foundation/PlainText.h) and the word tables of CategorySigns.h: any thread may call
// them; none fails. "Lines" are the non-empty lines of a text; "plain lines" their plain forms, in order.
namespace pellam::Classifier {

// The plain form of the file's base name, a space and its document title.
QString nameAndTitle(const FileFacts &facts, const FileContent &content);
// The plain forms of the first four lines of the text, one after the other (each keeps its spaces at both ends).
QString topText(const QStringList &plainLines);

// Whether the paper is a letter: addressed in its first four lines ("to", "dear …", "the manager …") and closed with
// an English closing, or opened in one of its first ten lines with a letter opening of another language and closed
// in that language. The first opening found decides. `plainLines` are the text's first lines (up to 60), `text` the
// raw text, whose closings are searched lower-cased with their punctuation.
bool isLetter(const QStringList &plainLines, const QString &text);

// Whether one of the first ten plain lines calls the paper a form ("antrag auf", "formulaire").
bool callsItselfForm(const QStringList &plainLines);

// Whether the plain name-and-title text or the plain top text calls the paper by a plain-document word ("notes",
// "report", "dear").
bool callsItselfPlain(const QString &name, const QString &top);
// The same from the file itself, or the whole text has "unsubscribe" (a newsletter or a marketing mail).
bool callsItselfPlain(const FileFacts &facts, const FileContent &content);

// Whether a plain heading (a whole line among the first four: "menu", "user guide", "quotation"), a payslip heading
// anywhere in those lines, or a first-line opening ("trip itinerary", "you are invited") titles the paper. Never for a
// picture that shows no paper.
bool plainlyHeaded(const FileFacts &facts, const FileContent &content);
// The same over the text's plain lines, for a picture (`isPicture`) whose content says whether it shows a paper.
bool plainlyHeaded(const QStringList &plainLines, bool isPicture, std::optional<bool> paper);

// Whether the paper's subject is its own format (a report, plan, update, proposal, ideas, requirements) and it is no
// prose of another kind (notes, a newsletter, a letter).
bool formatSubject(const FileFacts &facts, const FileContent &content);

// The about word ("how to", "recipe", "application form") the first line uses to say what the paper is: the first
// in table order; nothing without a first line or an about word in it.
std::optional<QString> selfDescription(const FileContent &content);

} // namespace pellam::Classifier
