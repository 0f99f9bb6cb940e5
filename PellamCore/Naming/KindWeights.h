// The weights of the vote on a file's kind, tunable for evaluation runs through one environment variable.
#pragma once

#include <QByteArray>

#include <optional>

namespace pellam {

// A plain value. current() is made once per process, under a one-time guard, and never changes afterwards; any
// thread may read it.
struct KindWeights
{
    double certain = 2.5; // the rules' category when their reading is certain
    double likely = 0.5;  // … likely
    double weak = 0.25;   // … weak
    double s9 = 2.0;      // the paper kind at a probability of 0.9 or more
    double s7 = 1.0;      // the paper kind at 0.7 up to 0.9
    double model = 1.0;   // the language model's category
    double margin = 1.25; // a lead below this leaves the winner in doubt
    double always = 1.0;  // above 0: the rules and the model vote even without a plausible paper kind

    // The defaults with the overrides of "QUILLORY_WEIGHTS", read on the first call.
    static const KindWeights &current();
    // The defaults with the overrides of a "name=number,name=number" text: names are the field names, exactly;
    // unknown names, unreadable numbers and malformed pieces are passed over; a later piece wins.
    static KindWeights from(const std::optional<QByteArray> &overrides);

    friend bool operator==(const KindWeights &, const KindWeights &) = default;
};

} // namespace pellam
