// Whether the computer's own language model can be asked now, and whether it can be shown pictures.
#pragma once

#include <QString>

namespace pellam {

// The language model here is a local server on the loopback interface, off until the user sets its address. The
// layer that talks to that server reports what it found with report(); everyone else reads current(). Until a report
// comes, the model counts as unavailable and cannot be shown pictures. Any thread may call either function; each
// read sees one whole report.
class SystemLanguageModel
{
public:
    struct State
    {
        bool available = false;
        QString unavailableBecause = QStringLiteral("no local model server is set up"); // empty when available
        bool seesPictures = false; // the model takes pictures with a question
        bool setUp = false;        // an address is set (a server that is set up may still not answer)
        bool loading = false;      // the server answers but its model is still loading
        QString model = {};        // the name the server gives its model, sent with every question

        friend bool operator==(const State &, const State &) = default;
    };

    [[nodiscard]] static State current();
    // Replaces the state; the next read anywhere sees it.
    static void report(State state);
};

} // namespace pellam
