// A file's content type: a MIME type from the shared MIME database, standing in for uniform types.
#pragma once

#include <QHashFunctions>
#include <QSet>
#include <QString>

namespace pellam {

// A value naming one MIME type, or one of the broad groups "image/*", "video/*" and "audio/*" that stand in for the
// abstract image, movie and audio types. Conformance follows the shared MIME database's sub-class tree, so HTML and RTF
// conform to plain text as the readers expect. Every member may be called from any thread; nothing here fails: a name
// the database doesn't know conforms only to itself.
class ContentType
{
public:
    explicit ContentType(QString mimeName) : m_name(std::move(mimeName)) {}

    // The canonical MIME name, such as "application/pdf".
    const QString &name() const { return m_name; }

    // True when this type is `other`, descends from it in the database (aliases resolved), or, for a group,
    // when this type or one of its ancestors has the group's media type.
    bool conforms(const ContentType &other) const;

    // The type the database gives a file-name extension (as written, no dot), conforming to data: "data" itself
    // for an extension it doesn't know or an empty one. Looked up by the last extension only, as a declared type is.
    static ContentType forExtension(const QString &extension);

    static ContentType data();   // any run of bytes; the type of an unknown extension
    static ContentType folder(); // a directory
    static ContentType pdf();
    static ContentType image(); // group: every picture format
    static ContentType jpeg();
    static ContentType png();
    static ContentType movie(); // group: every video format
    static ContentType audio(); // group: every sound format
    static ContentType html();
    static ContentType rtf();
    static ContentType rtfd(); // a folder of RTF and attachments; unknown to the database, known here by extension
    static ContentType plainText();

    // Extensions (lower case) of folders that are one document or one application, such as "rtfd" and "app".
    static const QSet<QString> &bundleExtensions();

    friend bool operator==(const ContentType &, const ContentType &) = default;

private:
    QString m_name;
};

inline size_t qHash(const ContentType &type, size_t seed = 0) noexcept
{
    return ::qHash(type.name(), seed);
}

} // namespace pellam
