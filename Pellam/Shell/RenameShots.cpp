// Drawing the rename review in its states, over an engine whose answers wait until the pictures want them.
#include "Shell/RenameShots.h"

#include "Look/EnvironmentValues.h"
#include "Model/AppModel.h"
#include "Model/HistoryKeeping.h"
#include "Model/Preferences.h"
#include "Model/RenameInPlace.h"
#include "Screens/Rename/RenameReview.h"
#include "Screens/Rename/RenameWindow.h"

#include "Async/FirstAnswer.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QQuickWindow>
#include <QTimer>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace pellam::RenameShots {
namespace {

// Names by file name, each given once the gate opens; a file it has no name for keeps its own.
class GatedEngine final : public NamingEngine
{
public:
    explicit GatedEngine(QHash<QString, QString> names) : m_names(std::move(names)) {}

    void open()
    {
        // Set before the waiting calls are woken: one that asks for its next file straight away
        // then passes, instead of waiting at a gate nobody opens again. The list is emptied by the
        // exchange before the walk, so the walk can't be upset by changes to it.
        m_open = true;
        for (const auto &waiting : std::exchange(m_waiting, {}))
            waiting->give(true);
    }

    QCoro::Task<Proposal> firstAnswer(FileUrl file, FileUrl, double, CancelToken) const override
    {
        // Each call before the opening waits at a gate of its own, held by the call and by the
        // list together. The cancel token is not looked at, so such a call goes on only through
        // `open`.
        if (!m_open) {
            auto gate = std::make_shared<FirstAnswer<bool>>();
            m_waiting.append(gate);
            co_await gate->wait();
        }
        // "scan_0412.txt" gives "Power bill 2026-03.txt"; "Lease agreement.txt" is not in the
        // table and gives itself.
        co_return Proposal(file, m_names.value(file.fileName(), file.fileName()), std::nullopt, FileCategory::other, {},
                           Proposal::Source::basicRules, std::nullopt);
    }
    Proposal duplicate(const FileUrl &file, const FileUrl &, const FileUrl &) const override
    {
        return Proposal(file, file.fileName(), std::nullopt, FileCategory::other, {}, Proposal::Source::unchanged,
                        std::nullopt);
    }
    QList<FileUrl> readingOrder(const QList<FileUrl> &files) const override { return files; }
    // The second looks change nothing and finish at once, so the first answer is what the pictures
    // show.
    QCoro::Task<Proposal> sharpened(Proposal first, FileUrl, double) const override { co_return first; }
    QCoro::Task<Proposal> readAgain(Proposal waiting, FileUrl, bool, double) const override { co_return waiting; }
    QCoro::Task<std::optional<Proposal>> proposal(FileUrl, FileUrl, double) const override { co_return std::nullopt; }

private:
    QHash<QString, QString> m_names;
    bool m_open = false;
    mutable QList<std::shared_ptr<FirstAnswer<bool>>> m_waiting;
};

// Lets the window's animations run for `milliseconds` of real time.
void wait(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// A finished review stays for its picture: its close never comes.
QCoro::Task<bool> never(std::chrono::milliseconds, CancelToken token)
{
    // Only a cancel gives an answer here, and that answer is false. The callback shares ownership,
    // so the object it wakes is still there whenever the cancel comes.
    auto woken = std::make_shared<FirstAnswer<bool>>();
    const int callback = token.onCancel([woken] { woken->give(false); });
    const bool done = co_await woken->wait();
    // The callback has done its work once the wait is over, so it doesn't stay behind in the
    // token.
    token.removeCallback(callback);
    co_return done;
}

} // namespace

// The order of the steps makes the states. The review opens while the engine's gate is shut and
// shows reading; opening the gate lets the names in and makes it ready; applying renames the files
// on disk and finishes it.
QStringList take(AppModel &model, QQmlEngine &engine, const QDir &folder)
{
    const QDir files(model.profile().supportFolder().appending(u"Renamed"_s).path());
    files.mkpath(u"."_s);
    QImage receipt(300, 400, QImage::Format_RGB32);
    receipt.fill(QColor(0xF4, 0xEF, 0xE6));
    receipt.save(files.filePath(u"IMG_8823.png"_s));
    for (const QString &name : {u"scan_0412.txt"_s, u"Lease agreement.txt"_s}) {
        QFile file(files.filePath(name));
        // Nothing is written when the file can't be opened; both failures end in the same error.
        if (!file.open(QIODevice::WriteOnly) || file.write("A paper.\n") < 0)
            throw std::runtime_error("The file " + name.toStdString() + " could not be written");
    }
    const QList<FileUrl> chosen{FileUrl::fromPath(files.filePath(u"IMG_8823.png"_s)),
                                FileUrl::fromPath(files.filePath(u"scan_0412.txt"_s)),
                                FileUrl::fromPath(files.filePath(u"Lease agreement.txt"_s))};
    // "Lease agreement.txt" is left out on purpose: keeping its name makes it the row that already
    // fits.
    const auto gated = std::make_shared<GatedEngine>(QHash<QString, QString>{
        {u"IMG_8823.png"_s, u"Uber receipt 2026-10-14.png"_s},
        {u"scan_0412.txt"_s, u"Power bill 2026-03.txt"_s},
    });
    RenameInPlace renaming(RenameInPlace::Sources{
        .settings = [&model] { return model.preferences().settings(); },
        .makeEngine = [gated](const PellamSettings &, const Lessons &) { return gated; },
        .showsIsland = [] { return false; },
        .island = std::make_shared<RecordingIsland>(),
        .notices = std::make_shared<NoNotices>(),
        .record = [&model](const QList<HistoryEntry> &entries) { model.historyKeeping().record(entries); },
        .withSpring = [&model](const char *spring,
                               const std::function<void()> &change) { model.withSpring(spring, change); },
        .pause = never,
    });
    // Declared after `renaming`, with the window last: they are destroyed in reverse, so neither
    // outlives what it was given.
    RenameReview review(renaming);
    RenameWindow window(review, engine, true);
    QStringList written;
    const auto shoot = [&](const QString &state) {
        // The state "ready" gives "rename-ready-light.png" and then "rename-ready-dark.png"; three
        // states make six files. The window stays dark until the next state sets it light again.
        for (const bool dark : {false, true}) {
            window.environment()->setAppearance(dark ? u"dark"_s : u"light"_s);
            // A changed appearance needs time to be drawn; a picture taken at once could show the
            // old colours or a blend.
            wait(300);
            const QString file = folder.filePath(u"rename-%1-%2.png"_s.arg(state, dark ? u"dark"_s : u"light"_s));
            const QImage picture = window.window()->grabWindow();
            if (picture.isNull() || !picture.save(file))
                throw std::runtime_error("The picture " + file.toStdString() + " could not be drawn or written");
            written.append(file);
        }
    };

    renaming.openReview(chosen);
    wait(400);
    shoot(u"reading"_s);
    gated->open();
    // This pause has to cover both the arrival of three answers and the animations they start.
    wait(900);
    shoot(u"ready"_s);
    renaming.apply();
    wait(1500);
    shoot(u"finished"_s);
    // The review can't close by itself, because its pause never runs out.
    renaming.close();
    return written;
}

} // namespace pellam::RenameShots
