// One-page PDFs written by hand for tests: a content stream, and files attached through an embedded-files name tree.
#pragma once

#include <QByteArray>
#include <QList>

#include <optional>
#include <vector>

namespace pellam::test {

struct AttachedFile
{
    QByteArray name;
    QByteArray data;
    bool deflated = false;      // stored with /FlateDecode
    QByteArray nameKey = "/UF"; // the file specification's key for the name
};

// A node of the embedded-files name tree: its own files, then its kids.
struct NameNode
{
    QList<AttachedFile> files;
    std::vector<NameNode> kids;
    bool kidLoopsToRoot = false; // one more kid that is the tree's root again
};

struct AttachedPdfOptions
{
    QByteArray contents;                 // page content-stream operators; Helvetica is /F1
    std::optional<NameNode> attachments; // none: no /Names in the catalog
};

namespace detail {

class PdfObjects
{
public:
    int add(const QByteArray &body)
    {
        m_bodies.append(body);
        return int(m_bodies.size());
    }
    void set(int number, const QByteArray &body) { m_bodies[number - 1] = body; }
    int reserve() { return add({}); }

    QByteArray stream(const QByteArray &dictionary, const QByteArray &data)
    {
        return "<< " + dictionary + " /Length " + QByteArray::number(data.size()) + " >>\nstream\n" + data +
               "\nendstream";
    }

    QByteArray written(int root) const
    {
        QByteArray pdf = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
        QList<qint64> offsets;
        for (qsizetype i = 0; i < m_bodies.size(); ++i) {
            offsets.append(pdf.size());
            pdf += QByteArray::number(i + 1) + " 0 obj\n" + m_bodies[i] + "\nendobj\n";
        }
        const qint64 xref = pdf.size();
        pdf += "xref\n0 " + QByteArray::number(m_bodies.size() + 1) + "\n0000000000 65535 f \n";
        for (const qint64 offset : offsets)
            pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
        pdf += "trailer\n<< /Size " + QByteArray::number(m_bodies.size() + 1) + " /Root " + QByteArray::number(root) +
               " 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
        return pdf;
    }

private:
    QList<QByteArray> m_bodies;
};

inline QByteArray reference(int number)
{
    return QByteArray::number(number) + " 0 R";
}

inline int addFile(PdfObjects &objects, const AttachedFile &file)
{
    // qCompress puts the length in 4 bytes before the zlib stream.
    const QByteArray data = file.deflated ? qCompress(file.data).mid(4) : file.data;
    const int stream = objects.add(
        objects.stream(QByteArray("/Type /EmbeddedFile") + (file.deflated ? " /Filter /FlateDecode" : ""), data));
    return objects.add("<< /Type /Filespec " + file.nameKey + " (" + file.name + ") /EF << /F " + reference(stream) +
                       " >> >>");
}

// The node's object number; `root` is the tree's root, 0 for the root itself.
inline int addNode(PdfObjects &objects, const NameNode &node, int root = 0)
{
    const int number = objects.reserve();
    const int top = root > 0 ? root : number;
    QByteArray names;
    int index = 0;
    for (const AttachedFile &file : node.files)
        names +=
            "(" + QByteArray::number(index++).rightJustified(4, '0') + ") " + reference(addFile(objects, file)) + " ";
    QByteArray kids;
    for (const NameNode &kid : node.kids)
        kids += reference(addNode(objects, kid, top)) + " ";
    if (node.kidLoopsToRoot)
        kids += reference(top) + " ";
    QByteArray body = "<< ";
    if (!names.isEmpty())
        body += "/Names [" + names + "] ";
    if (!kids.isEmpty())
        body += "/Kids [" + kids + "] ";
    objects.set(number, body + ">>");
    return number;
}

} // namespace detail

inline QByteArray attachedPdf(const AttachedPdfOptions &options)
{
    detail::PdfObjects objects;
    const int catalog = objects.reserve();
    const int pages = objects.reserve();
    const int contents = objects.add(objects.stream({}, options.contents));
    const int page = objects.add("<< /Type /Page /Parent " + detail::reference(pages) +
                                 " /MediaBox [0 0 612 792] /Contents " + detail::reference(contents) +
                                 " /Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica "
                                 ">> >> >> >>");
    objects.set(pages, "<< /Type /Pages /Kids [" + detail::reference(page) + "] /Count 1 >>");
    QByteArray names;
    if (options.attachments) {
        names =
            " /Names << /EmbeddedFiles " + detail::reference(detail::addNode(objects, *options.attachments)) + " >>";
    }
    objects.set(catalog, "<< /Type /Catalog /Pages " + detail::reference(pages) + names + " >>");
    return objects.written(catalog);
}

} // namespace pellam::test
