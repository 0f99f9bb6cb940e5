// Face boxes from OpenCV's cascade classifier, on a grey copy of the picture no larger than the detector needs.
#include "Platform/FaceCascade.h"

#include "Foundation/Logging.h"

#include <QFileInfo>
#include <QHash>

#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include <algorithm>
#include <memory>
#include <vector>

namespace pellam::FaceCascade {
namespace {

// Faces smaller than this share of the picture's shorter side are not looked for; larger pictures are scaled down
// to this side first, which keeps the search fast and finds the same faces.
constexpr double smallestFace = 0.04;
constexpr int longestSide = 1024;

// This thread's classifier for `path`, loaded on first use; null when it can't be loaded.
cv::CascadeClassifier *classifier(const QString &path)
{
    thread_local QHash<QString, std::shared_ptr<cv::CascadeClassifier>> loaded;
    auto found = loaded.constFind(path);
    if (found == loaded.cend()) {
        auto made = std::make_shared<cv::CascadeClassifier>();
        try {
            if (!QFileInfo(path).isFile() || !made->load(QFile::encodeName(path).toStdString()))
                made.reset();
        } catch (const cv::Exception &error) {
            qCWarning(logPlatform) << "Face cascade" << path << "not loaded:" << error.what();
            made.reset();
        }
        found = loaded.insert(path, made);
    }
    return found->get();
}

cv::Mat greyOf(const QImage &picture)
{
    const QImage scaled = std::max(picture.width(), picture.height()) > longestSide
                              ? picture.scaled(longestSide, longestSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                              : picture;
    const QImage grey = scaled.convertToFormat(QImage::Format_Grayscale8);
    cv::Mat mat(grey.height(), grey.width(), CV_8UC1, const_cast<uchar *>(grey.constBits()),
                size_t(grey.bytesPerLine()));
    cv::Mat equalized;
    cv::equalizeHist(mat, equalized);
    return equalized;
}

} // namespace

QString standardCascade()
{
    return QStringLiteral(QUILLORY_HAAR_CASCADES "/haarcascade_frontalface_default.xml");
}

std::optional<QList<QRectF>> find(const QImage &picture, const QString &cascade)
{
    cv::CascadeClassifier *faces = classifier(cascade);
    if (!faces) {
        qCWarning(logPlatform) << "Face cascade" << cascade << "can't be loaded";
        return std::nullopt;
    }
    if (picture.isNull())
        return QList<QRectF>{};
    const cv::Mat grey = greyOf(picture);
    const int smallest = std::max(12, int(smallestFace * std::min(grey.cols, grey.rows)));
    std::vector<cv::Rect> found;
    try {
        faces->detectMultiScale(grey, found, 1.1, 4, 0, cv::Size(smallest, smallest));
    } catch (const cv::Exception &error) {
        qCWarning(logPlatform) << "Face search failed:" << error.what();
        return std::nullopt;
    }
    QList<QRectF> boxes;
    for (const cv::Rect &box : found)
        boxes.append(QRectF(double(box.x) / grey.cols, double(box.y) / grey.rows, double(box.width) / grey.cols,
                            double(box.height) / grey.rows));
    return boxes;
}

} // namespace pellam::FaceCascade
