// The link format by which the file-manager actions and the widgets hand work to the application.
#pragma once

#include "Foundation/EnumCases.h"
#include "Foundation/FileUrl.h"

#include <QLatin1StringView>
#include <QList>
#include <QString>

#include <optional>

namespace pellam {

// A link reads "quillory://<action>?path=<file>&path=<file>…": the action as host, one "path" item per file in order,
// each an absolute path percent-encoded as UTF-8 (everything but letters, digits, "-._~" and "/" is escaped, so "+",
// "&", "=", "#" and "%" in a name survive). Links travel as text (command line, D-Bus): the scheme and host compare
// exactly as written, which a parsed URL type would fold to lower case.
//
// Stateless; any thread may call. Reading never fails: a link that can't be used gives nothing.
namespace QuilloryLink {

inline constexpr QLatin1StringView scheme{"quillory"};

struct ActionCases
{
    // The stored form (the link's host) is given by rawName(): "rename", "rename-now", "sort", "why".
    enum Value : quint8 { rename, renameNow, sort, why };
};

class Action : public EnumCases<Action, ActionCases, 4>
{
public:
    using EnumCases::EnumCases;
    static const char *rawName(Value value);
};

// What a link asks for: the action and the files, in the link's order, repeats kept.
struct Request
{
    Action action;
    QList<FileUrl> files;

    friend bool operator==(const Request &, const Request &) = default;
};

// The link for the files, or nothing when there are none.
std::optional<QString> make(Action action, const QList<FileUrl> &files);
// The action and files of a link. Nothing when the scheme isn't exactly "quillory", the host isn't exactly an
// action's name (so "quillory://open" gives nothing), or no "path" item holds an absolute path. Other items,
// relative or empty paths, and values with broken escapes, bad UTF-8 or a NUL are skipped; "+" is a plain "+".
std::optional<Request> read(const QString &link);

} // namespace QuilloryLink

} // namespace pellam
