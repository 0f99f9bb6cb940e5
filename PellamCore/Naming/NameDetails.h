// Completes a chosen title with the one detail that tells a file apart from others of its kind: a ticket's route, a
// CV's or an identity paper's person, a contract's parties, a payment's payee, a letter's addressee, and the kind word
// of articles, recipes, newsletters, prescriptions, invitations, diaries, logs and poems.
#pragma once

#include "Records/FileCategory.h"
#include "Records/FileContent.h"
#include "Records/FileFacts.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// Pure functions of their arguments: any thread may call them at once. Nothing fails: a pattern that cannot be
// compiled counts as no match, a missing field counts as empty, and the title then comes back unchanged. Every scan
// is bounded (15 lines for routes, 3000 characters for a document's head, 800 for contracts, 8 lines for addressees,
// 20 for logs, 40 for poems). Word tests compare plain forms (Classifier::plain) by whole words (Classifier::has).
namespace pellam::NameDetails {

// A name and the kind word it says, such as ("Diary entry", "diary").
struct PlainKind
{
    QString name;
    QString kind;

    friend bool operator==(const PlainKind &, const PlainKind &) = default;
};

// Lower-case words that begin route-shaped phrases without being places ("welcome", "return", "from").
const QSet<QString> &notPlaces();

// The title completed with its distinguishing detail by the first step that applies to the category, or unchanged.
// `vagueWords` are the lower-case words that say nothing about what a file is (the naming engine's vague name words);
// a CV's title made only of them gives way to "<person> CV".
QString completed(const QString &title, const FileFacts &facts, const FileContent &content, FileCategory category,
                  const QSet<QString> &vagueWords);

// What a note plainly is when its text shows it: a diary entry, a log (logName) or a poem; nothing otherwise.
std::optional<PlainKind> plainKind(const FileContent &content);

// "<component> log" or "System log" when three or more of the first 20 lines are dated log lines with a level word.
std::optional<QString> logName(const QStringList &lines);

// The organisation a letter is addressed to, from a "To the Branch Manager, …" block among its first 8 lines.
std::optional<QString> addressee(const FileContent &content);

// An all-capitals text of five letters or more in sentence case, keeping words of up to three letters that are not
// small joining words in capitals: ‘INVOICE FOR THE GST OF MAY’ gives ‘Invoice for the GST of MAY’.
QString sentenceCase(const QString &text);

// The first character lower-cased when the text reads as a sentence that can follow a name: ‘Request for refund’
// gives ‘request for refund’; ‘Leave Application’ and ‘IBM report’ stay.
QString lowerFirst(const QString &text);

} // namespace pellam::NameDetails
