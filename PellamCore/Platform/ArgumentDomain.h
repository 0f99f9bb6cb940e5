// The values given on the command line as "-name value" pairs, the way preferences may be overridden for one run.
#pragma once

#include <QStringList>
#include <QVariantMap>

#include <optional>

// Pure; any thread.
namespace pellam::ArgumentDomain {

// `arguments` without the program's name. The pairs of a hyphen-prefixed name and the argument after it, in order (a
// later pair of the same name wins). A value written as a list "(a, "b c")" becomes a list of strings; any other value,
// also a list that does not parse, stays the text as given. An argument that is no "-name", and a name with nothing
// after it, are passed over; so is
// "--" and everything after it.
[[nodiscard]] QVariantMap parse(const QStringList &arguments);

// A list "(…)" of bare or double-quoted items separated by commas; nothing when `text` is no such list.
[[nodiscard]] std::optional<QStringList> list(const QString &text);

} // namespace pellam::ArgumentDomain
