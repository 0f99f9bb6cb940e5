// Version markers: what an old name says (compressed, merged, signed, a page…) and how it joins the new name.
#include "Naming/Versions.h"

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

// Words must stand alone, in either case: "homepage2" and "unsigned letter" say nothing. Markers
// come out in a fixed order, not the name's, so "signed_rotated" gives "rotated, signed". Of two
// pages the first counts, and its digits stay as written, as in "page 07".
TEST(Versions, MarkersOfOldNames)
{
    const struct
    {
        QString baseName;
        std::optional<QString> marker;
    } rows[] = {
        {u"scan_compressed_page-3"_s, u"compressed, page 3"_s},
        {u"report compress"_s, u"compressed"_s},
        {u"contract merge"_s, u"merged"_s},
        {u"contract-MERGED"_s, u"merged"_s},
        {u"thesis_split_part1"_s, u"split"_s},
        {u"signed_rotated"_s, u"rotated, signed"_s},
        {u"lease_SIGNED_watermark"_s, u"signed, watermarked"_s},
        {u"statement-decrypted"_s, u"unlocked"_s},
        {u"statement unlocked"_s, u"unlocked"_s},
        {u"payslip_encrypted"_s, u"protected"_s},
        {u"photo_cropped"_s, u"cropped"_s},
        {u"Page12"_s, u"page 12"_s},
        {u"split-page_07"_s, u"split, page 07"_s},
        {u"notes page 2 page 5"_s, u"page 2"_s},
        {u"homepage2"_s, std::nullopt},
        {u"compressedfile"_s, std::nullopt},
        {u"unsigned letter"_s, std::nullopt},
        {u"IMG_20240315_123456"_s, std::nullopt},
    };
    for (const auto &row : rows)
        EXPECT_EQ(Versions::marker(row.baseName), row.marker) << row.baseName.toStdString();
}

// The marker is added in brackets unless the new name already holds the whole of it, whatever the
// case. "Acme invoice compressed" lacks "page 3", so it still gets "(compressed, page 3)".
TEST(Versions, MarkersJoinTheNewNameOnce)
{
    const struct
    {
        QString newName;
        QString baseName;
        // Equals newName when there is nothing to add, as for "lease_final_v2", whose words are no
        // markers.
        QString marked;
    } rows[] = {
        {u"Acme invoice 2024-03"_s, u"scan_compressed_page-3"_s, u"Acme invoice 2024-03 (compressed, page 3)"_s},
        {u"Acme invoice COMPRESSED, Page 3"_s, u"scan_compressed_page-3"_s, u"Acme invoice COMPRESSED, Page 3"_s},
        {u"Acme invoice compressed"_s, u"scan_compressed_page-3"_s, u"Acme invoice compressed (compressed, page 3)"_s},
        {u"Lease agreement Signed"_s, u"lease-signed"_s, u"Lease agreement Signed"_s},
        {u"Lease agreement"_s, u"lease-signed"_s, u"Lease agreement (signed)"_s},
        {u"Lease agreement"_s, u"lease_final_v2"_s, u"Lease agreement"_s},
    };
    for (const auto &row : rows)
        EXPECT_EQ(Versions::marked(row.newName, row.baseName), row.marked) << row.baseName.toStdString();
}
