// One standing instruction of the user: which files it is about and what happens to them.
#pragma once

#include "Foundation/EnumCases.h"
#include "Foundation/FileUrl.h"
#include "Foundation/JsonCoding.h"
#include "Records/FileCategory.h"

#include <QSet>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace pellam {

struct Proposal;

// A plain value kept in PellamSettings::rules, in the order the rules are tried. Pure; safe from any thread.
struct Rule
{
    struct ActionCases
    {
        // The stored form is the case name.
        enum Value : quint8 { move, leaveAlone, keepName };
    };

    class Action : public EnumCases<Action, ActionCases, 3>
    {
    public:
        using EnumCases::EnumCases;
        static const char *rawName(Value value);
    };

    // A new rule: a fresh random id, switched on.
    Rule(QString text, QSet<FileCategory> kinds, QStringList words, QStringList extensions, QStringList places,
         Action action, QString folder);

    QUuid id;
    QString text; // the sentence the rule was read from, as shown to the user
    bool isOn = true;
    QSet<FileCategory> kinds; // empty: any kind
    QStringList words;        // one must occur in the file's name or description; empty: none needed
    QStringList extensions;   // lower case, no dot; empty: any extension
    QStringList places;       // names of folders the file must be in; empty: any folder
    Action action;
    QString folder; // for `move`: a relative path with "/" between components; otherwise empty

    // Whether the rule applies to one file; `folderName` is the name of the watched folder the file is in.
    bool fits(const QString &name, const QString &about, FileCategory category, const QString &fileExtension,
              const QString &folderName) const;
    // The proposal changed by the rule, with `rule` set to the rule's text; `folder` is the watched folder.
    Proposal apply(Proposal proposal, const FileUrl &folder) const;
    // The two phrases the settings show: which files, and what happens to them.
    QString when() const;
    QString then() const;

    friend bool operator==(const Rule &, const Rule &) = default;
};

size_t qHash(const Rule &rule, size_t seed = 0) noexcept;

namespace json {
// All nine keys are required; an unknown kind or action fails. Throws DecodingError.
template <> struct Coder<Rule>
{
    static Rule decode(const QJsonValue &value);
    static QJsonValue encode(const Rule &rule);
};
} // namespace json

} // namespace pellam
