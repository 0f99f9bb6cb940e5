// The extension sets of spreadsheets and slide decks.
#include "Understanding/Formats.h"

using namespace Qt::Literals::StringLiterals;

namespace pellam::Formats {

// Two constant sets, for spreadsheets and for slide decks, against which callers compare a file's
// extension; the match is exact, so "XLSX" or ".xlsx" would not be found.
const QSet<QString> &spreadsheets()
{
    static const QSet<QString> extensions{u"xlsx"_s, u"xlsm"_s, u"xls"_s,     u"xlt"_s,
                                          u"csv"_s,  u"tsv"_s,  u"numbers"_s, u"ods"_s};
    return extensions;
}

const QSet<QString> &presentations()
{
    static const QSet<QString> extensions{u"pptx"_s, u"ppt"_s, u"pps"_s, u"pot"_s, u"key"_s, u"odp"_s};
    return extensions;
}

} // namespace pellam::Formats
