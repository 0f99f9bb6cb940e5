/*
 * Keeps the user's edits in a hash keyed by path and mirrors the whole hash to one JSON file. Each
 * entry also carries the identity of the file it was made for, and both loading and lookup compare
 * it with what is at the path now, so a matching path alone is not enough. The constructor loads
 * and prunes; teach() and rename() get their entry from editing(), set one field and save.
 */
#include "Model/UserEdits.h"

#include "Foundation/Logging.h"
#include "Platform/FileWriting.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <sys/stat.h>

namespace pellam {

namespace {

using namespace Qt::Literals::StringLiterals;

const QString kindKey = u"kind"_s;
const QString nameKey = u"name"_s;
const QString fileKey = u"file"_s;

// Empty when nothing is at the path.
QString identityOf(const FileUrl &file)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(file.path()).constData(), &status) != 0)
        return {};
    // An inode number is unique only within one file system, hence the device in front: device
    // 2049 and inode 131 give "2049:131".
    return QString::number(quint64(status.st_dev)) + u':' + QString::number(quint64(status.st_ino));
}

UserEdits::Edit decode(const QJsonObject &object)
{
    UserEdits::Edit edit;
    edit.kind = FileCategory::fromRawValue(object.value(kindKey).toString());
    // The type check keeps a missing name apart from an empty one, since toString() gives an empty
    // string for both.
    if (object.value(nameKey).isString())
        edit.name = object.value(nameKey).toString();
    edit.identity = object.value(fileKey).toString();
    return edit;
}

QJsonObject encode(const UserEdits::Edit &edit)
{
    QJsonObject object;
    if (edit.kind)
        object.insert(kindKey, edit.kind->rawValue());
    if (edit.name)
        object.insert(nameKey, *edit.name);
    object.insert(fileKey, edit.identity);
    return object;
}

} // namespace

UserEdits::UserEdits(const FileUrl &supportFolder) : m_file(supportFolder.appending(QString::fromLatin1(fileName)))
{
    QFile file(m_file.path());
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonObject stored = QJsonDocument::fromJson(file.readAll()).object();
    for (auto each = stored.begin(); each != stored.end(); ++each) {
        const FileUrl path = FileUrl::fromPath(each.key());
        const Edit edit = decode(each.value().toObject());
        // identityOf() is empty for a missing file, so without the isEmpty() test an entry stored
        // with no identity would match a path where nothing is.
        if ((edit.kind || edit.name) && !edit.identity.isEmpty() && edit.identity == identityOf(path))
            m_edits.insert(path, edit);
    }
    // Fewer edits than stored entries means some were dropped above, and the file is rewritten
    // without them. Text that isn't valid JSON gives an empty object, so 0 equals 0 and the file
    // is left as it is.
    if (m_edits.size() != stored.size())
        save();
}

void UserEdits::teach(const FileUrl &file, FileCategory kind)
{
    editing(file).kind = kind;
    save();
}

void UserEdits::rename(const FileUrl &file, const QString &name)
{
    editing(file).name = name;
    save();
}

UserEdits::Edit &UserEdits::editing(const FileUrl &file)
{
    const QString identity = identityOf(file);
    Edit &edit = m_edits[file];
    // A new entry has an empty identity and gets the current one here. An entry left by an earlier
    // file is reset whole, so its kind and name don't pass to the new file; for the same file, a
    // rename keeps the kind taught before.
    if (edit.identity != identity)
        edit = Edit{.identity = identity};
    return edit;
}

void UserEdits::forget(const FileUrl &file)
{
    if (m_edits.remove(file) > 0)
        save();
}

std::optional<UserEdits::Edit> UserEdits::edit(const FileUrl &file) const
{
    const auto found = m_edits.constFind(file);
    if (found == m_edits.cend() || found->identity != identityOf(file))
        return std::nullopt;
    return *found;
}

void UserEdits::save() const
{
    QJsonObject stored;
    for (auto each = m_edits.cbegin(); each != m_edits.cend(); ++each)
        stored.insert(each.key().path(), encode(each.value()));
    try {
        FileWriting::writeAtomically(m_file, QJsonDocument(stored).toJson(QJsonDocument::Compact));
    } catch (const std::exception &error) {
        qCWarning(logNaming) << "The user's edits were not written to" << m_file.path() << error.what();
    }
}

} // namespace pellam
