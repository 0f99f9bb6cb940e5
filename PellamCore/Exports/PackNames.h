// Names inside a tax pack that every unzip tool takes as they are: portable, UTF-8 and distinct without case.
#pragma once

#include "Foundation/FileUrl.h"

#include <QByteArrayView>
#include <QSet>
#include <QString>

namespace pellam {

// A name as found on disk, made fit for a zip entry. Pure; any thread; never fails.
struct PortableName
{
    QString name;
    bool wasUtf8 = true; // false when bytes that are no UTF-8 were replaced

    // "\", "/", ":", "*", "?", """, "<", ">", "|", control characters and the marks that turn the direction of text
    // (which can show a name ending in ".exe" as one ending in ".pdf") become "_", and so does each invalid UTF-8
    // sequence; "", "." and ".." become "_" and "__", so no name climbs out of its folder when unpacked.
    static PortableName of(QByteArrayView native);
    static PortableName of(const QString &name);
};

// The names taken in one folder of the pack. Owned by the one call that fills the folder. Unzipped where case is
// ignored, or a composed "é" is the decomposed one, two names that differ only so would be one file: claim() numbers
// the later one as NameBuilder does ("Bill.pdf", "bill 2.pdf").
class PackNames
{
public:
    explicit PackNames(FileUrl folder) : m_folder(std::move(folder)) {}

    // The portable `name`, or its first numbered form no name taken so far matches; taken from now on.
    QString claim(const QString &name);

private:
    FileUrl m_folder;
    QSet<QString> m_taken; // case-folded, composed
};

} // namespace pellam
