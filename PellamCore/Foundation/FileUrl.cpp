// File locations: path clean-up, components and URL text.
#include "Foundation/FileUrl.h"

#include <QDir>
#include <QFile>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

FileUrl FileUrl::fromPath(const QString &path)
{
    // Without this, an empty path would turn into the working folder instead of an empty FileUrl.
    if (path.isEmpty())
        return {};
    // Cleaning works on the text alone: "/a/link/../b" becomes "/a/b" even when "link" is a
    // symbolic link leading elsewhere.
    return FileUrl(QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path)));
}

std::optional<FileUrl> FileUrl::fromUrlText(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || !url.isLocalFile())
        return std::nullopt;
    return fromPath(url.toLocalFile());
}

FileUrl FileUrl::fromNativePath(const QByteArray &path)
{
    return fromPath(QFile::decodeName(path));
}

QByteArray FileUrl::nativePath() const
{
    return QFile::encodeName(m_path);
}

QString FileUrl::toUrlText() const
{
    return QString::fromUtf8(QUrl::fromLocalFile(m_path).toEncoded(QUrl::FullyEncoded));
}

QString FileUrl::fileName() const
{
    // With no slash the index is -1, so the whole text is taken; "/" gives an empty name.
    return m_path.mid(m_path.lastIndexOf(u'/') + 1);
}

QString FileUrl::pathExtension() const
{
    const QString name = fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    // A dot in first place starts a hidden name, not an extension: ".profile" has none, "a.tar.gz"
    // has "gz".
    return dot <= 0 ? QString() : name.mid(dot + 1);
}

QString FileUrl::baseName() const
{
    const QString name = fileName();
    const QString extension = pathExtension();
    // A name ending in a dot has an empty extension and keeps its dot: "notes." stays "notes.".
    return extension.isEmpty() ? name : name.chopped(extension.size() + 1);
}

FileUrl FileUrl::parent() const
{
    const qsizetype slash = m_path.lastIndexOf(u'/');
    // "/a", "/" and an empty path all give "/", so a loop climbing upwards must stop there itself.
    if (slash <= 0)
        return FileUrl(u"/"_s);
    return FileUrl(m_path.left(slash));
}

FileUrl FileUrl::appending(const QString &name) const
{
    // A plain name (a folder entry, say) leaves a clean path clean: no need to clean it again.
    const bool plain = !name.isEmpty() && !name.contains(u'/') && name != "."_L1 && name != ".."_L1;
    if (plain && !m_path.isEmpty())
        return FileUrl(m_path == "/"_L1 ? m_path + name : m_path + u'/' + name);
    // Other names are cleaned and may climb out: "/a" with "../b" gives "/b".
    return fromPath(m_path + u'/' + name);
}

} // namespace pellam
