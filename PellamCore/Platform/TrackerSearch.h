// The desktop's file indexer (GNOME's localsearch, formerly tracker-miner-fs) asked a SPARQL query over D-Bus.
#pragma once

#include "Async/CancelToken.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// Held by the desktop plug-in and loaded on first use (Platform/DesktopCalls.h). Without it no indexer answers, and a
// path's URI is empty.
namespace pellam::TrackerSearch {

// The indexer's endpoint that answers on the session bus, newest name first, or nothing. Blocking (a ping of at
// most a second per name); any thread.
std::optional<QString> endpoint();

// The "file://" URI of a path as the indexer stores it (GIO's escaping); any thread.
QString uriOf(const QString &path);

// The first column of every row `sparql` gives, with each `~name` in it bound to `bindings[name]` by the indexer
// itself (the values never become query text). Blocking: waits on the calling thread, which must not be the main
// one, until the indexer has written every row or `token` is cancelled (from any thread). Nothing when the call
// fails, the endpoint does not answer or the call is cancelled (one log line, not for a cancel); never throws.
std::optional<QStringList> firstColumn(const QString &endpoint, const QString &sparql,
                                       const QHash<QString, QString> &bindings, const CancelToken &token);

} // namespace pellam::TrackerSearch
