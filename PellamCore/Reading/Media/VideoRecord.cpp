// Reading a video's own tags, chapters and subtitles.
#include "Reading/Media/VideoRecord.h"

#include "Async/Async.h"
#include "Platform/SubtitleTrack.h"
#include "Platform/VideoFile.h"

#include <QtEndian>

using namespace Qt::Literals::StringLiterals;

namespace pellam::VideoReader {
namespace {

constexpr qsizetype longestNote = 400;
constexpr qsizetype mostChapters = 40;
constexpr qsizetype mostSubtitleCharacters = 2999;
constexpr qsizetype boxHeader = 8;

// The tag names FFmpeg gives the common, QuickTime and iTunes items, in the order they are tried.
const QStringList titleTags{u"title"_s, u"com.apple.quicktime.title"_s};
const QStringList noteTags{u"description"_s, u"com.apple.quicktime.description"_s, u"comment"_s};
const QStringList artistTags{u"artist"_s, u"com.apple.quicktime.artist"_s};
const QStringList makeTags{u"make"_s, u"com.apple.quicktime.make"_s};
const QStringList modelTags{u"model"_s, u"com.apple.quicktime.model"_s};
const QStringList softwareTags{u"software"_s, u"com.apple.quicktime.software"_s, u"encoder"_s};

// The first of the tags that holds more than white space, trimmed.
std::optional<QString> value(const QHash<QString, QString> &tags, const QStringList &names)
{
    for (const QString &name : names) {
        const QString found = tags.value(name).trimmed();
        if (!found.isEmpty())
            return found;
    }
    return std::nullopt;
}

FileContent recordOf(const VideoFile::Record &stored)
{
    FileContent content;
    content.documentTitle = value(stored.tags, titleTags);
    if (const auto note = value(stored.tags, noteTags))
        content.note = note->left(longestNote);
    content.artist = value(stored.tags, artistTags);
    QStringList camera;
    for (const QStringList *names : {&makeTags, &modelTags}) {
        if (const auto part = value(stored.tags, *names))
            camera.append(*part);
    }
    if (!camera.isEmpty())
        content.camera = camera.join(u' ');
    content.software = value(stored.tags, softwareTags);
    for (const QStringList &titles : stored.chapters.mid(0, mostChapters)) {
        for (const QString &title : titles) {
            if (!title.isEmpty())
                content.chapters.append(title);
        }
    }
    return content;
}

QString utf8(const char *bytes, qsizetype size)
{
    return QString::fromUtf8(bytes, size).trimmed();
}

// The cue texts of the boxes in [from, to): "payl" boxes give their text, "vttc" boxes are walked inside; a box
// that is too small or runs past the range ends the walk.
void walk(const QByteArray &sample, qsizetype from, qsizetype to, QStringList &texts)
{
    qsizetype at = from;
    while (to - at >= boxHeader) {
        const quint32 size = qFromBigEndian<quint32>(sample.constData() + at);
        if (size < boxHeader || qsizetype(size) > to - at)
            return;
        const QByteArray type = sample.mid(at + 4, 4);
        if (type == "payl")
            texts.append(utf8(sample.constData() + at + boxHeader, qsizetype(size) - boxHeader));
        else if (type == "vttc")
            walk(sample, at + boxHeader, at + qsizetype(size), texts);
        at += qsizetype(size);
    }
}

// Takes the subtitle texts until they pass the limit; repeated cues are taken once.
class SubtitleText
{
public:
    bool take(const SubtitleTrack::Sample &sample)
    {
        const QString text = sample.text ? sample.text->trimmed() : subtitleText(sample.bytes);
        if (text.isEmpty() || (!m_texts.isEmpty() && m_texts.last() == text))
            return true;
        m_texts.append(text);
        m_characters += text.size();
        return m_characters <= mostSubtitleCharacters;
    }
    QString joined() const { return m_texts.join(u' '); }

private:
    QStringList m_texts;
    qsizetype m_characters = 0;
};

} // namespace

QCoro::Task<FileContent> readRecord(FileUrl of)
{
    const std::optional<VideoFile::Record> stored =
        co_await onParserPool([of = std::move(of)] { return VideoFile::record(of); });
    co_return stored ? recordOf(*stored) : FileContent();
}

QCoro::Task<QString> subtitles(FileUrl of)
{
    co_return co_await onParserPool([of = std::move(of)] {
        SubtitleText text;
        SubtitleTrack::read(of, [&text](const SubtitleTrack::Sample &sample) { return text.take(sample); });
        return text.joined();
    });
}

QString subtitleText(const QByteArray &sample)
{
    if (sample.size() < 2)
        return {};
    const QByteArray type = sample.mid(4, 4);
    if (sample.size() >= boxHeader && (type == "vttc" || type == "vtte" || type == "vtta")) {
        QStringList texts;
        walk(sample, 0, sample.size(), texts);
        return texts.join(u' ');
    }
    const quint16 length = qFromBigEndian<quint16>(sample.constData());
    if (length == 0 || sample.size() - 2 < length)
        return {};
    return utf8(sample.constData() + 2, length);
}

} // namespace pellam::VideoReader
