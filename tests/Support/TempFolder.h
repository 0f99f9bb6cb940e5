// Temporary folders for tests, removed with everything in them when the test ends.
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace pellam::test {

class TempFolder
{
public:
    TempFolder();

    // A folder on a file system that keeps user extended attributes, or nothing when none of the candidate places
    // does (the test should then skip, saying so).
    static std::optional<TempFolder> withUserAttributes();

    QString path() const { return m_dir->path(); }
    // The path of `name` inside the folder.
    QString filePath(const QString &name) const { return m_dir->filePath(name); }
    // Writes `contents` to `name` (folders made as needed) and gives its path.
    QString write(const QString &name, const QByteArray &contents = {}) const;

private:
    explicit TempFolder(const QString &base);

    std::unique_ptr<QTemporaryDir> m_dir;
};

} // namespace pellam::test
