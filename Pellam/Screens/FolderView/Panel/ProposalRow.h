// What one planned file of an open card says, and which typed names it hands on. ProposalRow.qml draws it.
#pragma once

#include "Records/Proposal.h"

#include <QString>
#include <QVariantList>

// Pure; any thread (the texts are looked up through the interface-text cache).
namespace pellam::ProposalRow {

// The file keeps its present name.
bool keepsName(const Proposal &proposal);
// "was " and the present name, or "name kept".
QString secondLine(const Proposal &proposal);

// What the name field's text comes to on Return.
struct NameEdit
{
    enum class Outcome {
        rename,    // hand `name` to the model; the field closes
        unchanged, // nothing typed or the proposed name again; the field closes
        refused,   // not one file name; nothing is renamed and the field stays open
    };
    Outcome outcome = Outcome::unchanged;
    QString name;

    friend bool operator==(const NameEdit &, const NameEdit &) = default;
};
// The draft trimmed of white space and line breaks at both ends. A name that could reach another folder ("/" or NUL
// in it, "." or "..", more than 255 bytes in UTF-8) is refused, so a typed name never moves the file.
NameEdit commit(const QString &draft, const QString &proposedName);
bool isOneComponent(const QString &name);

// The kinds offered by the kinds menu and "This Is…": {kind (raw value), label}.
QVariantList kinds();

QString renameHelp();
QString kindsHelp();
QString kindsAccessibleName();
QString revealHelp();
QString leaveOutHelp();
QString ruleHelp();
QString namePrompt();
QString renameMenuTitle();
QString kindsMenuTitle();

} // namespace pellam::ProposalRow
