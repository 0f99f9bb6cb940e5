// The phrase automaton: a trie of search forms with fail links, searched in one pass over UTF-16 code units.
#include "Foundation/PhraseSet.h"

#include "Foundation/PlainText.h"

#include <algorithm>
#include <map>
#include <queue>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

constexpr char16_t denseLimit = 0x3000;
// The root, and the nodes with more edges than this (such as the one after a space), look their edges up in a table.
constexpr int mostSparseEdges = 16;

// The forms whose occurrence in a plain text means the phrase is there as whole words.
QStringList searchForms(const QString &phrase)
{
    if (phrase.isEmpty())
        return {};
    if (Classifier::joinsWords(phrase))
        return {phrase};
    QStringList forms{u' ' + phrase + u' '};
    const char16_t first = phrase.at(0).unicode();
    if (first >= 0x0620 && first <= 0x064A && !phrase.startsWith(u"ال"_s))
        forms.append(u" ال"_s + phrase + u' ');
    return forms;
}

} // namespace

// Building, in three passes:
//  1. Every search form goes into a trie; the node where a form ends lists the phrase.
//  2. Breadth first, each node gets its fail link (the longest proper suffix of its path that is also a path from
//     the root) and the nearest node along the fail links that ends a form, so a scan reports every phrase whose
//     form ends at a position, overlapping ones included.
//  3. The children become one sorted edge array; the root's, and those of nodes with many, also a table by code
//     unit.
PhraseSet::PhraseSet(const QStringList &phrases) : m_phraseCount(phrases.size())
{
    std::vector<std::map<char16_t, int>> children(1);
    std::vector<std::vector<int>> ends(1);
    for (qsizetype index = 0; index < phrases.size(); ++index) {
        for (const QString &form : searchForms(Classifier::composed(phrases[index]))) {
            int node = 0;
            for (const QChar unit : form) {
                const auto [found, added] = children[node].try_emplace(unit.unicode(), int(children.size()));
                if (added) {
                    children.emplace_back();
                    ends.emplace_back();
                }
                node = found->second;
            }
            ends[node].push_back(int(index));
        }
    }

    m_nodes.assign(children.size(), Node{});
    for (size_t node = 0; node < children.size(); ++node) {
        m_nodes[node].firstEdge = int(m_edges.size());
        m_nodes[node].edgeCount = int(children[node].size());
        for (const auto &[unit, target] : children[node])
            m_edges.push_back(Edge{unit, target});
        if (!ends[node].empty()) {
            m_nodes[node].firstOutput = int(m_outputs.size());
            m_nodes[node].outputCount = int(ends[node].size());
            m_outputs.insert(m_outputs.end(), ends[node].cbegin(), ends[node].cend());
        }
    }
    for (size_t node = 0; node < children.size(); ++node) {
        if (node != 0 && children[node].size() <= size_t(mostSparseEdges))
            continue;
        m_nodes[node].dense = int(m_dense.size());
        m_dense.resize(m_dense.size() + denseLimit, 0);
        for (const auto &[unit, target] : children[node])
            if (unit < denseLimit)
                m_dense[size_t(m_nodes[node].dense) + unit] = target;
    }

    std::queue<int> waiting;
    for (const auto &[unit, target] : children[0])
        waiting.push(target);
    while (!waiting.empty()) {
        const int node = waiting.front();
        waiting.pop();
        for (const auto &[unit, target] : children[node]) {
            const int fail = step(m_nodes[node].fail, unit);
            m_nodes[target].fail = fail;
            m_nodes[target].nextWithOutput = m_nodes[fail].outputCount > 0 ? fail : m_nodes[fail].nextWithOutput;
            waiting.push(target);
        }
    }
}

int PhraseSet::edge(int state, char16_t unit) const
{
    const Node &node = m_nodes[state];
    if (node.dense >= 0 && unit < denseLimit)
        return m_dense[size_t(node.dense) + unit];
    const auto begin = m_edges.cbegin() + node.firstEdge;
    const auto end = begin + node.edgeCount;
    // Most nodes have one or two edges: a look at each beats a binary search.
    if (node.edgeCount <= 8) {
        for (auto edge = begin; edge != end; ++edge)
            if (edge->unit == unit)
                return edge->target;
        return 0;
    }
    const auto found =
        std::lower_bound(begin, end, unit, [](const Edge &edge, char16_t wanted) { return edge.unit < wanted; });
    return found != end && found->unit == unit ? found->target : 0;
}

int PhraseSet::step(int state, char16_t unit) const
{
    for (;;) {
        if (const int target = edge(state, unit); target != 0 || state == 0)
            return target;
        state = m_nodes[state].fail;
    }
}

template <typename Report> void PhraseSet::scan(const QString &text, Report report) const
{
    if (m_phraseCount == 0)
        return;
    const QString searched = Classifier::composed(text);
    int state = 0;
    for (const QChar unit : searched) {
        state = step(state, unit.unicode());
        for (int node = m_nodes[state].outputCount > 0 ? state : m_nodes[state].nextWithOutput; node != -1;
             node = m_nodes[node].nextWithOutput) {
            const Node &ending = m_nodes[node];
            for (int output = ending.firstOutput; output < ending.firstOutput + ending.outputCount; ++output)
                if (!report(m_outputs[output]))
                    return;
        }
    }
}

QList<bool> PhraseSet::found(const QString &text) const
{
    QList<bool> result(m_phraseCount, false);
    scan(text, [&result](int phrase) {
        result[phrase] = true;
        return true;
    });
    return result;
}

bool PhraseSet::any(const QString &text) const
{
    bool seen = false;
    scan(text, [&seen](int) {
        seen = true;
        return false;
    });
    return seen;
}

} // namespace pellam
