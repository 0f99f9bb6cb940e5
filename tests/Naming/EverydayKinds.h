// The kinds of everyday files whose readers live in plug-ins, for the tests of plug-ins loaded late and missing.
#pragma once

#include "SampleFiles.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace pellam::test {

using namespace Qt::Literals::StringLiterals;

// One kind of file: its name in the folder, how it is written there, and the plug-in that reads it.
struct EverydayKind
{
    QString name;
    std::function<void(const QString &path)> write;
    const char *plugIn;
};

inline std::function<void(const QString &)> bytes(std::function<QByteArray()> make)
{
    return [make = std::move(make)](const QString &path) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(make()) < 0)
            qFatal("can't write %s", qPrintable(path));
    };
}

inline QList<EverydayKind> everydayKinds()
{
    return {
        {u"scan0001.pdf"_s, bytes([] { return samples::invoice(); }), "QuilloryPdf"},
        {u"IMG_2041.jpg"_s, bytes(&samples::receiptPhoto), "QuilloryVision"},
        {u"Recording 12.wav"_s, bytes([] { return samples::recording(2.0); }), "QuilloryMedia"},
        {u"clip.mov"_s, [](const QString &path) { samples::writeMovie(path); }, "QuilloryMedia"},
    };
}

// Every plug-in of the engine: none is mapped before a program first needs it.
inline const char *const allPlugIns[] = {"QuilloryMedia",  "QuilloryVision",  "QuilloryPdf",
                                         "QuilloryStores", "QuilloryDesktop", "QuilloryHttp"};

} // namespace pellam::test
