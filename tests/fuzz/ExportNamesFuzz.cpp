// What the exports write of names from the user's disk: the tax pack's entry names, the spreadsheet's fields and the
// amounts read into it. Each line of the input is one name, as raw bytes.
#include "Exports/CsvText.h"
#include "Exports/PackNames.h"
#include "Exports/ReceiptExport.h"
#include "fuzz/FuzzInput.h"

#include <QRegularExpression>
#include <QSet>

#include <cstdio>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;
using namespace pellam;

namespace {

void require(bool holds, const char *what)
{
    if (holds)
        return;
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// An entry name unzip tools everywhere take as one plain name in its folder.
void requirePortable(const QString &name)
{
    require(!name.isEmpty() && name != "."_L1 && name != ".."_L1, "An entry name is empty or climbs folders");
    require(QString::fromUtf8(name.toUtf8()) == name, "An entry name does not survive UTF-8");
    for (const QChar c : name) {
        require(!QStringView(u"\\/:*?\"<>|\uFFFD").contains(c) && c.category() != QChar::Other_Control,
                "An entry name keeps a character that is not portable");
    }
}

// The field as a spreadsheet reads it back: the quotes taken off, inner quotes made single again.
QString readBack(const QString &written)
{
    if (!written.startsWith(u'"'))
        return written;
    require(written.size() >= 2 && written.endsWith(u'"'), "A quoted field is not closed");
    return written.sliced(1, written.size() - 2).replace(u"\"\""_s, u"\""_s);
}

void checkField(const QString &text)
{
    const QString read = readBack(CsvText::field(text));
    require(read == text || read == u'\'' + text, "A field reads back otherwise than written");
    static const QRegularExpression number(u"^-?[0-9]+(\\.[0-9]+)?$"_s);
    const QString start = read.trimmed();
    const bool formula = !start.isEmpty() && QStringView(u"=+-@\uFF1D\uFF0B\uFF0D\uFF20").contains(start.front());
    require(!formula || number.match(read).hasMatch(), "A field starts a formula");
}

void checkAmount(const QString &text)
{
    static const QRegularExpression number(u"^-?[0-9]+\\.[0-9]{2}$"_s);
    const ReceiptExport::Amount amount = ReceiptExport::split(text);
    require(amount.number.isEmpty() || number.match(amount.number).hasMatch(), "An amount is no plain number");
    require(amount.number != u"-0.00"_s, "A zero amount carries a sign");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    PackNames folder(FileUrl::fromPath(u"/pack/Invoices"_s));
    QSet<QString> claimed;
    for (const QByteArrayView line : fuzz::bytes(data, size).toByteArray().split('\n')) {
        const PortableName portable = PortableName::of(line);
        requirePortable(portable.name);
        const QString name = folder.claim(portable.name);
        requirePortable(name);
        const QString key = name.normalized(QString::NormalizationForm_C).toCaseFolded();
        require(!claimed.contains(key), "Two entry names of one folder differ only by case");
        claimed.insert(key);

        const QString text = QString::fromUtf8(line);
        checkField(text);
        checkAmount(text);
    }
    return 0;
}
