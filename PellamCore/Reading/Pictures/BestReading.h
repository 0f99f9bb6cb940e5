// The best text reading of a picture: a poor first reading tried again turned, then in Hindi, then in any language.
#pragma once

#include "Reading/Pictures/PictureServices.h"

#include <QCoroTask>
#include <QImage>

#include <optional>

namespace pellam::PictureReading {

// How many more letters a reading must have than one of `letters` letters to beat it: an eighth from 48 letters on,
// else 6.
int letterMargin(int letters);

// Whether `candidate` reads better than `best` by words, letters, junk and sureness together.
bool readsBetter(const ReadingMeasures &candidate, const ReadingMeasures &best);

// The best reading of `picture`, from `starting` (read upright first when absent): turned right, left and down when
// the best so far has at most 7 words; in Hindi when it looks misread and the user reads Indian scripts; in any
// language when it still looks misread or is short. Attempts run one after another, each holding one turn of the
// words lane; only the upright first reading counts a miss against the lane. Nothing only when there was no
// starting reading and the upright one gave nothing; never fails. Await it on any thread with an event loop.
QCoro::Task<std::optional<Eyes::Reading>> bestReading(QImage picture, std::optional<Eyes::Reading> starting,
                                                      PictureServices services = PictureServices::standard());

// Dates as papers print them, found by their shape alone ("10/04/2017", "O7/07/17", "2017-04-10", "10 Apr 2017",
// "02-JAN-18"); one whose year is still to come ("14 Mar 2048") is a misread one, and shows no date.
bool showsDate(const QString &text);

// The dates an enlarged copy of `picture` shows, each with a time written beside it ("10/04/2017 18:40"), for a paper
// whose upright `reading` shows none: the small print of a till's date line is what recognition misreads most. Its
// black-and-white copy, where faint print comes out solid, is read too: when both show dates, only those both show
// count, so a digit guessed differently gives no date rather than a wrong one; when one shows none, the other's count.
// Empty when the reading shows a date, the readings of the copies fail, or they agree on none; the plain ladder never
// looks. Two extra readings of the words lane; never fails. Await it on any thread with an event loop.
QCoro::Task<QStringList> datesOfEnlargedCopy(QImage picture, Eyes::Reading reading,
                                             PictureServices services = PictureServices::standard());

} // namespace pellam::PictureReading
