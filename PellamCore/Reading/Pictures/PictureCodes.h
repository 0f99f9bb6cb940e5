// The printed codes of a picture: its bar codes found and their payloads read.
#pragma once

#include "Records/PrintedCode.h"

#include <QCoroTask>
#include <QImage>
#include <QList>
#include <QStringList>

// Awaited on a thread with an event loop (the picture and PDF readers' tasks); the search itself runs on a worker
// thread under an 8-second limit. Never fails: a search that fails or runs out of time gives an empty list.
namespace pellam::Codes {

// Whether `picture` shows a code or the finder pattern of one (BarcodeScanner::showsCode): the quick test of a small
// drawing before a large one is searched. A test that fails or runs out of time counts as a code shown.
QCoro::Task<bool> shown(QImage picture);

// The payload texts of the two-dimensional codes in `picture`, in the order they were found.
QCoro::Task<QStringList> payloads(QImage picture);

// The codes that `picture` carries, each payload through the parser chain, without duplicates, in payload order.
QCoro::Task<QList<PrintedCode>> read(QImage picture);

// The records the payloads give, in order, each kept once.
QList<PrintedCode> codesOf(const QStringList &payloads);

} // namespace pellam::Codes
