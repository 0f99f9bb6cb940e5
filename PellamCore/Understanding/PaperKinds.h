// The trained paper-kind text classifiers: what kind of paper a text is, by their label hypotheses, with texts in
// other languages sent to their own model.
#pragma once

#include "Records/FileCategory.h"
#include "Understanding/TextModel.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <mutex>
#include <optional>

// Three text models (TextModel.h) may be installed: "PaperKinds" (the main one), "PaperWords" (a second over the same
// labels, averaged with the first) and "PaperWorld" (for texts in other languages), each in "<name>.json" in the
// model folders. Without a model every answer is "no opinion": no hypotheses, no kind. The callers own the
// thresholds they apply. Any thread may call every function; the models are immutable once loaded.
namespace pellam::PaperKinds {

using Hypothesis = LabelGuess;

struct Kind
{
    FileCategory category;
    double probability; // a sum of label probabilities; it may exceed the best single one

    friend bool operator==(const Kind &, const Kind &) = default;
};

// The paper-kind models found in one list of folders. Each model is loaded on its first use, once (safe under
// concurrent first use); one that fails to load stays missing for the life of the object, and later folders are
// not tried for it.
class Models
{
public:
    explicit Models(QStringList folders);
    Models(const Models &) = delete;
    Models &operator=(const Models &) = delete;

    // The models of the standard model folders (ModelFile::standardFolders()), for the life of the program.
    static const Models &shared();

    const TextModel *main() const { return loaded(m_main); }
    const TextModel *words() const { return loaded(m_words); }
    const TextModel *world() const { return loaded(m_world); }

private:
    struct Slot
    {
        QString name;
        std::once_flag once;
        std::optional<TextModel> model;
    };

    const TextModel *loaded(Slot &slot) const;

    QStringList m_folders;
    mutable Slot m_main;
    mutable Slot m_words;
    mutable Slot m_world;
};

// The label each model's fine labels ("utility_bill", "shop_receipt", …) belong to; 72 labels.
const QHash<QString, FileCategory> &fineKinds();

// The language of the text (a BCP 47 code) when it is, with a probability of at least 0.8, one of German, French,
// Spanish, Italian, Portuguese, Dutch, Japanese, Chinese (simplified or traditional), Korean, Russian, Arabic,
// Turkish or Indonesian, and, unless Japanese or Chinese, at least half its words have more than two letters (so a
// text of codes and fragments never counts). Only the first 1500 characters are identified.
std::optional<QString> otherLanguage(const QString &text);

// The label hypotheses for the text's first 1500 characters, highest first, at most 8: the world model's for a text
// in another language (with 8 words or 60 characters at least, else none); else, for a text of at least 8 words,
// the main model's, each label's probability averaged with the second model's when that one is installed (a label
// one list lacks counts 0 there).
QList<Hypothesis> hypotheses(const QString &text, const Models &models = Models::shared());

// The category whose labels' probabilities sum highest (a hypothesis naming neither a fine label nor a category is
// skipped; equal sums go to the category whose stored name sorts first), with that sum; nothing without one.
std::optional<Kind> kind(const QString &text, const Models &models = Models::shared());

// The best hypothesis when its label is a fine label; nothing otherwise.
std::optional<Hypothesis> fineKind(const QString &text, const Models &models = Models::shared());

// Whether the main model is installed.
bool available(const Models &models = Models::shared());

// Where each installed model came from, one line "<name>: <path>" per model, sorted, joined by line feeds. A
// diagnostic; it loads all three.
QString whereLoaded(const Models &models = Models::shared());

} // namespace pellam::PaperKinds
