// The indexer's D-Bus endpoint: a ping to find it, and one query whose rows come back through a pipe.
#include "Platform/TrackerSearch.h"

#include <QLoggingCategory>

// GLib names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#include <gio/gunixfdlist.h>
#include <gio/gunixinputstream.h>
#pragma pop_macro("signals")

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <memory>
#include <vector>

Q_LOGGING_CATEGORY(logTracker, "quillory.tracker", QtInfoMsg)

namespace pellam::TrackerSearch {

namespace {

constexpr auto endpointPath = "/org/freedesktop/Tracker3/Endpoint";
constexpr auto endpointInterface = "org.freedesktop.Tracker3.Endpoint";
constexpr int pingMilliseconds = 1000;

template <typename T> struct GObjectFree
{
    void operator()(T *object) const { g_object_unref(object); }
};
template <typename T> using GObjectPtr = std::unique_ptr<T, GObjectFree<T>>;

bool cancelled(const GError *error)
{
    return error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
}

void logFailure(const char *what, GError *error)
{
    if (error && !cancelled(error))
        qCInfo(logTracker) << what << error->message;
    if (error)
        g_error_free(error);
}

GObjectPtr<GDBusConnection> sessionBus(GCancellable *cancellable)
{
    GError *error = nullptr;
    GObjectPtr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, cancellable, &error));
    if (!bus)
        logFailure("No session bus for the indexer:", error);
    return bus;
}

// Reads exactly `size` bytes; false at the end of the stream, on an error or on a cancel.
bool readAll(GInputStream *stream, void *buffer, gsize size, GCancellable *cancellable)
{
    gsize read = 0;
    GError *error = nullptr;
    const bool whole = g_input_stream_read_all(stream, buffer, size, &read, cancellable, &error) && read == size;
    logFailure("The indexer's answer was cut short:", error);
    return whole;
}

// The rows as the endpoint writes them: per row the column count (0 ends), the value types, the end offsets of
// the values, then the values, each closed by a zero byte; numbers in this machine's byte order.
std::optional<QStringList> readRows(GInputStream *stream, GCancellable *cancellable)
{
    QStringList values;
    while (true) {
        qint32 columns = 0;
        if (!readAll(stream, &columns, sizeof columns, cancellable))
            return std::nullopt;
        if (columns == 0)
            return values;
        if (columns < 0 || columns > 4096)
            return std::nullopt;
        std::vector<qint32> types(columns), offsets(columns);
        if (!readAll(stream, types.data(), columns * sizeof(qint32), cancellable) ||
            !readAll(stream, offsets.data(), columns * sizeof(qint32), cancellable))
            return std::nullopt;
        for (int column = 0; column + 1 < columns; ++column)
            if (offsets[column] < 0 || offsets[column] >= offsets[column + 1])
                return std::nullopt;
        const qint32 size = offsets.back() + 1;
        if (size <= 0 || size > 64 * 1024 * 1024)
            return std::nullopt;
        QByteArray row(size, '\0');
        if (!readAll(stream, row.data(), size, cancellable))
            return std::nullopt;
        if (types.front() != 0) // 0: the column is unbound in this row
            values.append(QString::fromUtf8(row.constData()));
    }
}

struct Reply
{
    bool done = false;
    GVariant *value = nullptr;
    GError *error = nullptr;
};

GVariant *bound(const QHash<QString, QString> &bindings)
{
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("a{sv}"));
    for (auto binding = bindings.cbegin(); binding != bindings.cend(); ++binding)
        g_variant_builder_add(&builder, "{sv}", binding.key().toUtf8().constData(),
                              g_variant_new_string(binding.value().toUtf8().constData()));
    return g_variant_builder_end(&builder);
}

} // namespace

std::optional<QString> endpoint()
{
    // Without a session bus there is no indexer to ask: said once, when a query is made.
    GObjectPtr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
    if (!bus)
        return std::nullopt;
    for (const char *name : {"org.freedesktop.LocalSearch3", "org.freedesktop.Tracker3.Miner.Files"}) {
        // Not started for us: only an indexer the desktop already runs counts.
        GError *error = nullptr;
        GVariant *pong =
            g_dbus_connection_call_sync(bus.get(), name, endpointPath, "org.freedesktop.DBus.Peer", "Ping", nullptr,
                                        nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, pingMilliseconds, nullptr, &error);
        if (error)
            g_error_free(error);
        if (pong) {
            g_variant_unref(pong);
            return QString::fromLatin1(name);
        }
    }
    return std::nullopt;
}

QString uriOf(const QString &path)
{
    GObjectPtr<GFile> file(g_file_new_for_path(path.toUtf8().constData()));
    gchar *uri = g_file_get_uri(file.get());
    const QString text = QString::fromUtf8(uri);
    g_free(uri);
    return text;
}

namespace {

// Design: the call goes out asynchronously so that this thread can drain the pipe while the indexer writes (a full
// pipe would otherwise stall both); its reply is then awaited on a main context of this thread's own.
std::optional<QStringList> query(const QString &endpoint, const QString &sparql,
                                 const QHash<QString, QString> &bindings, GCancellable *cancellable)
{
    const auto bus = sessionBus(cancellable);
    if (!bus)
        return std::nullopt;
    std::array<int, 2> pipe{};
    if (pipe2(pipe.data(), O_CLOEXEC) != 0)
        return std::nullopt;
    GObjectPtr<GInputStream> stream(g_unix_input_stream_new(pipe[0], TRUE));
    GObjectPtr<GUnixFDList> handed(g_unix_fd_list_new());
    GError *error = nullptr;
    const int index = g_unix_fd_list_append(handed.get(), pipe[1], &error);
    close(pipe[1]); // the list holds its own copy, and the read end must see the end when the indexer closes it
    if (index < 0) {
        logFailure("No pipe for the indexer:", error);
        return std::nullopt;
    }

    GMainContext *context = g_main_context_new();
    g_main_context_push_thread_default(context);
    Reply reply;
    g_dbus_connection_call_with_unix_fd_list(
        bus.get(), endpoint.toUtf8().constData(), endpointPath, endpointInterface, "Query",
        g_variant_new("(sh@a{sv})", sparql.toUtf8().constData(), index, bound(bindings)), G_VARIANT_TYPE("(as)"),
        G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, handed.get(), cancellable,
        [](GObject *source, GAsyncResult *result, gpointer data) {
            auto *reply = static_cast<Reply *>(data);
            reply->value = g_dbus_connection_call_with_unix_fd_list_finish(G_DBUS_CONNECTION(source), nullptr, result,
                                                                           &reply->error);
            reply->done = true;
        },
        &reply);
    handed.reset(); // the message keeps the write end until it is sent; then only the indexer holds it
    std::optional<QStringList> rows = readRows(stream.get(), cancellable);
    while (!reply.done)
        g_main_context_iteration(context, TRUE);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    if (reply.value)
        g_variant_unref(reply.value);
    else
        rows.reset();
    logFailure("The indexer did not answer:", reply.error);
    return rows;
}

} // namespace

std::optional<QStringList> firstColumn(const QString &endpoint, const QString &sparql,
                                       const QHash<QString, QString> &bindings, const CancelToken &token)
{
    // The token may still be calling back on the cancelling thread once the callback is removed: it holds its own
    // reference.
    const std::shared_ptr<GCancellable> stop(g_cancellable_new(), g_object_unref);
    const int stopping = token.onCancel([stop] { g_cancellable_cancel(stop.get()); });
    std::optional<QStringList> rows = query(endpoint, sparql, bindings, stop.get());
    token.removeCallback(stopping);
    return rows;
}

} // namespace pellam::TrackerSearch
