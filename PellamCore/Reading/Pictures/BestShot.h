// Photos: which files count as photos, a photo's look, sets of near-identical shots with their best, and the best
// photo of a group of files.
#pragma once

#include "Async/CancelToken.h"
#include "Foundation/FileUrl.h"
#include "Reading/Pictures/PhotoLooks.h"
#include "Records/ContentType.h"

#include <QCoroTask>
#include <QList>

#include <functional>
#include <optional>

namespace pellam {

// One set of near-identical photos, named by its best. A plain value; `others` are in order of merit and never
// empty in a set made here.
struct SimilarPhotos
{
    FileUrl best;
    QList<FileUrl> others;

    const FileUrl &id() const { return best; }
    // The best, then the others.
    QList<FileUrl> all() const { return QList<FileUrl>{best} + others; }

    friend bool operator==(const SimilarPhotos &, const SimilarPhotos &) = default;
};

// Stateless operations: what they learn of photos lives in PhotoLooks::shared(), and the health of the measuring in
// the pictures lane (Eyes::pictures()). Any thread with an event loop may call them, several at once; one call
// measures its photos one after the other. None fails: a photo that can't be measured has no print (it is in no set
// and is measured again next time) or no aesthetics (score 0, not a utility picture); a resting lane gives neither.
namespace BestShot {

// The photo types, in order: JPEG, HEIC, PNG, TIFF, raw camera pictures, WebP.
const QList<ContentType> &photoTypes();

// Whether the file's extension names a photo type.
bool isPhoto(const FileUrl &url);

// The photo's look: the cache's while the file is unchanged, else freshly measured (and handed to the cache).
QCoro::Task<PhotoLook> look(FileUrl url);

// The sets among the first `limit` photos of `urls` (others are passed over), looked at in order; an empty list
// when `cancel` is cancelled before every photo has been looked at.
QCoro::Task<QList<SimilarPhotos>> sets(QList<FileUrl> urls, int limit, CancelToken cancel = {});

// How far apart two prints are; nothing when it can't be told.
using Distance = std::function<std::optional<float>(const FeaturePrint &walked, const FeaturePrint &member)>;

// The sets of near-identical looks, pure and quick:
//  1. Utility pictures and looks without a print are left out.
//  2. The rest are walked in the order taken (undated first), then by file name (canonically composed, in the order
//     of Unicode scalars), the sort stable.
//  3. A look joins the newest group when it is close both to that group's first and to its latest look, else it
//     starts a group; older groups are never joined again. Close: within 1200 seconds and 0.26 apart when both are
//     dated, else 0.16 apart; a distance that can't be told, or is not a number, is not close.
//  4. Groups of one are dropped; in each other group the highest score is best, then the most bytes, then the
//     earliest walked; the sets come in the order their groups were started.
QList<SimilarPhotos> sets(const QList<PhotoLook> &looks, const Distance &distance = {});

// The best-scoring photo that is not a utility picture among the first 60 photos of `urls` (the earliest wins a
// tie); without one, the first photo of `urls`; nothing when none is a photo.
QCoro::Task<std::optional<FileUrl>> best(QList<FileUrl> urls);

} // namespace BestShot

} // namespace pellam
