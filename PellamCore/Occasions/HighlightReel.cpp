// Film frames painted with QPainter (y downwards: a height h from the foot is at 720 − h) and encoded by FilmWriter.
#include "Occasions/HighlightReel.h"

#include "Async/Async.h"
#include "Async/Cancelled.h"
#include "Foundation/PellamError.h"
#include "Occasions/FilmWriter.h"
#include "Occasions/Ink.h"
#include "Occasions/KeepsakeFile.h"
#include "Occasions/KeepsakeText.h"

#include <QPainter>

#include <algorithm>

namespace pellam::HighlightReel {
namespace {

// Makes a film whose picture depends on the time alone: paint() draws the slides, then lays the
// title and end cards over them with a changing opacity. make() loads the best stills, lets
// timing() plan the length, and on a pool thread paints and encodes one frame after another into a
// working file, which is committed once the writer has finished. The planned times and the drawing
// share the same constants, so slides and cards meet without gaps.
constexpr int mostSlides = 10;
constexpr int stillPixels = 1600;

double smooth(double x)
{
    // Eases in and out: 0 gives 0, 0.25 gives about 0.16, 1 gives 1. It holds for 0 to 1 only,
    // hence the clamp() at its callers.
    return x * x * (3 - 2 * x);
}

double clamp(double x)
{
    return std::clamp(x, 0.0, 1.0);
}

void paintSlide(QPainter &painter, const QImage &image, int k, double alpha, double progress)
{
    // The larger ratio fills the frame both ways: 1600 × 1200 takes 0.8 and becomes 1280 × 960.
    const double cover = std::max(double(width) / image.width(), double(height) / image.height());
    const double scale = cover * (1.02 + 0.08 * progress);
    const double w = image.width() * scale;
    const double h = image.height() * scale;
    // A share of half the overhang. It stays within ±0.6, so the pan can't uncover an edge; even
    // slides go one way and odd ones the other.
    const double across = k % 2 == 0 ? -0.6 + 1.2 * progress : 0.6 - 1.2 * progress;
    const double upwards = k % 3 == 0 ? 0.4 : -0.3;
    const double left = width / 2.0 - w / 2 + across * (w - width) / 2;
    const double top = height / 2.0 - h / 2 - upwards * (h - height) / 2;
    painter.save();
    painter.setClipRect(0, 0, width, height);
    painter.setOpacity(alpha);
    painter.drawImage(QRectF(left, top, w, h), image);
    painter.restore();
}

void paintCard(QPainter &painter, double alpha, const auto &content)
{
    if (alpha <= 0.001)
        return;
    painter.save();
    painter.setOpacity(alpha);
    // The paper is as see-through as the text, so the whole card fades over the slide beneath.
    painter.fillRect(QRectF(0, 0, width, height), Ink::paper);
    content();
    KeepsakeText::centred(painter, QStringLiteral("QUILLORY"), {"HiraginoSans-W5", 11, Ink::muted, 2.4}, width / 2.0,
                          height - 40);
    painter.restore();
}

} // namespace

Timing timing(double seconds, int slides)
{
    Timing result;
    // Needs at least one slide. For 20 seconds and 10 slides, 1.56 is raised to 2.2 and the film
    // runs 26.4 seconds, longer than wished.
    result.each = std::max((seconds - titleLength - endLength) / slides, shortestSlide);
    result.total = result.each * slides + titleLength + endLength;
    result.frames = int(result.total * fps);
    return result;
}

QList<Still> slides(const QList<Still> &stills)
{
    QList<Still> kept;
    for (const Still &still : stills) {
        kept.append(still);
        // Trimming after each addition keeps the list at ten, as keepBest() drops one still per
        // call.
        keepBest(kept);
    }
    Stills::sort(kept);
    return kept;
}

void keepBest(QList<Still> &kept)
{
    if (kept.size() <= mostSlides)
        return;
    // The lowest score goes; of equal ones the latest in time order; of stills equal in that too the last added.
    const auto worse = [](const Still &a, const Still &b) {
        if (a.score != b.score)
            return a.score < b.score;
        return Stills::before(b, a);
    };
    qsizetype worst = 0;
    for (qsizetype index = 1; index < kept.size(); ++index) {
        if (!worse(kept[worst], kept[index]))
            worst = index;
    }
    kept.removeAt(worst);
}

void paint(QPainter &painter, double time, const QList<Still> &slides, const Timing &timing, const QString &title,
           const QString &subtitle)
{
    // The first slide starts at 1.9 seconds, beneath the title card as that begins to fade.
    const double base = titleLength - fade;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(QRectF(0, 0, width, height), Ink::paper);
    for (int k = 0; k < slides.size(); ++k) {
        const double start = base + timing.each * k;
        // Each slide outlasts its turn by one fade, under the next one coming in: with 2.2 seconds
        // each, the first runs from 1.9 to 4.8 and the second starts at 4.1.
        const double end = start + timing.each + fade;
        if (time < start || time > end)
            continue;
        const double local = time - start;
        double alpha = smooth(clamp(local / fade));
        // No slide follows the last one, so it fades to paper itself, and is gone just as the end
        // card starts to appear.
        if (k == slides.size() - 1)
            alpha *= 1 - smooth(clamp((time - (end - fade)) / fade));
        paintSlide(painter, slides[k].image, k, alpha, local / (timing.each + fade));
    }
    // The title drifts up by 8 pixels during the first 0.9 seconds.
    const double lift = smooth(clamp(time / rise)) * 8;
    paintCard(painter, 1 - smooth(clamp((time - base) / fade)), [&] {
        KeepsakeText::centred(painter, title, {"HiraMinProN-W6", 54, Ink::sumi}, width / 2.0, height - 366 - lift);
        KeepsakeText::centred(painter, subtitle, {"HiraMinProN-W3", 24, Ink::plum}, width / 2.0, height - 320 - lift);
    });
    paintCard(painter, smooth(clamp((time - (timing.total - endLength)) / endFade)), [&] {
        Ink::blossom(painter, {width / 2.0, height - 380.0}, 26);
        KeepsakeText::centred(painter, title, {"HiraMinProN-W3", 26, Ink::plum}, width / 2.0, height - 320);
    });
}

QCoro::Task<FileUrl> make(QList<FileUrl> files, QString title, QString subtitle, FileUrl output, double seconds,
                          CancelToken cancel)
{
    // Only the best are kept as they load, however many files there are.
    const QList<Still> chosen = co_await Stills::load(files, stillPixels, true, cancel, keepBest);
    // Also keeps timing() from dividing by zero slides.
    if (chosen.isEmpty())
        throw PellamError::missing(files.isEmpty() ? output : files.first());
    const Timing plan = timing(seconds, int(chosen.size()));
    KeepsakeFile file(output);
    // The lambda may hold references because this coroutine, which owns the locals, waits until it
    // is done.
    co_await onPool([&] {
        const std::unique_ptr<FilmWriter> writer = FilmWriter::open(file.workingPath(), {});
        QImage frame(width, height, QImage::Format_ARGB32_Premultiplied);
        for (int index = 0; index < plan.frames; ++index) {
            // Asked before every frame, so cancelling takes effect within one frame's work; the
            // exception skips the commit.
            if (cancel.isCancelled())
                throw Cancelled();
            QPainter painter(&frame);
            paint(painter, double(index) / fps, chosen, plan, title, subtitle);
            // Painting must have ended before the writer reads the image.
            painter.end();
            writer->write(frame);
        }
        writer->finish();
    });
    // Reached only when every frame and the index were written without an exception.
    co_return file.commit();
}

} // namespace pellam::HighlightReel
