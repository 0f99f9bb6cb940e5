// Plug-ins found beside the engine library and loaded once each.
#include "Platform/PlugIn.h"

#include "Foundation/Logging.h"

#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <dlfcn.h>

namespace pellam::PlugIn {
namespace {

// Turns a plug-in's name into its function table. table() looks in one record kept for the whole
// process and, on a miss, builds the library's path, opens it and calls its entry, then keeps the
// result under the name. The same record holds the folder to look in, which lookIn() can set
// beforehand, and its lock guards both.
struct Loaded
{
    QMutex lock;
    QString folder;
    QHash<QByteArray, const void *> tables; // a null table: tried and failed
};

Loaded &loaded()
{
    static Loaded state;
    return state;
}

// The folder of the library that holds this code.
QString ownFolder()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void *>(&ownFolder), &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

QString pathIn(const QString &folder, const char *name)
{
    return folder + QStringLiteral("/lib") + QString::fromLatin1(name) + QStringLiteral(".so");
}

const void *load(const QString &path, const char *name, const char *entry)
{
    // RTLD_NOW binds every function here, so an unresolved one fails this load with a reason from
    // dlerror() and not some later call.
    void *library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        qCWarning(logPlatform) << "The plug-in" << name << "would not load; what it reads is passed over:" << dlerror();
        return nullptr;
    }
    using Entry = const void *(*)();
    const auto function = reinterpret_cast<Entry>(dlsym(library, entry));
    if (!function) {
        qCWarning(logPlatform) << "The plug-in" << path << "has no entry" << entry << "; what it reads is passed over";
        return nullptr;
    }
    return function();
}

} // namespace

const void *table(const char *name, const char *entry)
{
    Loaded &state = loaded();
    // Held through the load and the entry call, so two threads can't both load one name; an entry
    // that called table() itself would wait for ever on this non-recursive lock.
    QMutexLocker locker(&state.lock);
    const QByteArray key(name);
    if (const auto found = state.tables.constFind(key); found != state.tables.cend())
        return *found;
    if (state.folder.isEmpty())
        state.folder = ownFolder();
    const void *table = load(pathIn(state.folder, name), name, entry);
    state.tables.insert(key, table);
    return table;
}

QString folder()
{
    Loaded &state = loaded();
    QMutexLocker locker(&state.lock);
    return state.folder.isEmpty() ? ownFolder() : state.folder;
}

void lookIn(const QString &folder)
{
    Loaded &state = loaded();
    QMutexLocker locker(&state.lock);
    state.folder = folder;
}

bool isMapped(const char *name)
{
    // RTLD_NOLOAD maps nothing new, but a handle it returns adds a reference, which dlclose()
    // gives back.
    void *library = dlopen(QFile::encodeName(pathIn(folder(), name)).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (!library)
        return false;
    dlclose(library);
    return true;
}

} // namespace pellam::PlugIn
