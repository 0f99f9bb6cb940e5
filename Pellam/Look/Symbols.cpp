// The symbol table: one row per symbol name, with the code point of its Material Icons glyph.
#include "Look/Symbols.h"

#include <QFont>
#include <QPainter>

#include <array>

namespace pellam {
namespace {

// Turns a symbol name into pixels in two steps: glyph() finds the name in a fixed table and
// returns its code point as text, and image() draws that text with the icon font into a
// transparent square. symbol() stands before them: it picks a name for a file category by position
// in a second fixed array. Both tables are constexpr, so nothing is built at run time and nothing
// needs a lock. A new category needs an entry at the position of its value, naming a symbol the
// first table holds. An unknown name is no error: it gives an empty text, which image() turns into
// a null image.
struct Row
{
    // Compared whole and with its case, so "folder" and "folder.fill" are two names with a row
    // each, and a missing ".fill" row does not fall back to the shorter name.
    const char *name;
    // One UTF-32 unit, the type QString::fromUcs4 reads, so glyph() passes its address without
    // converting. Names may share a value: "archivebox" and "archivebox.fill" are both 0xE149 and
    // look the same when drawn.
    char32_t codePoint;
};

// The glyph named in each comment is the Material Icons name of the code point.
constexpr Row rows[] = {
    {"dollarsign.circle.fill", 0xF041},                  // paid
    {"building.columns.fill", 0xE84F},                   // account_balance
    {"percent", 0xEB58},                                 // percent
    {"signature", 0xE746},                               // draw
    {"person.text.rectangle.fill", 0xEA67},              // badge
    {"airplane", 0xE539},                                // flight
    {"person.crop.square.fill", 0xE851},                 // account_box
    {"graduationcap.fill", 0xE80C},                      // school
    {"doc.text.fill", 0xE873},                           // description
    {"camera.viewfinder", 0xE3B4},                       // center_focus_strong
    {"photo.fill", 0xE410},                              // photo
    {"bell", 0xE7F4},                                    // notifications
    {"checkmark.circle.fill", 0xE86C},                   // check_circle
    {"circle", 0xE836},                                  // radio_button_unchecked
    {"paintpalette.fill", 0xE40A},                       // palette
    {"tablecells.fill", 0xE265},                         // table_chart
    {"rectangle.on.rectangle.angled.fill", 0xE41B},      // slideshow
    {"book.fill", 0xEA19},                               // menu_book
    {"shippingbox.fill", 0xE1A1},                        // inventory_2
    {"archivebox.fill", 0xE149},                         // archive
    {"waveform", 0xE1B8},                                // graphic_eq
    {"eye", 0xE8F4},                                     // visibility
    {"text.alignleft", 0xE236},                          // format_align_left
    {"globe", 0xE80B},                                   // public
    {"video", 0xE04B},                                   // videocam
    {"graduationcap", 0xE80C},                           // school
    {"tag", 0xE54E},                                     // local_offer
    {"play.rectangle.fill", 0xF06A},                     // smart_display
    {"chevron.left.forwardslash.chevron.right", 0xE86F}, // code
    {"doc.fill", 0xE24D},                                // insert_drive_file
    {"folder.fill", 0xE2C7},                             // folder
    {"archivebox", 0xE149},                              // archive
    {"square.and.arrow.up", 0xE2C6},                     // file_upload
    {"shippingbox", 0xE1A1},                             // inventory_2
    {"externaldrive", 0xE1DB},                           // storage
    {"doc", 0xE24D},                                     // insert_drive_file
    {"doc.text", 0xEF42},                                // article
    {"doc.richtext", 0xE415},                            // picture_as_pdf
    {"tablecells", 0xE265},                              // table_chart
    {"rectangle.on.rectangle", 0xE3E0},                  // filter_none
    {"chevron.left", 0xE5CB},                            // chevron_left
    {"chevron.right", 0xE5CC},                           // chevron_right
    {"chevron.up", 0xE5CE},                              // expand_less
    {"chevron.compact.right", 0xE409},                   // navigate_next
    {"magnifyingglass", 0xE8B6},                         // search
    {"pencil", 0xE3C9},                                  // edit
    {"arrow.up.right", 0xF1E1},                          // north_east
    {"arrow.down.right", 0xF1E4},                        // south_east
    {"equal", 0xE25D},                                   // drag_handle (two bars, an equals sign)
    {"arrow.turn.left.up", 0xEBA6},                      // turn_left
    {"text.badge.checkmark", 0xF1C2},                    // rule
    {"arrow.up.arrow.down", 0xE8D5},                     // swap_vert
    {"square.grid.2x2", 0xE9B0},                         // grid_view
    {"list.bullet", 0xE241},                             // format_list_bulleted
    {"house", 0xE88A},                                   // home
    {"menubar.dock.rectangle", 0xE30C},                  // desktop_windows
    {"arrow.down.circle", 0xE2C4},                       // file_download
    {"photo", 0xE3F4},                                   // image
    {"folder", 0xE2C7},                                  // folder
    {"tray.full", 0xE156},                               // inbox
    {"lightbulb", 0xE0F0},                               // lightbulb
    {"creditcard", 0xE870},                              // credit_card
    {"hourglass", 0xE88B},                               // hourglass_empty
    {"photo.stack", 0xE413},                             // photo_library
    {"ellipsis.circle.fill", 0xEF64},                    // pending
    {"macwindow", 0xE069},                               // web_asset
    {"clock.arrow.circlepath", 0xE889},                  // history
    {"gearshape", 0xE8B8},                               // settings
    {"character.cursor.ibeam", 0xE262},                  // text_fields
    {"tray.2", 0xE168},                                  // move_to_inbox
    {"bell.badge", 0xE7F7},                              // notifications_active
    {"seal", 0xE8E8},                                    // verified_user
    {"power", 0xE8AC},                                   // power_settings_new
    {"return", 0xE31B},                                  // keyboard_return
    {"bolt", 0xEA0B},                                    // bolt
    {"bolt.fill", 0xE3E7},                               // flash_on
    {"arrow.down.circle.fill", 0xF090},                  // download_for_offline
    {"sun.horizon", 0xE1C6},                             // wb_twilight
    {"sparkles", 0xE65F},                                // auto_awesome
    {"plus", 0xE145},                                    // add
    {"apple.intelligence", 0xEA4A},                      // psychology
    {"arrow.uturn.backward", 0xE166},                    // undo
    {"arrow.uturn.backward.circle.fill", 0xE9D8},        // replay_circle_filled
    {"arrow.right", 0xE5C8},                             // arrow_forward
    {"clear", 0xE0B8},                                   // clear_all
    {"xmark", 0xE5CD},                                   // close
    {"xmark.circle", 0xE888},                            // highlight_off
    {"translate", 0xE8E2},                               // translate
    {"play.fill", 0xE037},                               // play_arrow
    {"pause.fill", 0xE034},                              // pause
    {"trash", 0xE872},                                   // delete
    {"equal.circle.fill", 0xE25D},                       // drag_handle
    {"book.closed", 0xE865},                             // book
    {"film", 0xE02C},                                    // movie
    {"stop.fill", 0xE047},                               // stop
    {"arrow.clockwise", 0xE5D5},                         // refresh
    {"arrow.turn.down.right", 0xE5DA},                   // subdirectory_arrow_right
    {"exclamationmark.triangle.fill", 0xE002},           // warning
    {"arrow.right", 0xE5C8},                             // arrow_forward
    {"magnifyingglass.circle", 0xE8A0},                  // pageview
    {"wand.and.sparkles", 0xE663},                       // auto_fix_high
    {"questionmark.circle", 0xE8FD},                     // help_outline
    {"map", 0xE55B},                                     // map
    {"text.word.spacing", 0xE261},                       // short_text
    {"tray.and.arrow.down", 0xE890},                     // input
    {"sparkle.magnifyingglass", 0xF02F},                 // manage_search
    {"building.columns", 0xE84F},                        // account_balance
    {"book", 0xE865},                                    // book
    {"photo.on.rectangle", 0xE413},                      // photo_library
    {"internaldrive", 0xE1DB},                           // storage
    {"chart.bar.xaxis", 0xE26B},                         // bar_chart
    {"sdcard.fill", 0xE623},                             // sd_card
    {"doc.text.magnifyingglass", 0xE880},                // find_in_page
    {"wifi.slash", 0xE1DA},                              // signal_wifi_off
    {"checkmark.seal.fill", 0xEF76},                     // verified
    {"speaker.fill", 0xE04E},                            // volume_mute
    {"speaker.wave.3.fill", 0xE050},                     // volume_up
    {"circle", 0xE836},                                  // radio_button_unchecked
    {"hand.raised", 0xE925},                             // pan_tool
    {"lock", 0xE897},                                    // lock
    {"sparkle", 0xE3E4},                                 // flare
    {"cursorarrow.click.2", 0xE323},                     // mouse
    {"calendar", 0xE935},                                // calendar_today
    {"questionmark.bubble", 0xE94C},                     // contact_support
};

// In the order of FileCategory's cases.
constexpr std::array<const char *, FileCategory::count> categorySymbols{
    "dollarsign.circle.fill",
    "dollarsign.circle.fill",
    "building.columns.fill",
    "percent",
    "signature",
    "person.text.rectangle.fill",
    "airplane",
    "person.crop.square.fill",
    "graduationcap.fill",
    "doc.text.fill",
    "camera.viewfinder",
    "photo.fill",
    "paintpalette.fill",
    "tablecells.fill",
    "rectangle.on.rectangle.angled.fill",
    "book.fill",
    "shippingbox.fill",
    "archivebox.fill",
    "waveform",
    "play.rectangle.fill",
    "chevron.left.forwardslash.chevron.right",
    "doc.fill",
};

} // namespace

namespace Symbols {

// Scans the rows from the top and stops at the first match, so where a name stands twice the upper
// row decides. The rows need no sorting, and a miss costs a walk through the whole table. For
// "bell" the row holds 0xE7F4, and the result is a text of that one character.
QString glyph(QStringView name)
{
    for (const Row &row : rows) {
        // The Latin-1 view compares without building a QString for each row. The length 1 below is
        // required: by default fromUcs4 reads on until a zero unit, and codePoint has no
        // terminator after it.
        if (name == QLatin1StringView(row.name))
            return QString::fromUcs4(&row.codePoint, 1);
    }
    // A null QString, for which isEmpty() is true; image() relies on that to recognise an unknown
    // name.
    return {};
}

// Paints the glyph as ordinary text and leaves the rest of the square transparent, so the alpha
// channel carries the symbol's shape. drawGlyph in ThumbnailTiles.cpp builds on this: it asks for
// white and later replaces the colour, keeping only the alpha. Nothing is kept between calls, so a
// caller that needs the same symbol often should hold on to the image.
QImage image(QStringView name, int pixels, const QColor &tint)
{
    const QString text = glyph(name);
    // Callers work the size out by rounding, so 0 can arrive here: drawGlyph takes 0.46 of a side,
    // which for a side of 1 rounds to 0. An image of that size could not be painted on, and a font
    // needs a pixel size above 0, so both cases end in the same null image as an unknown name.
    if (text.isEmpty() || pixels <= 0)
        return {};
    // An alpha channel is needed for the transparent ground, and the premultiplied form is the one
    // Qt's raster painter blends into fastest.
    QImage picture(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels. Without this fill, whatever was in that memory
    // would show around the glyph.
    picture.fill(Qt::transparent);
    // The family has to be registered with Qt before the first call. For a family it does not know
    // Qt picks another font, and the image is still not null, so a non-null result proves only
    // that the name is in the table.
    QFont font{QString::fromLatin1(fontFamily)};
    // Pixels, not points, so the glyph's size follows the image's side and not the screen's
    // resolution: a side of 38 gives a 38-pixel font in a 38-pixel square. It is set before
    // setFont() because the painter takes a copy of the font, and later changes to this object
    // would not reach it.
    font.setPixelSize(pixels);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    // Text is drawn in the pen's colour, not the brush's. An alpha in `tint` counts too and makes
    // the whole symbol translucent.
    painter.setPen(tint);
    // Centring works on the text's box as the font's metrics give it, across and down, so a glyph
    // drawn off-centre within its own box stays off-centre by as much.
    painter.drawText(picture.rect(), Qt::AlignCenter, text);
    return picture;
}

} // namespace Symbols

// Looks the name up by position, with no search: a category of value 3 gives the fourth entry,
// "percent". The result is a name and not a glyph, so it still has to pass through
// Symbols::glyph() or Symbols::image() to be drawn. Categories may share a name, as values 0 and 1
// do.
QString symbol(FileCategory category)
{
    // The index is not checked, so the value must lie below FileCategory::count. The array's
    // length is tied to that count: an entry too many fails to compile, but one too few compiles
    // and leaves a null pointer at the end, which becomes an empty name here.
    return QString::fromLatin1(categorySymbols[FileCategory::Value(category)]);
}

} // namespace pellam
