// Sampling, measuring, picking and reading a video's frames.
#include "Reading/Media/VideoLooking.h"

#include "Async/Async.h"
#include "Platform/VideoFrames.h"
#include "Reading/Media/FramePicker.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace pellam::VideoReader {
namespace {

// Longest side of the decoded frames. The readings get the picture at this size; only the
// measuring works on a smaller grey copy.
constexpr int decodedSide = 1280;
constexpr int framesPicked = 3;
constexpr float surestLabels = 0.35F;
constexpr qsizetype labelsPerFrame = 4;
constexpr qsizetype mostLabels = 8;

struct Frame
{
    FramePicker::Sample sample;
    QImage image;
};

QList<Frame> sampledFrames(const FileUrl &url, double seconds)
{
    const int count = FramePicker::sampleCount(seconds);
    // The tolerance is half the spacing between samples, so each request reaches just to the edges
    // of its own slice. Ten samples over 100 s are asked for at 5, 15, ... 95 s, each give or take
    // 5 s.
    VideoFrames::Request request{.longestSide = decodedSide, .tolerance = seconds / count * 0.5};
    for (int index = 0; index < count; ++index)
        request.times.append((index + 0.5) * seconds / count);
    QList<Frame> frames;
    for (const std::optional<VideoFrames::Frame> &frame : VideoFrames::decode(url, request)) {
        // Frames that could not be decoded are dropped, so the list can be shorter than the sample
        // count, or empty.
        if (!frame)
            continue;
        const QByteArray pixels = FramePicker::grey(frame->image, FramePicker::smallWidth, FramePicker::smallHeight);
        frames.append({FramePicker::sample(pixels, frame->time), frame->image});
    }
    return frames;
}

QStringList sureLabels(const QList<Eyes::Label> &labels)
{
    QStringList names;
    for (const Eyes::Label &label : labels) {
        // Takes the first four that pass, in the order given, without sorting by confidence. A
        // label at exactly the threshold is left out.
        if (label.confidence > surestLabels && names.size() < labelsPerFrame)
            names.append(label.name);
    }
    return names;
}

// Whose frame gets which look: a close one for the picked, a quick one for the other good frames, none otherwise.
std::optional<bool> lookFor(const FramePicker::Sample &sample, const QList<FramePicker::Sample> &picked)
{
    // The time serves as the frame's identity. Exact comparison of doubles works only while picked
    // samples keep their time unchanged.
    const bool isPicked = std::any_of(picked.cbegin(), picked.cend(),
                                      [&sample](const FramePicker::Sample &one) { return one.time == sample.time; });
    if (isPicked)
        return true;
    if (FramePicker::isGood(sample))
        return false;
    return std::nullopt;
}

// The looks merged in frame order into the record's text, labels, faces and missed words.
void merge(const QList<FrameLook> &looks, FileContent &content)
{
    QStringList lines;
    QSet<QString> seen;
    QStringList labels;
    for (const FrameLook &one : looks) {
        // A quick look turns a missing answer into an empty list, so only a close look can set
        // this.
        if (one.close && !one.lines)
            content.wordsMissed = true;
        for (const QString &line : one.lines.value_or(QStringList())) {
            // The first spelling seen is kept: "EXIT" followed by "Exit" gives one line, "EXIT".
            if (!seen.contains(line.toCaseFolded())) {
                seen.insert(line.toCaseFolded());
                lines.append(line);
            }
        }
        labels.append(one.labels);
        // The largest count in one frame, not the sum, as the same face may show in several: 2, 3
        // and 1 faces give 3.
        content.faceCount = std::max(content.faceCount, int(one.faces.size()));
        for (const double face : one.faces)
            content.largestFace = std::max(content.largestFace, face);
    }
    content.text = lines.join(u'\n');
    // Repeats go before the cut, so they don't use up places: three close looks can bring twelve
    // labels, of which eight stay.
    labels.removeDuplicates();
    content.imageLabels = labels.mid(0, mostLabels);
}

} // namespace

QCoro::Task<FileContent> look(FileUrl at, double seconds, PictureServices services)
{
    const QList<Frame> frames = co_await onParserPool([at, seconds] { return sampledFrames(at, seconds); });
    QList<FramePicker::Sample> samples;
    for (const Frame &frame : frames)
        samples.append(frame.sample);
    FileContent content;
    content.stillness = FramePicker::stillness(samples);
    const QList<FramePicker::Sample> picked = FramePicker::pick(samples, framesPicked);
    for (const FramePicker::Sample &one : picked)
        content.goodFrames.append(one.time);

    // Every look starts at once; the merge follows the frame order, whatever order they end in.
    std::vector<QCoro::Task<FrameLook>> started;
    for (const Frame &frame : frames) {
        // The condition tests whether there is a look at all, not its kind: a contained false
        // still starts a quick look.
        if (const std::optional<bool> close = lookFor(frame.sample, picked))
            started.push_back(lookClosely(frame.image, *close, services));
    }
    QList<FrameLook> looks;
    for (QCoro::Task<FrameLook> &task : started)
        looks.append(co_await task);
    merge(looks, content);
    co_return content;
}

QCoro::Task<FrameLook> lookClosely(QImage at, bool close, PictureServices services)
{
    if (!close)
        co_return FrameLook{.lines = (co_await services.lines(at, true)).value_or(QStringList())};
    // All three calls are made before the first await, so they overlap; awaiting each where it is
    // called would run them in turn.
    auto lines = services.lines(at, false);
    auto labels = services.labels(at);
    auto faces = services.faces(at);
    // The lines stay absent when there was no answer, which merge() needs to report missed words;
    // missing labels or faces just become empty lists.
    FrameLook seen{.close = true, .lines = co_await lines};
    seen.labels = sureLabels((co_await labels).value_or(QList<Eyes::Label>()));
    seen.faces = (co_await faces).value_or(QList<double>());
    co_return seen;
}

} // namespace pellam::VideoReader
