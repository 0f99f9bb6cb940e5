// What a file tile shows, loaded through the thumbnail cache, and the thumbnail itself drawn into the tile.
#pragma once

#include "Foundation/FileUrl.h"

#include <QColor>
#include <QCoroTask>
#include <QImage>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace pellam {

// Main thread only, like every item. Setting `url` seeds the state from the cache at once (a known file is complete
// in its first frame) and then awaits the cache's request off the main thread, which also confirms that a held
// picture is still of the file at the path; an answer for a URL no longer shown is
// dropped. Nothing fails: a file with no thumbnail keeps `hasThumbnail` false and the tile shows its type icon, or its
// kind symbol when the icon theme has no icon for the type.
class FileTileLoader : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    // The appearance the colours are for.
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)
    // The rounding of the drawn thumbnail's corners, in points.
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(bool hasThumbnail READ hasThumbnail NOTIFY loaded)
    Q_PROPERTY(bool plain READ plain NOTIFY loaded)
    Q_PROPERTY(QString glyph READ glyph NOTIFY urlChanged)
    Q_PROPERTY(QString iconSource READ iconSource NOTIFY urlChanged)
    // Whether the icon theme has a picture for the file's type; without one the tile draws the kind symbol.
    Q_PROPERTY(bool themedIcon READ themedIcon NOTIFY urlChanged)
    Q_PROPERTY(QColor fill READ fill NOTIFY colorsChanged)
    Q_PROPERTY(QColor tint READ tint NOTIFY colorsChanged)

public:
    explicit FileTileLoader(QQuickItem *parent = nullptr);

    QUrl url() const { return m_url; }
    void setUrl(const QUrl &url);
    bool dark() const { return m_dark; }
    void setDark(bool dark);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    bool hasThumbnail() const { return !m_thumbnail.isNull(); }
    bool plain() const { return m_plain; }
    QString glyph() const;
    QString iconSource() const;
    bool themedIcon() const;
    QColor fill() const;
    QColor tint() const;

    void paint(QPainter *painter) override;
    void componentComplete() override;

signals:
    void urlChanged();
    void darkChanged();
    void radiusChanged();
    void colorsChanged();
    // The state changed: first from the cache, then once the request has answered.
    void loaded();

private:
    void show(const QImage &thumbnail, bool plain);
    QCoro::Task<> load(FileUrl file, quint64 generation);

    QUrl m_url;
    FileUrl m_file;
    bool m_dark = false;
    qreal m_radius = 0;
    QImage m_thumbnail;
    bool m_plain = false;
    quint64 m_generation = 0;
};

} // namespace pellam
