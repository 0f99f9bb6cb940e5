// What picture reading asks of the picture services and of the other readers, gathered in one value.
#include "Reading/Pictures/PictureServices.h"

#include "Files/FileInspector.h"

namespace pellam {

const PictureServices &PictureServices::standard()
{
    static const PictureServices services = [] {
        PictureServices joined;
        joined.reading = [](QImage picture, bool quick, Orientation orientation, std::optional<QStringList> languages,
                            bool extra, std::optional<double> seconds) {
            return Eyes::reading(std::move(picture), quick, orientation, std::move(languages), extra, seconds);
        };
        joined.pageKind = [](QImage straightened) { return PaperPictures::kind(std::move(straightened)); };
        joined.isScreenshot = [](const FileUrl &url) { return FileInspector::isScreenshot(url); };
        return joined;
    }();
    return services;
}

} // namespace pellam
