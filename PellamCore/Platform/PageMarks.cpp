// The page's content streams parsed with qpdf, following Do into form XObjects, stopping at the first sign of a code.
// Built as C++17: qpdf 11's JSON.hh does not compile as C++20 with clang 14.
#include "Platform/PageMarks.h"

#include "Foundation/Logging.h"

// The smart pointers of qpdf 11 are std::shared_ptr.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjGen.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <exception>
#include <set>
#include <string>
#include <vector>

namespace pellam::PageMarks {

namespace {

// The smallest QR or DataMatrix symbol has more dark modules than this, even with runs of modules joined into one
// rectangle; a page of text with a few rules and shaded cells fills fewer.
constexpr int codeLikeFills = 16;
constexpr int formDepth = 8; // forms drawn inside forms, deeper than any real document

bool isFill(const std::string &op)
{
    return op == "f" || op == "F" || op == "f*" || op == "B" || op == "B*" || op == "b" || op == "b*";
}

bool isPathPainting(const std::string &op)
{
    return isFill(op) || op == "S" || op == "s" || op == "n";
}

// Walks one content stream and the forms it draws; `found` is set at the first image or when the fills add up.
class Marks : public QPDFObjectHandle::ParserCallbacks
{
public:
    Marks(QPDFObjectHandle resources, int depth, int &fills, std::set<QPDFObjGen> &visited)
        : m_resources(std::move(resources)), m_depth(depth), m_fills(fills), m_visited(visited)
    {}

    bool found = false;

    void handleObject(QPDFObjectHandle object) override
    {
        if (object.isInlineImage())
            return stop();
        if (!object.isOperator()) {
            m_lastName = object.isName() ? object.getName() : std::string();
            return;
        }
        const std::string op = object.getOperatorValue();
        if (op == "re" || op == "m")
            ++m_subpaths;
        else if (isPathPainting(op)) {
            if (isFill(op))
                m_fills += m_subpaths;
            m_subpaths = 0;
            if (m_fills >= codeLikeFills)
                return stop();
        } else if (op == "Do" && drawsImage(m_lastName))
            return stop();
    }

    void handleEOF() override {}

private:
    void stop()
    {
        found = true;
        terminateParsing();
    }

    bool drawsImage(const std::string &name)
    {
        if (!m_resources.isDictionary())
            return false;
        QPDFObjectHandle objects = m_resources.getKey("/XObject");
        QPDFObjectHandle object = objects.isDictionary() ? objects.getKey(name) : QPDFObjectHandle::newNull();
        if (!object.isStream())
            return false;
        if (object.isImage(false))
            return true;
        if (!object.isFormXObject() || m_depth >= formDepth || !m_visited.insert(object.getObjGen()).second)
            return false;
        QPDFObjectHandle resources = object.getDict().getKey("/Resources");
        Marks form(resources.isDictionary() ? resources : m_resources, m_depth + 1, m_fills, m_visited);
        object.parseAsContents(&form);
        return form.found;
    }

    QPDFObjectHandle m_resources;
    int m_depth = 0;
    int &m_fills;
    std::set<QPDFObjGen> &m_visited;
    std::string m_lastName;
    int m_subpaths = 0;
};

bool hasOwnAppearance(QPDFPageObjectHelper &page)
{
    QPDFObjectHandle annotations = page.getObjectHandle().getKey("/Annots");
    if (!annotations.isArray())
        return false;
    for (QPDFObjectHandle annotation : annotations.aitems()) {
        if (annotation.isDictionary() && annotation.getKey("/AP").isDictionary())
            return true;
    }
    return false;
}

} // namespace

bool mayShowCode(const QByteArray &pdf, int index)
{
    try {
        QPDF document;
        document.setSuppressWarnings(true);
        document.processMemoryFile("PDF", pdf.constData(), size_t(pdf.size()));
        std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(document).getAllPages();
        if (index < 0 || size_t(index) >= pages.size())
            return true;
        QPDFPageObjectHelper &page = pages[size_t(index)];
        if (hasOwnAppearance(page))
            return true;
        int fills = 0;
        std::set<QPDFObjGen> visited;
        Marks marks(page.getAttribute("/Resources", false), 0, fills, visited);
        page.parseContents(&marks);
        return marks.found;
    } catch (const std::exception &error) {
        qCInfo(logPlatform) << "page" << index << "searched for codes unread:" << error.what();
        return true;
    }
}

} // namespace pellam::PageMarks
