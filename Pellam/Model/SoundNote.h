// The note a cue is played at for a text, so that each text (a kind's stored name) has a pitch of its own.
#pragma once

#include <QString>

namespace pellam::Sounds {

// Starting from 0, for each Unicode scalar s of the text: h = (h × 31 + s) mod 65536. Pure; any thread.
inline int note(const QString &text)
{
    int h = 0;
    for (const char32_t scalar : text.toUcs4())
        h = int((qint64(h) * 31 + scalar) % 65536);
    return h;
}

} // namespace pellam::Sounds
