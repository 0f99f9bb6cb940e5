// The categories a file's outward facts settle without reading it, and the category to fall back on when reading
// settles nothing.
#pragma once

#include "Foundation/FileUrl.h"
#include "Records/FileCategory.h"
#include "Records/FileContent.h"
#include "Records/FileFacts.h"

#include <optional>

// Pure functions of a file's facts; only isTransportStream() reads the file (its first 377 bytes, on the calling
// thread). Any thread may call them; none fails. The extension meant is FileFacts::fileExtension lower-cased.
namespace pellam::Classifier {

// The category the file's extension or type settles (source code, video, screenshot, installer, archive, e-book,
// audio, other), or nothing when the content must decide: the formats the content reader reads, PDFs, pictures,
// texts and word-processor documents.
std::optional<FileCategory> fixedCategory(const FileFacts &facts);

// Whether the file is an MPEG transport stream: the sync byte 0x47 at offsets 0, 188 and 376. A file that can't be
// read, or is shorter, is not (one line in logUnderstanding when it can't be read).
bool isTransportStream(const FileUrl &url);

// The category the file format alone suggests: spreadsheet, presentation, or ticket for a wallet pass; else nothing.
std::optional<FileCategory> formatKind(const FileFacts &facts);

// The category of a file whose content settled nothing: its format kind, else document for a paper or anything
// that is no picture, photo for a camera format, graphic for other pictures.
FileCategory fallbackCategory(const FileFacts &facts);
// The same, with a picture's content telling whether it shows a paper page.
FileCategory fallbackCategory(const FileFacts &facts, const FileContent &content);

// True for the categories whose files are named from what they hold: screenshot, ebook, archive, audio and video.
bool namedFromContent(FileCategory category);

} // namespace pellam::Classifier
