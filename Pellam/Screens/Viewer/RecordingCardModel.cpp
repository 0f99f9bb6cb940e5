/*
 * Turns a recording into a chaptered outline and hands that outline out as rows for the view,
 * clipboard text or a text file. Setting the URL clears the outline and starts a coroutine that
 * transcribes the file, then builds the outline from the transcript's segments; a generation
 * number lets it drop results for a file since replaced. Copying and saving work from the finished
 * outline and do nothing before there is one. Both ways of saving end in the same write function,
 * which reports its own failures.
 */
#include "Screens/Viewer/RecordingCardModel.h"

#include "Foundation/FileUrl.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QVariantMap>

namespace pellam {

using namespace Qt::Literals::StringLiterals;

RecordingCardModel::RecordingCardModel(const ViewerServices &services, QObject *parent)
    : QObject(parent), m_services(services)
{}

QString RecordingCardModel::time(double seconds)
{
    // The fraction is cut, not rounded: 3599.9 gives "59:59", and 3725.9 becomes 3725, which gives
    // "1:02:05".
    const qint64 whole = qint64(seconds);
    if (whole < 3600)
        return QString::asprintf("%lld:%02lld", whole / 60, whole % 60);
    return QString::asprintf("%lld:%02lld:%02lld", whole / 3600, (whole / 60) % 60, whole % 60);
}

QString RecordingCardModel::fileText(const RecordingOutline &outline)
{
    QString text;
    if (outline.title)
        text += *outline.title + u"\n\n"_s;
    for (const RecordingOutline::Chapter &chapter : outline.chapters)
        text += u"["_s + time(chapter.start) + u"] "_s + chapter.title + u'\n' + chapter.text + u"\n\n"_s;
    return text;
}

QUrl RecordingCardModel::suggestion(const QUrl &recording)
{
    if (!recording.isLocalFile())
        return {};
    const FileUrl file = FileUrl::fromPath(recording.toLocalFile());
    return QUrl::fromLocalFile(file.parent().appending(file.baseName() + u" transcript.txt"_s).path());
}

void RecordingCardModel::setUrl(const QUrl &url)
{
    // Generation 0 means no URL was set yet, so a first empty URL still goes through and ends the
    // listening state.
    if (url == m_url && m_generation > 0)
        return;
    m_url = url;
    m_listening = true;
    m_outline.reset();
    emit urlChanged();
    emit changed();
    listen(this, ++m_generation);
}

QCoro::Task<> RecordingCardModel::listen(QPointer<RecordingCardModel> card, quint64 generation)
{
    const auto current = [&] { return card && card->m_generation == generation; };
    std::optional<RecordingOutline> outline;
    // Any other URL skips to the end without an outline, so listening still ends and heardOut() is
    // still sent.
    if (card->m_url.isLocalFile()) {
        const ViewerServices &services = card->m_services;
        const std::optional<SpeechReader::Transcript> heard =
            co_await services.listen(FileUrl::fromPath(card->m_url.toLocalFile()), longest);
        if (!current())
            co_return;
        if (heard)
            outline = co_await card->m_services.outline(heard->segments, heard->duration);
        // Asked again because building the outline is a second wait, during which the card may
        // have gone or moved on.
        if (!current())
            co_return;
    }
    card->m_outline = std::move(outline);
    card->m_listening = false;
    emit card->changed();
    emit card->heardOut();
}

QVariantList RecordingCardModel::chapters() const
{
    QVariantList rows;
    if (!m_outline)
        return rows;
    // The help text is cut to the chapter's first 400 characters; fileText() writes it whole.
    for (const RecordingOutline::Chapter &chapter : m_outline->chapters)
        rows.append(QVariantMap{
            {u"time"_s, time(chapter.start)}, {u"title"_s, chapter.title}, {u"help"_s, chapter.text.left(400)}});
    return rows;
}

QVariantMap RecordingCardModel::texts() const
{
    return {{u"label"_s, u"What's said"_s},
            {u"listening"_s, u"Listening…"_s},
            {u"noSpeech"_s, u"No speech this computer can read in this recording. Transcripts need the English speech "
                            "model, which comes with the pocketsphinx-en-us package."_s},
            {u"copy"_s, u"Copy Transcript"_s},
            {u"save"_s, u"Save…"_s}};
}

void RecordingCardModel::copyTranscript()
{
    if (m_outline)
        m_services.copy(m_outline->transcript());
}

void RecordingCardModel::saveTranscript()
{
    // The outline is copied into the coroutine's own parameter, so a later setUrl() that resets
    // m_outline doesn't touch it.
    if (m_outline)
        saveAs(this, *m_outline);
}

QCoro::Task<> RecordingCardModel::saveAs(QPointer<RecordingCardModel> card, RecordingOutline outline)
{
    const std::optional<QUrl> chosen = co_await card->m_services.saveAs(card->suggestedFile());
    // The card may be destroyed while the save panel is open.
    if (!card)
        co_return;
    // The outline asked for is saved, even when the card has since moved to another file.
    if (chosen)
        card->write(outline, *chosen);
    emit card->saveDone();
}

bool RecordingCardModel::save(const QUrl &file)
{
    // Without an outline this is false and no message is told; messages come from write() alone.
    return m_outline && write(*m_outline, file);
}

bool RecordingCardModel::write(const RecordingOutline &outline, const QUrl &file)
{
    QSaveFile saved(file.toLocalFile());
    // QSaveFile writes to a temporary file that replaces the target only in commit(), so a failure
    // at an earlier step leaves an existing file as it was. The local check comes first, since any
    // other URL gives an empty path.
    if (file.isLocalFile() && saved.open(QIODevice::WriteOnly) && saved.write(fileText(outline).toUtf8()) >= 0 &&
        saved.commit())
        return true;
    m_services.tell(u"Quillory couldn’t save the transcript: "_s + saved.errorString());
    return false;
}

} // namespace pellam
