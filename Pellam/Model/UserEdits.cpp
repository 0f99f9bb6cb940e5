#include "Model/UserEdits.h"

#include "Foundation/Logging.h"
#include "Platform/FileWriting.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace pellam {

namespace {

using namespace Qt::Literals::StringLiterals;

const QString kindKey = u"kind"_s;
const QString nameKey = u"name"_s;

UserEdits::Edit decode(const QJsonObject &object)
{
    UserEdits::Edit edit;
    edit.kind = FileCategory::fromRawValue(object.value(kindKey).toString());
    if (object.value(nameKey).isString())
        edit.name = object.value(nameKey).toString();
    return edit;
}

QJsonObject encode(const UserEdits::Edit &edit)
{
    QJsonObject object;
    if (edit.kind)
        object.insert(kindKey, edit.kind->rawValue());
    if (edit.name)
        object.insert(nameKey, *edit.name);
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
        const Edit edit = decode(each.value().toObject());
        if (QFileInfo::exists(each.key()) && (edit.kind || edit.name))
            m_edits.insert(FileUrl::fromPath(each.key()), edit);
    }
    if (m_edits.size() != stored.size())
        save();
}

void UserEdits::teach(const FileUrl &file, FileCategory kind)
{
    m_edits[file].kind = kind;
    save();
}

void UserEdits::rename(const FileUrl &file, const QString &name)
{
    m_edits[file].name = name;
    save();
}

void UserEdits::forget(const FileUrl &file)
{
    if (m_edits.remove(file) > 0)
        save();
}

std::optional<UserEdits::Edit> UserEdits::edit(const FileUrl &file) const
{
    const auto found = m_edits.constFind(file);
    if (found == m_edits.cend())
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
