// The working file becomes the keepsake in one move within the folder, which never replaces a file there.
#include "Occasions/KeepsakeFile.h"

#include "Moving/FreePlace.h"

#include <QFile>
#include <QUuid>

namespace pellam {

KeepsakeFile::KeepsakeFile(FileUrl output)
    : m_output(std::move(output)),
      m_working(m_output.parent()
                    .appending(u'.' + m_output.fileName() + u'-' + QUuid::createUuid().toString(QUuid::Id128).left(12) +
                               QStringLiteral(".partial"))
                    .path())
{}

KeepsakeFile::~KeepsakeFile()
{
    if (!m_committed)
        QFile::remove(m_working);
}

FileUrl KeepsakeFile::commit()
{
    const FileUrl placed = FreePlace::take(FileUrl::fromPath(m_working), m_output);
    m_committed = true;
    return placed;
}

} // namespace pellam
