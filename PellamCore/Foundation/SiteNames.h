// The names people know web sites by, for the hosts files were downloaded from and mail was sent from.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Pure functions over constant tables: any thread may call them.
namespace pellam::SiteNames {

// The shown name of the first host (in the given order) that is a well-known site or one of its sub-hosts.
std::optional<QString> site(const QStringList &hosts);

// The name shown for one host: a shown name from the tables of known sites and services, else the host's
// registrable domain in lower case (the host itself when it has fewer than three labels).
QString name(const QString &host);

// Second-level labels under two-letter country domains ("co" in "example.co.uk").
const QStringList &secondLevelLabels();

} // namespace pellam::SiteNames
