// A throw-away home for test and benchmark programs, so that nothing they do reaches the real one.
#pragma once

#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

namespace pellam::test {

// Points HOME and every XDG data location into `home` and puts Qt's standard paths in test mode. First thing in main.
inline void moveHomeInto(const QTemporaryDir &home)
{
    for (const char *variable : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qputenv(variable, (home.path() + u'/' + QString::fromLatin1(variable)).toUtf8());
    QStandardPaths::setTestModeEnabled(true);
}

} // namespace pellam::test
