// The one way the engine names a file: an absolute path in memory, file-URL text when stored.
#pragma once

#include <QByteArray>
#include <QHashFunctions>
#include <QString>

#include <compare>
#include <optional>

namespace pellam {

class FileUrl
{
public:
    FileUrl() = default;

    // A clean absolute path: "." and ".." resolved, no trailing slash, relative paths taken from the working folder.
    static FileUrl fromPath(const QString &path);
    // "file://" URL text as stored in records; nothing for other schemes or empty text.
    static std::optional<FileUrl> fromUrlText(const QString &text);
    // A path as system calls give it back (realpath, readlink), in the file-name encoding.
    static FileUrl fromNativePath(const QByteArray &path);

    bool isEmpty() const { return m_path.isEmpty(); }
    const QString &path() const { return m_path; }
    // The path as system calls take it, in the file-name encoding (UTF-8 here).
    QByteArray nativePath() const;
    QString toUrlText() const;

    // The last path component, extension included.
    QString fileName() const;
    // The text after the last dot of the file name, without the dot; empty when there is none.
    QString pathExtension() const;
    // The file name without its extension.
    QString baseName() const;

    FileUrl parent() const;
    FileUrl appending(const QString &name) const;

    friend bool operator==(const FileUrl &, const FileUrl &) = default;
    friend std::strong_ordering operator<=>(const FileUrl &a, const FileUrl &b)
    {
        return a.m_path.compare(b.m_path) <=> 0;
    }

private:
    explicit FileUrl(QString path) : m_path(std::move(path)) {}

    QString m_path;
};

inline size_t qHash(const FileUrl &url, size_t seed = 0) noexcept
{
    return ::qHash(url.path(), seed);
}

} // namespace pellam

template <> struct std::hash<pellam::FileUrl>
{
    size_t operator()(const pellam::FileUrl &url) const noexcept { return pellam::qHash(url); }
};
