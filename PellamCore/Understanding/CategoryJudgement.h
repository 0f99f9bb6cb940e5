// What kind of file a file is and how sure that is, from its type, its printed codes and the words of its name,
// title and text.
#pragma once

#include "Records/FileCategory.h"
#include "Records/FileContent.h"
#include "Records/FileFacts.h"

#include <optional>

// A pure, synchronous judgement that uses no model: any thread may call it at any time; it holds no lock and writes
// nothing shared (the word tables it reads are built once, on first use). Only the type test may read the file's
// first bytes (TypeCategories.h). It never fails: a missing title, text, type or code list counts as empty.
namespace pellam::Classifier {

// How sure a judgement is, ordered weak < likely < certain.
enum class Certainty : int { weak = 0, likely = 1, certain = 2 };

// The certainty of an integer 0 to 2; nothing for any other.
std::optional<Certainty> certaintyFrom(int value);

struct Judgement
{
    FileCategory category;
    Certainty certainty;

    friend bool operator==(const Judgement &, const Judgement &) = default;
};

// The category and certainty of a file: settled by its type or a printed code when they settle it; a plain document
// when it says what it is about or is plainly headed; otherwise the paper category whose sign words score best
// (CategorySigns.h), letters, forms and plain documents kept out of the paper categories unless a title line names
// one; a fallback category with little certainty when no category scores enough.
Judgement judge(const FileFacts &facts, const FileContent &content);

} // namespace pellam::Classifier
