// One QML engine for every test of a program: Qt Quick's picture cache is shared by every engine, and a picture one
// engine still loads when it goes would never reach the next.
#pragma once

class QQmlEngine;

namespace pellam::test {

// Main thread only. Made on first use with the module's import path and the file-icon pictures, drawing with the
// software renderer offscreen (on OpenGL in a virtual X server, where shader effects draw); `release()` after the last
// test (TearDownTestSuite), once its windows are gone and before the application goes: it also frees the textures of
// the pictures those windows showed.
class SharedQuickEngine
{
public:
    static QQmlEngine &get();
    static void release();
};

} // namespace pellam::test
