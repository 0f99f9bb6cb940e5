// The page's content streams read with poppler's parser, following Do into form XObjects, stopping at the first sign
// of a code.
#include "Platform/PageMarks.h"

#include "Foundation/Logging.h"

#include <PDFDoc.h>
#include <Page.h>
#include <Parser.h>

#include <set>
#include <string>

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

// Walks one content stream (or array of them) and the forms it draws; true at the first image or once the fills add
// up. The fills and the forms visited are counted across the forms of one page.
class Marks
{
public:
    Marks(XRef *xref, const Object &resources, int depth, int &fills, std::set<Ref> &visited)
        : m_xref(xref), m_resources(resources), m_depth(depth), m_fills(fills), m_visited(visited)
    {}

    bool found(Object &contents)
    {
        Parser parser(m_xref, &contents, false);
        std::string lastName;
        int subpaths = 0;
        for (Object object = parser.getObj(); !object.isEOF(); object = parser.getObj()) {
            if (!object.isCmd()) {
                lastName = object.isName() ? object.getName() : std::string();
                continue;
            }
            const std::string op = object.getCmd();
            if (op == "BI")
                return true;
            if (op == "re" || op == "m") {
                ++subpaths;
            } else if (isPathPainting(op)) {
                if (isFill(op))
                    m_fills += subpaths;
                subpaths = 0;
                if (m_fills >= codeLikeFills)
                    return true;
            } else if (op == "Do" && drawsImage(lastName)) {
                return true;
            }
        }
        return false;
    }

private:
    bool drawsImage(const std::string &name)
    {
        if (!m_resources.isDict())
            return false;
        const Object objects = m_resources.dictLookup("XObject");
        if (!objects.isDict())
            return false;
        Object object = objects.dictLookup(name.c_str());
        if (!object.isStream())
            return false;
        const Object subtype = object.streamGetDict()->lookup("Subtype");
        if (subtype.isName("Image"))
            return true;
        const Object &reference = objects.dictLookupNF(name.c_str());
        const Ref id = reference.isRef() ? reference.getRef() : Ref::INVALID();
        if (!subtype.isName("Form") || m_depth >= formDepth || !m_visited.insert(id).second)
            return false;
        const Object resources = object.streamGetDict()->lookup("Resources");
        return Marks(m_xref, resources.isDict() ? resources : m_resources, m_depth + 1, m_fills, m_visited)
            .found(object);
    }

    XRef *m_xref;
    const Object &m_resources;
    int m_depth = 0;
    int &m_fills;
    std::set<Ref> &m_visited;
};

bool hasOwnAppearance(Page &page)
{
    const Object annotations = page.getAnnotsObject();
    if (!annotations.isArray())
        return false;
    for (int i = 0; i < annotations.arrayGetLength(); ++i) {
        const Object annotation = annotations.arrayGet(i);
        if (annotation.isDict() && annotation.dictLookup("AP").isDict())
            return true;
    }
    return false;
}

// Poppler's lexer reads a stream or an array of streams, as it draws them; a page without contents draws nothing.
bool isContents(const Object &contents)
{
    if (contents.isStream())
        return true;
    if (!contents.isArray())
        return false;
    for (int i = 0; i < contents.arrayGetLength(); ++i) {
        if (!contents.arrayGet(i).isStream())
            return false;
    }
    return true;
}

} // namespace

bool mayShowCode(PDFDoc &document, int index)
{
    if (!document.isOk() || index < 0 || index >= document.getNumPages())
        return true;
    Page *page = document.getPage(index + 1);
    if (!page) {
        qCInfo(logPlatform) << "page" << index << "searched for codes unread: poppler can't read it";
        return true;
    }
    if (hasOwnAppearance(*page))
        return true;
    Object contents = page->getContents();
    if (contents.isNull())
        return false;
    if (!isContents(contents)) {
        qCInfo(logPlatform) << "page" << index << "searched for codes unread: its contents are no streams";
        return true;
    }
    int fills = 0;
    std::set<Ref> visited;
    return Marks(document.getXRef(), *page->getResourceDictObject(), 0, fills, visited).found(contents);
}

} // namespace pellam::PageMarks
