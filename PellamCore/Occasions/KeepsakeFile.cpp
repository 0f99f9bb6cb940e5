// The working file's rename is atomic within the folder: a reader sees the earlier keepsake or the new one.
#include "Occasions/KeepsakeFile.h"

#include <QFile>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <system_error>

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

void KeepsakeFile::commit()
{
    // rename(2) refuses to put a file over a folder, so a folder at the output is never touched.
    if (std::rename(QFile::encodeName(m_working).constData(), m_output.nativePath().constData()) != 0)
        throw std::system_error(errno, std::generic_category(), m_output.path().toStdString());
    m_committed = true;
}

} // namespace pellam
