// The viewer's file views: which one shows a file, and the models behind the picture, the PDF pages and the
// preview of everything else. The player is Qt Multimedia's, in QML alone.
#pragma once

#include "Foundation/FileUrl.h"

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QSizeF>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace pellam {

// Everything in this file lives on the main thread; decoding, drawing pages and reading previews run on the thread
// pool and come back to it. Work for a file no longer shown is dropped when it ends. Nothing fails here: what can't
// be read shows nothing (a picture keeps its ring, a PDF an empty page area).
namespace FileViews {

enum class Kind { photo, player, pdf, quickLook };

// By the name's extension alone, first that holds: an image, sound or film, a PDF, else the previewer.
Kind kind(const QUrl &file);
// "photo", "player", "pdf", "quickLook".
QString kindName(Kind kind);

// Longest side of a decoded picture, in pixels.
inline constexpr int longestSide = 3000;
// The picture at `path`, upright and at most `longest` pixels on its longest side; smaller pictures keep their size.
// HEIF through libheif. Null when it isn't a readable picture. Blocking; any thread.
QImage decoded(const QString &path, int longest = longestSide);

// Text-like files shown as text, by their content, and how much of them. Blocking; any thread.
inline constexpr qint64 textBytes = 256 * 1024;
bool isTextLike(const QString &path);

} // namespace FileViews

// A still picture drawn to fit the item whole, its proportions kept, smoothed, centred.
class ViewerPicture : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)

public:
    explicit ViewerPicture(QQuickItem *parent = nullptr);
    QImage image() const { return m_image; }
    void setImage(const QImage &image);
    void paint(QPainter *painter) override;

signals:
    void imageChanged();

private:
    QImage m_image;
};

// The picture view's model: `url` set, the picture decoded off the main thread.
class PhotoViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QImage picture READ picture NOTIFY pictureChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY pictureChanged)

public:
    using QObject::QObject;
    QUrl url() const { return m_url; }
    void setUrl(const QUrl &url);
    QImage picture() const { return m_picture; }
    bool loaded() const { return !m_picture.isNull(); }

signals:
    void urlChanged();
    void pictureChanged();
    // Decoding of the file shown ended, with a picture or without.
    void decoded();

private:
    static QCoro::Task<> decode(QPointer<PhotoViewModel> model, quint64 generation, QString path);

    QUrl m_url;
    QImage m_picture;
    quint64 m_generation = 0;
};

// The PDF view's document: its pages' shapes, and pages drawn on request. Setting the same URL again keeps the
// document (and so the scroll of the view over it).
class PdfDocumentModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    // One height-to-width ratio per page; empty while opening and for a PDF that can't be opened.
    Q_PROPERTY(QList<qreal> ratios READ ratios NOTIFY opened)

public:
    using QObject::QObject;
    QUrl url() const { return m_url; }
    void setUrl(const QUrl &url);
    QList<qreal> ratios() const { return m_ratios; }

    // Page `index` drawn `width` pixels wide; null for a page that doesn't draw or a document since replaced.
    QCoro::Task<QImage> page(int index, int width);

signals:
    void urlChanged();
    void opened();

private:
    static QCoro::Task<> open(QPointer<PdfDocumentModel> model, quint64 generation, QString path);

    QUrl m_url;
    std::shared_ptr<const QByteArray> m_bytes;
    QList<qreal> m_ratios;
    quint64 m_generation = 0;
};

// One page of a PdfDocumentModel, drawn at the item's width (in device pixels) once it has one.
class PdfPageItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(pellam::PdfDocumentModel *document READ document WRITE setDocument NOTIFY documentChanged)
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY indexChanged)
    Q_PROPERTY(bool drawn READ drawn NOTIFY drawnChanged)

public:
    explicit PdfPageItem(QQuickItem *parent = nullptr);
    PdfDocumentModel *document() const { return m_document; }
    void setDocument(PdfDocumentModel *document);
    int index() const { return m_index; }
    void setIndex(int index);
    bool drawn() const { return !m_picture.isNull(); }
    void paint(QPainter *painter) override;

signals:
    void documentChanged();
    void indexChanged();
    void drawnChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void redraw();
    static QCoro::Task<> draw(QPointer<PdfPageItem> item, quint64 generation, int width);

    QPointer<PdfDocumentModel> m_document;
    int m_index = -1;
    int m_drawnWidth = 0;
    QImage m_picture;
    quint64 m_generation = 0;
};

// The previewer's model: a text-like file's beginning, else the thumbnailer's large picture, else what the file is.
class QuickLookModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    // "text", "picture" or "about"; "" while loading.
    Q_PROPERTY(QString mode READ mode NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QImage picture READ picture NOTIFY changed)
    // The file's name, kind ("PDF document") and size ("12 KB"; empty for a missing file).
    Q_PROPERTY(QString name READ name NOTIFY urlChanged)
    Q_PROPERTY(QString kind READ kind NOTIFY urlChanged)
    Q_PROPERTY(QString size READ size NOTIFY urlChanged)

public:
    // The side of the thumbnailer's large preview, in pixels.
    static constexpr int previewSide = 1200;

    using QObject::QObject;
    QUrl url() const { return m_url; }
    void setUrl(const QUrl &url);
    QString mode() const { return m_mode; }
    QString text() const { return m_text; }
    QImage picture() const { return m_picture; }
    QString name() const;
    QString kind() const;
    QString size() const;

    // The first `textBytes` of a text file as text. Blocking; any thread.
    static QString leadingText(const QString &path);

signals:
    void urlChanged();
    void changed();

private:
    static QCoro::Task<> load(QPointer<QuickLookModel> model, quint64 generation, QString path);

    QUrl m_url;
    QString m_mode;
    QString m_text;
    QImage m_picture;
    quint64 m_generation = 0;
};

} // namespace pellam
