// One line about the reader tool, for developers.
#include "Reading/Pictures/ReadingHelperStatus.h"

#include "Reading/Pictures/ReaderHelper.h"

#include <QFile>
#include <QImage>

using namespace Qt::Literals::StringLiterals;

namespace pellam::ReadingHelperStatus {

QCoro::Task<QString> describe()
{
    ReaderHelper *helper = ReaderHelper::shared();
    if (!helper)
        co_return u"no reading helper found beside "_s + QFile::symLinkTarget(u"/proc/self/exe"_s);
    QImage blank(400, 120, QImage::Format_Grayscale8);
    blank.fill(Qt::white);
    // Only the presence of a reading counts: a blank picture may well give no lines, and that is
    // still an answer.
    const bool answered = (co_await helper->read(blank, 1, false, std::nullopt, 60)).has_value();
    // The count is taken after the wait, so it includes a restart that this very request caused.
    co_return u"helper "_s + (answered ? u"answered"_s : u"did not answer"_s) + u" (restarts: "_s +
        QString::number(helper->restartCount()) + u")"_s;
}

} // namespace pellam::ReadingHelperStatus
