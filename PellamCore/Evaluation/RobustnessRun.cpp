// The robustness run: the engine asked about every entry of a folder of hostile samples, each under a time limit.
#include "Evaluation/Fuzz.h"

#include "Evaluation/EvaluationText.h"
#include "Foundation/UnicodeText.h"
#include "Naming/NameBuilder.h"
#include "Naming/Pellamer.h"
#include "Reading/Pictures/WarmUp.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <cstdio>

namespace pellam::Fuzz {

using namespace Qt::Literals::StringLiterals;

namespace {

// Takes what follows the last dot, without the dot: "a.tar.gz" gives "gz" and ".hidden" gives
// "hidden". A name with no dot and one ending in a dot both give an empty string. Case is kept, so
// run() treats "PDF" and "pdf" as different extensions.
QString extensionOf(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

// Every entry of the folder, whatever it is, hidden ones included, in code-point order; then the one that is never
// there.
QStringList entries(const FileUrl &folder)
{
    // QDir::System brings in broken links and special files such as pipes, which QDir otherwise
    // leaves out.
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    QStringList names = EvaluationText::scalarSorted(QDir(folder.path()).entryList(all, QDir::Unsorted));
    names.append(u"vanished.pdf"_s);
    return names;
}

// A symbolic link whose target lies outside the folder: the run never reads through it.
bool leadsOutside(const FileUrl &folder, const QString &name)
{
    const QFileInfo entry(folder.appending(name).path());
    if (!entry.isSymLink())
        return false;
    // The canonical path is empty when the link's target doesn't exist, so a dangling link is
    // judged by the target written in it.
    const QString canonical = entry.canonicalFilePath();
    const QString target = canonical.isEmpty() ? entry.symLinkTarget() : canonical;
    // The closing slash keeps a sibling such as "/a/samples2" from counting as inside
    // "/a/samples". The folder's path as given is tried too, because a dangling link's target has
    // not been made canonical.
    const QString inside = QFileInfo(folder.path()).canonicalFilePath() + u'/';
    return !target.startsWith(inside) && !target.startsWith(folder.path() + u'/');
}

} // namespace

// The folder and settings are taken by value because the coroutine still uses them after it
// suspends, when a caller's temporaries may be gone.
QCoro::Task<QString> run(FileUrl folder, PellamSettings settings, double seconds, bool verbose)
{
    // NaN and infinities become 0, and the upper bound keeps the later conversion to qint64 in
    // range.
    seconds = std::isfinite(seconds) ? std::clamp(seconds, 0.0, 1e9) : 0.0;
    const Pellamer engine(std::move(settings), Lessons{});
    // Awaited before any clock starts, so the warm-up is not charged to the first file's time.
    co_await PictureReading::warmUp();
    const QStringList names = entries(folder);
    QStringList problems;
    QString slowest;
    double slowestSeconds = 0;
    for (const QString &name : names) {
        const QString extension = extensionOf(name);
        if (leadsOutside(folder, name))
            continue;
        const auto start = BootClock::now();
        const std::optional<Proposal> proposal = co_await engine.proposal(folder.appending(name), folder, seconds);
        if (!proposal) {
            // A file without an answer is reported here and takes no part in the slowest-file
            // figure. The limit is printed in whole seconds, cut rather than rounded: 2.5 shows as
            // 2.
            problems.append(EvaluationText::quoted(name) + u": no answer in "_s + QString::number(qint64(seconds)) +
                            u" s"_s);
            continue;
        }
        if (const double took = EvaluationText::secondsSince(start); took > slowestSeconds) {
            slowest = name;
            slowestSeconds = took;
        }
        const QString proposed = proposal->newName;
        // The two checks below judge only a changed name; a kept name ends here.
        if (canonicallyEqual(proposed, name))
            continue;
        if (verbose) {
            std::fputs(qPrintable(u"  "_s + EvaluationText::quoted(name) + u" → "_s + EvaluationText::quoted(proposed) +
                                  u'\n'),
                       stdout);
            // Flushed for each file so that the lines so far are out even if a later file brings
            // the process down.
            std::fflush(stdout);
        }
        if (!NameBuilder::isSafe(proposed, extension))
            problems.append(EvaluationText::quoted(name) + u": unsafe name "_s + EvaluationText::quoted(proposed));
        if (extensionOf(proposed) != extension)
            problems.append(EvaluationText::quoted(name) + u": extension changed to "_s +
                            EvaluationText::quoted(proposed));
    }
    // The count covers the whole list, with the skipped links and the absent "vanished.pdf" in it.
    // When no file was answered, the slowest name is empty and its time 0.0.
    QStringList lines{QString::number(names.size()) + u" files"_s, u"slowest: "_s + EvaluationText::quoted(slowest) +
                                                                       QString::asprintf(" in %.1f s", slowestSeconds)};
    lines += problems.isEmpty() ? QStringList{u"no problems"_s} : problems;
    co_return lines.join(u'\n');
}

} // namespace pellam::Fuzz
