// The page-picture classifier: the model loaded once, each page classified on the thread pool.
#include "Reading/Pictures/PageClassifier.h"

#include "Async/Async.h"

using namespace Qt::Literals::StringLiterals;

namespace pellam {

PageClassifier::PageClassifier(QStringList folders) : m_folders(std::move(folders)) {}

PageClassifier &PageClassifier::shared()
{
    static PageClassifier classifier(ModelFile::standardFolders());
    return classifier;
}

// Concurrent first callers wait in call_once until the load has ended. m_model isn't changed after
// that, so the returned pointer stays valid for the life of the object and can be read without a
// lock.
const PictureModel *PageClassifier::model()
{
    std::call_once(m_once, [this] {
        if (const auto path = ModelFile::locate(u"PaperPictures.json"_s, m_folders))
            m_model = PictureModel::load(*path);
    });
    return m_model ? &*m_model : nullptr;
}

QCoro::Task<std::optional<PaperPictures::Guess>> PageClassifier::kind(QImage page)
{
    // The first call loads the model file on the calling thread, before any suspension; only the
    // prediction goes to the pool.
    const PictureModel *loaded = model();
    if (!loaded)
        co_return std::nullopt;
    const std::optional<LabelGuess> guess =
        co_await onPool([loaded, page = std::move(page)] { return loaded->predict(page); });
    if (!guess)
        co_return std::nullopt;
    const auto category = FileCategory::fromRawValue(guess->label);
    if (!category)
        co_return std::nullopt;
    co_return PaperPictures::Guess{*category, guess->probability};
}

} // namespace pellam
