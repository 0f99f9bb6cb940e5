// Content types over the shared MIME database: conformance, and the type of a file-name extension.
#include "Records/ContentType.h"

#include <QHash>
#include <QMimeDatabase>

#include <mutex>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

// QMimeDatabase is thread-safe; one instance saves re-reading its settings.
const QMimeDatabase &database()
{
    // Built on the first call, which C++ makes safe when several threads arrive at once; later
    // calls share it.
    static const QMimeDatabase instance;
    return instance;
}

bool isGroup(const QString &name)
{
    return name.endsWith("/*"_L1);
}

// The database's glob matching costs microseconds; listings ask for the same few extensions again and again.
class ExtensionTypes
{
public:
    // The lock is let go during the database lookup, so a slow match holds up no other thread. Two
    // threads may then look up the same new extension; both insert the same name, so the second
    // insert changes nothing. The name is returned by value because another thread may clear the
    // table right after.
    QString nameFor(const QString &extension)
    {
        {
            const std::lock_guard lock(m_mutex);
            if (const auto found = m_names.constFind(extension); found != m_names.cend())
                return *found;
        }
        const QString name = lookUp(extension);
        const std::lock_guard lock(m_mutex);
        // Numbered or random extensions must not grow the cache without end.
        if (m_names.size() >= maximumSize)
            m_names.clear();
        m_names.insert(extension, name);
        return name;
    }

private:
    // When 4096 names are held, the next new one empties the table and becomes its single entry.
    static constexpr qsizetype maximumSize = 4096;

    static QString lookUp(const QString &extension)
    {
        // The database has no entry for this extension, so it is answered here, in whatever case
        // it is written.
        if (extension.compare("rtfd"_L1, Qt::CaseInsensitive) == 0)
            return ContentType::rtfd().name();
        // The pattern match needs a whole file name: "pdf" is asked as "x.pdf". No such file has
        // to exist, since only the name is looked at.
        return database().mimeTypeForFile("x."_L1 + extension, QMimeDatabase::MatchExtension).name();
    }

    std::mutex m_mutex;
    // Keyed by the extension as written, so "PDF" and "pdf" take two entries.
    QHash<QString, QString> m_names;
};

} // namespace

bool ContentType::conforms(const ContentType &other) const
{
    // Comes first so that a name missing from the database, or a group, still conforms to itself.
    if (m_name == other.m_name)
        return true;
    const QMimeType mine = database().mimeTypeForName(m_name);
    if (!isGroup(other.m_name))
        return mine.isValid() && mine.inherits(other.m_name);
    const QString media = other.m_name.chopped(1);
    if (m_name.startsWith(media))
        return true;
    const QStringList ancestors = mine.isValid() ? mine.allAncestors() : QStringList();
    return std::any_of(ancestors.cbegin(), ancestors.cend(),
                       [&media](const QString &ancestor) { return ancestor.startsWith(media); });
}

ContentType ContentType::forExtension(const QString &extension)
{
    // An empty extension would otherwise be looked up as the bare name "x.".
    if (extension.isEmpty())
        return data();
    static ExtensionTypes types;
    return ContentType(types.nameFor(extension));
}

ContentType ContentType::data()
{
    return ContentType(u"application/octet-stream"_s);
}

ContentType ContentType::folder()
{
    return ContentType(u"inode/directory"_s);
}

ContentType ContentType::pdf()
{
    return ContentType(u"application/pdf"_s);
}

ContentType ContentType::image()
{
    return ContentType(u"image/*"_s);
}

ContentType ContentType::jpeg()
{
    return ContentType(u"image/jpeg"_s);
}

ContentType ContentType::png()
{
    return ContentType(u"image/png"_s);
}

ContentType ContentType::movie()
{
    return ContentType(u"video/*"_s);
}

ContentType ContentType::audio()
{
    return ContentType(u"audio/*"_s);
}

ContentType ContentType::html()
{
    return ContentType(u"text/html"_s);
}

ContentType ContentType::rtf()
{
    return ContentType(u"application/rtf"_s);
}

ContentType ContentType::rtfd()
{
    return ContentType(u"application/x-rtfd"_s);
}

ContentType ContentType::plainText()
{
    return ContentType(u"text/plain"_s);
}

const QSet<QString> &ContentType::bundleExtensions()
{
    // Lookups in the set are case-sensitive, so callers must lower-case an extension before
    // asking.
    static const QSet<QString> names{u"rtfd"_s,   u"app"_s,     u"pkg"_s,          u"mpkg"_s,          u"bundle"_s,
                                     u"pages"_s,  u"numbers"_s, u"key"_s,          u"photoslibrary"_s, u"fcpbundle"_s,
                                     u"logicx"_s, u"band"_s,    u"imovielibrary"_s};
    return names;
}

} // namespace pellam
