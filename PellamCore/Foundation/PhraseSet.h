// Many phrases looked up in a plain text at once, each as Classifier::has would look it up alone.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace pellam {

// An Aho-Corasick automaton over the search forms of a list of plain phrases: a phrase of a script that joins words
// as it is, any other with a space on each side, an Arabic one without the article also with the article in front.
// One pass over a text answers for every phrase, where one search per phrase would read the text once for each.
//
// Made once and never changed afterwards: any thread may search it at any time. Nothing fails: an empty phrase is
// never found, as whole-word search never finds one.
class PhraseSet
{
public:
    PhraseSet() = default;
    // The phrases in plain form; the same phrase may be given more than once and is found under each index.
    explicit PhraseSet(const QStringList &phrases);

    qsizetype size() const { return m_phraseCount; }

    // found[i] is Classifier::has(phrases[i], text); `text` in plain form.
    QList<bool> found(const QString &text) const;
    // Whether the text has any of the phrases.
    bool any(const QString &text) const;

private:
    struct Edge
    {
        char16_t unit;
        int target;
    };
    struct Node
    {
        int firstEdge = 0; // into m_edges, sorted by unit
        int edgeCount = 0;
        int fail = 0;
        int firstOutput = -1; // into m_outputs: the phrases whose search form ends here
        int outputCount = 0;
        int nextWithOutput = -1; // the nearest node along the fail links that ends a search form
        int dense = -1;          // into m_dense: the targets by code unit, for the nodes with many edges
    };

    int step(int state, char16_t unit) const;
    int edge(int state, char16_t unit) const;
    // Calls `report(phrase)` for every phrase found; stops when it returns false.
    template <typename Report> void scan(const QString &text, Report report) const;

    qsizetype m_phraseCount = 0;
    std::vector<Node> m_nodes{Node{}};
    std::vector<Edge> m_edges;
    std::vector<int> m_outputs;
    std::vector<int> m_dense; // tables of targets by code unit below 0x3000, the scripts written with spaces
};

} // namespace pellam
