// Pictures with known text, drawn for the reading tests and the benchmark (needs a QGuiApplication for fonts).
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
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

} // namespace pellam::test
