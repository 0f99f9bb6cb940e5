// Reads one picture through the application's shared reader helper, prints the numbers of this process's children
// and the helper's folder, and returns from main as the application does when it has finished: for the test that
// the program, the tool and the folder all end. Built beside the tool, where the shared helper looks for it.
#include "ProcessStat.h"

#include "Reading/Pictures/ReaderHelper.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include <unistd.h>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

QList<qint64> children()
{
    const QByteArray self = QByteArray::number(::getpid());
    QList<qint64> found;
    for (const QString &entry : QDir(u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QList<QByteArray> fields = pellam::test::statFields(u"/proc/"_s + entry + u"/stat"_s);
        if (fields.size() > 1 && fields[1] == self)
            found.append(entry.toLongLong());
    }
    return found;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    pellam::ReaderHelper *helper = pellam::ReaderHelper::shared();
    if (!helper)
        return 2;
    QImage blank(400, 120, QImage::Format_Grayscale8);
    blank.fill(Qt::white);
    if (!QCoro::waitFor(helper->read(blank, 1, false, std::nullopt, 60)))
        return 3;
    for (const qint64 child : children())
        std::printf("child %lld\n", child);
    std::printf("folder %s\n", qPrintable(helper->folder()));
    return 0;
}
