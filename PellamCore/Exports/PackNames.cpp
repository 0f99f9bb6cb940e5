// Pack names: one replacement character for everything a file system or an unzip tool elsewhere would refuse.
#include "Exports/PackNames.h"

#include "Naming/NameBuilder.h"

#include <QStringDecoder>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

namespace {

// U+FFFD is refused because the decoder puts it where bytes were no UTF-8; that is how invalid
// bytes end up as "_".
bool isRefused(QChar c)
{
    static constexpr QStringView refused = u"\\/:*?\"<>|\uFFFD\u061C\u200E\u200F";
    const char16_t code = c.unicode();
    const bool turnsDirection = (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
    return refused.contains(c) || c.category() == QChar::Other_Control || turnsDirection;
}

// A surrogate without its other half, which no UTF-8 can carry.
bool isLoneSurrogate(const QString &text, qsizetype i)
{
    // A high half must be followed by a low one, and a low half preceded by a high one. A complete
    // pair passes at both positions and is kept.
    if (text[i].isHighSurrogate())
        return i + 1 >= text.size() || !text[i + 1].isLowSurrogate();
    return text[i].isLowSurrogate() && (i == 0 || !text[i - 1].isHighSurrogate());
}

} // namespace

PortableName PortableName::of(QByteArrayView native)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    PortableName result = of(QString(decoder(native)));
    // Asked after the decoding, which happens when the result is turned into a QString. The
    // overload for QString sets true, so the answer is put in here.
    result.wasUtf8 = !decoder.hasError();
    return result;
}

PortableName PortableName::of(const QString &name)
{
    QString portable = name;
    for (qsizetype i = 0; i < name.size(); ++i) {
        // Tests the untouched `name`, so a character already replaced in `portable` can't make its
        // neighbour look like a lone half.
        if (isRefused(name[i]) || isLoneSurrogate(name, i))
            portable[i] = u'_';
    }
    if (portable.isEmpty() || portable == "."_L1)
        portable = u"_"_s;
    else if (portable == ".."_L1)
        portable = u"__"_s;
    return {portable, true};
}

QString PackNames::claim(const QString &name)
{
    const FileUrl wanted = m_folder.appending(PortableName::of(name).name);
    for (qint64 number = 1;; ++number) {
        const QString candidate = NameBuilder::numbered(wanted, number).fileName();
        // Compared by key but returned as spelled: once "Bill.pdf" is taken, "BILL.pdf" has the
        // same key "bill.pdf" and moves on to the next number.
        const QString key = candidate.normalized(QString::NormalizationForm_C).toCaseFolded();
        if (!m_taken.contains(key)) {
            m_taken.insert(key);
            return candidate;
        }
    }
}

} // namespace pellam
