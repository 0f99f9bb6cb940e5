// A fresh folder by mkdir(2), removed by std::filesystem::remove_all, which never follows links out of it.
#include "Exports/WorkFolder.h"

#include "Platform/RuntimeFolder.h"

#include <QUuid>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

WorkFolder::WorkFolder()
{
    const QString name = u"QuilloryTaxPack-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const FileUrl url = FileUrl::fromPath(RuntimeFolder::path()).appending(name);
    if (::mkdir(url.nativePath().constData(), 0700) != 0)
        throw std::system_error(errno, std::generic_category(), "No working folder " + url.path().toStdString());
    m_url = url;
}

WorkFolder::~WorkFolder()
{
    namespace fs = std::filesystem;
    const fs::path folder(m_url.nativePath().toStdString());
    std::error_code walking;
    std::error_code ignored;
    // Copied folders keep their modes: a read-only one would keep its copies from being removed.
    for (fs::recursive_directory_iterator item(folder, walking), end; !walking && item != end;
         item.increment(walking)) {
        if (item->is_directory(ignored) && !item->is_symlink(ignored))
            fs::permissions(item->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(folder, ignored);
}

} // namespace pellam
