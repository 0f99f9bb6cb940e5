// Temporary folders, and the search for one whose file system keeps user extended attributes.
#include "Support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/xattr.h>

using namespace Qt::Literals::StringLiterals;

namespace pellam::test {
namespace {

// Finds out whether a folder's file system keeps user extended attributes by setting one on a
// probe file, which is removed again either way. withUserAttributes() runs this on a fresh folder
// in each candidate place and hands over the first that passes; a probe file that can't be created
// counts as a no.
bool keepsUserAttributes(const QString &folder)
{
    const QByteArray probe = QFile::encodeName(folder + u"/.xattr-probe"_s);
    QFile file(QString::fromLocal8Bit(probe));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.close();
    const bool kept = setxattr(probe.constData(), "user.quillory.probe", "1", 1, 0) == 0;
    file.remove();
    return kept;
}

} // namespace

TempFolder::TempFolder() : m_dir(std::make_unique<QTemporaryDir>())
{
    m_dir->setAutoRemove(true);
}

TempFolder::TempFolder(const QString &base) : m_dir(std::make_unique<QTemporaryDir>(base + u"/quillory-test-XXXXXX"_s))
{
    m_dir->setAutoRemove(true);
}

std::optional<TempFolder> TempFolder::withUserAttributes()
{
    const QStringList bases{QDir::tempPath(), u"/var/tmp"_s, QDir::currentPath()};
    for (const QString &base : bases) {
        // A folder that fails the test is deleted as it goes out of scope, before the next place
        // is tried.
        TempFolder folder(base);
        if (folder.m_dir->isValid() && keepsUserAttributes(folder.path()))
            return folder;
    }
    return std::nullopt;
}

QString TempFolder::write(const QString &name, const QByteArray &contents) const
{
    const QString path = filePath(name);
    // For a name such as "a/b.txt" this makes "a" first, since opening a file does not create its
    // folders.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(contents);
    return path;
}

} // namespace pellam::test
