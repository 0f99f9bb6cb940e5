// The embedded-files name tree walked with qpdf's object model; streams decoded through a bounded sink.
// Built as C++17: qpdf 11's JSON.hh does not compile as C++20 with clang 14.
#include "Platform/PdfAttachments.h"

#include "Foundation/Logging.h"

// The smart pointers of qpdf 11 are std::shared_ptr.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <QSet>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

namespace pellam::PdfAttachments {

namespace {

// Collects a stream's decoded bytes and stops the decoding once they pass the limit.
class BoundedSink final : public Pipeline
{
public:
    explicit BoundedSink(qsizetype limit) : Pipeline("attachment", nullptr), m_limit(limit) {}
    void write(const unsigned char *data, size_t length) override
    {
        // Compares with the room left before storing: with a limit of 10 and 8 bytes held, 2 more
        // fit, while 3 throw and none of them is kept.
        if (qsizetype(length) > m_limit - m_bytes.size())
            throw std::length_error("attached file too large");
        m_bytes.append(reinterpret_cast<const char *>(data), qsizetype(length));
    }
    void finish() override {}
    const QByteArray &bytes() const { return m_bytes; }

private:
    qsizetype m_limit;
    QByteArray m_bytes;
};

// Goes through the tree depth first, and carries the visited objects and the decoded byte count
// from node to node, so both limits hold for the whole document.
class Walk
{
public:
    Walk(const Limits &limits, const std::function<bool(const QString &)> &wanted,
         const std::function<bool(const QByteArray &)> &take)
        : m_limits(limits), m_wanted(wanted), m_take(take)
    {}

    // True once a file was taken.
    bool walk(QPDFObjectHandle node, int level)
    {
        // The root is level 0, so a deepestLevel of 2 admits three levels. Depth is tested first,
        // so a node turned away for it isn't marked and can still be reached by a shorter way. The
        // visit check ends loops among the kids.
        if (level > m_limits.deepestLevel || !firstVisit(node))
            return false;
        QPDFObjectHandle names = node.getKey("/Names");
        if (names.isArray()) {
            // The array alternates names and files, so the files sit at 1, 3, 5; a last name
            // without a file is passed over.
            for (int i = 1; i < names.getArrayNItems(); i += 2) {
                QPDFObjectHandle file = names.getArrayItem(i);
                // A file listed under several names is offered once.
                if (file.isDictionary() && firstVisit(file) && offer(file))
                    return true;
            }
        }
        QPDFObjectHandle kids = node.getKey("/Kids");
        if (kids.isArray()) {
            for (int i = 0; i < kids.getArrayNItems(); ++i) {
                QPDFObjectHandle kid = kids.getArrayItem(i);
                if (kid.isDictionary() && walk(kid, level + 1))
                    return true;
            }
        }
        return false;
    }

private:
    bool firstVisit(QPDFObjectHandle &object)
    {
        // A direct object has no number to remember it by, and no reference elsewhere can lead
        // back to it.
        if (!object.isIndirect())
            return true;
        const QPDFObjGen id = object.getObjGen();
        const std::pair<int, int> key(id.getObj(), id.getGen());
        if (m_visited.contains(key))
            return false;
        m_visited.insert(key);
        return true;
    }

    static QString fileName(QPDFObjectHandle &file)
    {
        // The Unicode name goes first; a file with neither gets a null name, which is still put to
        // m_wanted.
        for (const char *key : {"/UF", "/F"}) {
            QPDFObjectHandle name = file.getKey(key);
            if (name.isString())
                return QString::fromStdString(name.getUTF8Value());
        }
        return {};
    }

    static QPDFObjectHandle streamOf(QPDFObjectHandle &file)
    {
        QPDFObjectHandle streams = file.getKey("/EF");
        if (!streams.isDictionary())
            return QPDFObjectHandle::newNull();
        QPDFObjectHandle stream = streams.getKey("/F");
        // May be something other than a stream; offer() checks that.
        return stream.isStream() ? stream : streams.getKey("/UF");
    }

    bool offer(QPDFObjectHandle &file)
    {
        const QString name = fileName(file);
        QPDFObjectHandle stream = streamOf(file);
        if (!m_wanted(name) || !stream.isStream() || m_decoded >= m_limits.mostBytesDecoded)
            return false;
        // The smaller limit wins: with largestFile 10, mostBytesDecoded 25 and 20 already decoded,
        // this file may have 5 bytes. The check above keeps the rest over zero.
        BoundedSink sink(std::min(m_limits.largestFile, m_limits.mostBytesDecoded - m_decoded));
        bool decoded = false;
        try {
            // False when a filter can't be undone at this level, as with DCT image data; such
            // bytes don't reach m_take.
            decoded = stream.pipeStreamData(&sink, 0, qpdf_dl_generalized, true);
        } catch (const std::exception &error) {
            // Caught here so that one damaged or oversized file is skipped and the walk goes on,
            // instead of ending in the outer catch.
            qCInfo(logPlatform) << "attached file" << name << "skipped:" << error.what();
        }
        // Bytes of a file that failed halfway count too, since decoding them cost as much.
        m_decoded += sink.bytes().size();
        return decoded && m_take(sink.bytes());
    }

    const Limits &m_limits;
    const std::function<bool(const QString &)> &m_wanted;
    const std::function<bool(const QByteArray &)> &m_take;
    QSet<std::pair<int, int>> m_visited;
    qsizetype m_decoded = 0;
};

} // namespace

void offer(const QByteArray &pdf, const Limits &limits, const std::function<bool(const QString &name)> &wanted,
           const std::function<bool(const QByteArray &data)> &take)
{
    try {
        QPDF document;
        document.setSuppressWarnings(true);
        // qpdf reads from this buffer without copying it, so `pdf` has to stay unchanged while
        // `document` lives.
        document.processMemoryFile("PDF", pdf.constData(), size_t(pdf.size()));
        QPDFObjectHandle names = document.getRoot().getKey("/Names");
        if (!names.isDictionary())
            return;
        QPDFObjectHandle files = names.getKey("/EmbeddedFiles");
        if (files.isDictionary())
            Walk(limits, wanted, take).walk(files, 0);
    } catch (const std::exception &error) {
        // An exception from `wanted` also ends here, as does one from `take`, and stops the
        // search.
        qCInfo(logPlatform) << "attachments not read: qpdf can't read the PDF:" << error.what();
    }
}

} // namespace pellam::PdfAttachments
