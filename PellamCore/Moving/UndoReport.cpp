// Wording the outcome of an undo or a sort for the message line.
#include "Moving/UndoReport.h"

#include "Foundation/PellamError.h"
#include "Platform/MoveFailure.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

namespace pellam::UndoReport {
namespace {

// The count fills %n and lets a translation choose its plural form; the default of -1 marks a text
// without a number.
QString tr(const char *text, int count = -1)
{
    return QCoreApplication::translate("UndoReport", text, nullptr, count);
}

QStringList names(const QList<FileUrl> &files)
{
    QStringList names;
    for (const FileUrl &file : files)
        names.append(file.fileName());
    return names;
}

// Keeps the failures' order, so the first name listed belongs to the failure that several()
// quotes.
QStringList names(const QList<Failure> &failures)
{
    QList<FileUrl> files;
    for (const auto &failure : failures)
        files.append(failure.first);
    return names(files);
}

QString quoted(const QString &name)
{
    return u'\u201C' + name + u'\u201D';
}

QString sentence(QString text)
{
    // Trimming comes first, so that a trailing space can't hide a closing mark: "disk is full. "
    // becomes "Disk is full." and gets no second full stop.
    text = text.trimmed();
    if (text.isEmpty())
        return text;
    text[0] = text[0].toUpper();
    if (!text.endsWith(u'.') && !text.endsWith(u'!') && !text.endsWith(u'?'))
        text += u'.';
    return text;
}

// The sentence for several failures; "%1" the list, "%2" the first failure's description.
QString several(const char *text, const QList<Failure> &failures)
{
    // Both values go in with one arg() call, so a "%2" inside a file name stays as it is instead
    // of being replaced. The list must not be empty, as its first failure is read.
    return tr(text, int(failures.size())).arg(list(names(failures)), description(failures.first().second));
}

} // namespace

QString list(const QStringList &names)
{
    if (names.isEmpty())
        return {};
    if (names.size() == 1)
        return quoted(names.first());
    QStringList shown;
    for (const QString &name : names.mid(0, 3))
        shown.append(quoted(name));
    if (names.size() > 3)
        return shown.join(u", ") + tr(" and ") + tr("%n more", int(names.size() - 3));
    // Two or three names are left here, so taking the last one off for the "and" leaves at least
    // one to join.
    const QString last = shown.takeLast();
    return shown.join(u", ") + tr(" and ") + last;
}

std::optional<QString> summary(const QList<FileUrl> &missing, const QList<Failure> &failed)
{
    QStringList sentences;
    // One file and several have texts of their own, so the English fallback reads right without a
    // translation's plural forms.
    if (missing.size() == 1)
        sentences.append(tr("%1 wasn't where Quillory left it (moved or deleted since), so it stays as it is.")
                             .arg(list(names(missing))));
    else if (missing.size() > 1)
        sentences.append(tr("%n files weren't where Quillory left them (moved or deleted since), so they stay as they "
                            "are: %1.",
                            int(missing.size()))
                             .arg(list(names(missing))));
    if (failed.size() == 1)
        sentences.append(description(failed.first().second));
    else if (failed.size() > 1)
        sentences.append(several("%n files couldn't be put back: %1. The first said: %2", failed));
    if (sentences.isEmpty())
        return std::nullopt;
    return sentences.join(u' ');
}

std::optional<QString> notSorted(const QList<Failure> &failures)
{
    if (failures.isEmpty())
        return std::nullopt;
    if (failures.size() == 1)
        return description(failures.first().second);
    return several("%n files couldn't be sorted: %1. The first said: %2", failures);
}

QString description(const std::exception_ptr &failure)
{
    try {
        // Rethrowing a null pointer is undefined, so a failure without an exception skips to the
        // general sentence at the end.
        if (failure)
            std::rethrow_exception(failure);
    } catch (const PellamError &error) {
        return error.errorDescription();
    } catch (const MoveFailure &error) {
        return QString::fromUtf8(error.what());
    } catch (const std::system_error &error) {
        // The system's own text is no sentence for the user: the reason goes in plain words.
        QString text = QString::fromUtf8(error.what());
        const QString own = QString::fromStdString(error.code().message());
        // A std::system_error usually ends its text with ": " and the code's message. "open:
        // Permission denied" loses that ending, the 2 being the colon and space, and "Open: " with
        // the plain words is returned. A text that is the message alone leaves nothing to keep, so
        // a general opening takes its place.
        if (text.endsWith(u": "_s + own))
            text.chop(own.size() + 2);
        else if (text == own)
            text = tr("Something went wrong");
        return sentence(text + u": "_s + inPlainWords(error.code()));
    } catch (const std::exception &error) {
        return sentence(QString::fromUtf8(error.what()));
    } catch (...) {
    }
    return tr("Something went wrong.");
}

} // namespace pellam::UndoReport
