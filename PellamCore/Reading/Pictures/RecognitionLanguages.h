// Which recognition languages to read with, and whether Indian scripts are worth trying, from the user's languages.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Pure functions; any thread may call them.
namespace pellam::Eyes {

// The installed languages (`installed`, as the recogniser spells them) that the user prefers, in the order of
// `preferred` (locale names such as "de-CH"), then English, each once: for each wanted language code, the first
// installed name whose code (`codeOf`) equals it. A preferred language that is not installed is left out.
QStringList languagesFor(const QStringList &preferred, const QStringList &installed,
                         const std::function<QString(const QString &)> &codeOf);

// True when `region` is India ("IN"), or Hindi or Marathi is among the `preferred` locale names.
bool indianScriptsFor(const QString &region, const QStringList &preferred);

} // namespace pellam::Eyes
