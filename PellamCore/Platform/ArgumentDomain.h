// The values given on the command line as "-name value" pairs, the way preferences may be overridden for one run.
#pragma once

#include <QStringList>
#include <QVariantMap>

#include <optional>

// Pure; any thread.
namespace pellam::ArgumentDomain {

// The application's own options written with two hyphens that take the argument after them as their value. They and
// their values are no pairs.
inline constexpr const char *optionsWithValue[] = {"--service", "--sort-folder", "--find", "--screenshot"};

// `arguments` without the program's name. The pairs of a hyphen-prefixed name and the argument after it, in order (a
// later pair of the same name wins). A value written as a list "(a, "b c")" becomes a list of strings; any other value,
// also a list that does not parse, stays the text as given. An argument that is no "-name", and a name with nothing
// after it, are passed over; so is an option written "--name" (with its value when it is one of `optionsWithValue`),
// and "--" and everything after it.
[[nodiscard]] QVariantMap parse(const QStringList &arguments);

// A list "(…)" of bare or double-quoted items separated by commas; nothing when `text` is no such list.
[[nodiscard]] std::optional<QStringList> list(const QString &text);

} // namespace pellam::ArgumentDomain
