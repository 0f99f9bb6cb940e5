// Pictures with known text, drawn for the reading tests and the benchmark (needs a QGuiApplication for fonts).
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QString>
#include <QStringList>

namespace pellam::test {

// Text drawn in rows from a top-left corner, one row per entry.
struct TextBlock
{
    QStringList rows;
    int left = 40;
    int top = 40;
    int pixelSize = 32;
    bool bold = false;
};

inline QImage drawnPicture(QSize size, const QList<TextBlock> &blocks, QColor paper = Qt::white, QColor ink = Qt::black)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(paper);
    QPainter painter(&picture);
    painter.setPen(ink);
    for (const TextBlock &block : blocks) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(block.pixelSize);
        font.setBold(block.bold);
        painter.setFont(font);
        const int step = block.pixelSize * 3 / 2;
        for (qsizetype row = 0; row < block.rows.size(); ++row)
            painter.drawText(block.left, block.top + int(row + 1) * step, block.rows[row]);
    }
    painter.end();
    return picture;
}

// One line of an invoice, in the upper left quarter of a wide picture.
inline QImage invoiceLine()
{
    return drawnPicture({1400, 400}, {{{QStringLiteral("Invoice 2024-0117 Total due 482.50 EUR")}, 40, 20, 36}});
}

// A till receipt: a shop name, three items, a total.
inline QImage receipt()
{
    return drawnPicture({700, 760}, {{{QStringLiteral("CORNER BAKERY")}, 60, 20, 44, true},
                                     {{QStringLiteral("Croissant 5.80"), QStringLiteral("Coffee 3.20"),
                                       QStringLiteral("Orange juice 4.50"), QStringLiteral("TOTAL 13.50")},
                                      60,
                                      160,
                                      34}});
}

// A letter page with a heading and a few lines of body text.
inline QImage page()
{
    return drawnPicture({1240, 1000}, {{{QStringLiteral("Notice of Renewal")}, 80, 40, 56, true},
                                       {{QStringLiteral("Dear customer, your membership renews on 1 March."),
                                         QStringLiteral("The yearly fee of 120 pounds will be collected."),
                                         QStringLiteral("Please call us if your details have changed.")},
                                        80,
                                        240,
                                        30}});
}

// A screenshot: light text on a dark title bar above a light window body.
inline QImage screenshot()
{
    QImage picture = drawnPicture({1280, 720}, {{{QStringLiteral("Settings saved successfully")}, 60, 200, 40}});
    QPainter painter(&picture);
    painter.fillRect(0, 0, 1280, 100, QColor(0x30, 0x30, 0x38));
    painter.setPen(Qt::white);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(36);
    painter.setFont(font);
    painter.drawText(40, 64, QStringLiteral("Backup Preferences"));
    painter.end();
    return picture;
}

// A till receipt as a phone photographs it: monospaced print on warm paper, turned a little on a dark table, lit
// unevenly, softened and grainy. Always the same picture.
inline QImage photographedReceipt()
{
    QImage paper(620, 900, QImage::Format_RGB32);
    paper.fill(QColor(236, 230, 214));
    {
        QPainter painter(&paper);
        painter.setPen(QColor(52, 50, 58));
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        const auto rows = [&](int pixelSize, bool bold, int top, const QStringList &texts) {
            font.setPixelSize(pixelSize);
            font.setBold(bold);
            painter.setFont(font);
            for (qsizetype row = 0; row < texts.size(); ++row)
                painter.drawText(40, top + int(row) * pixelSize * 3 / 2, texts[row]);
        };
        rows(34, true, 70, {QStringLiteral("SANYU STATIONERY SHOP")});
        rows(26, false, 140,
             {QStringLiteral("NO. 31G JALAN SETIA"), QStringLiteral("DATE: 21/03/2018 11:01"), QString(),
              QStringLiteral("PEN BLUE 2 X 1.50  3.00"), QStringLiteral("NOTEBOOK A5       7.50"),
              QStringLiteral("ERASER            3.00"), QString(), QStringLiteral("TOTAL            13.50"),
              QStringLiteral("CASH             20.00"), QStringLiteral("CHANGE            6.50"), QString(),
              QStringLiteral("THANK YOU PLEASE COME AGAIN")});
    }
    QImage photo(900, 1200, QImage::Format_RGB32);
    photo.fill(QColor(58, 46, 40));
    QPainter painter(&photo);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(450, 600);
    painter.rotate(3.5);
    painter.drawImage(-310, -450, paper);
    painter.resetTransform();
    QLinearGradient light(0, 0, 900, 1200);
    light.setColorAt(0, QColor(255, 255, 255, 0));
    light.setColorAt(1, QColor(0, 0, 0, 90));
    painter.fillRect(photo.rect(), light);
    painter.end();
    // Softened as a phone's lens and compression leave it, then grain that is the same on every run.
    QImage soft = photo.scaled(600, 800, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .scaled(900, 1200, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    quint32 seed = 42;
    for (int y = 0; y < soft.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(soft.scanLine(y));
        for (int x = 0; x < soft.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int grain = int(seed >> 28) - 8;
            line[x] = qRgb(qBound(0, qRed(line[x]) + grain, 255), qBound(0, qGreen(line[x]) + grain, 255),
                           qBound(0, qBlue(line[x]) + grain, 255));
        }
    }
    return soft;
}

} // namespace pellam::test
