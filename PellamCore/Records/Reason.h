// One line of "why" shown with a proposal: the kind of evidence and its words.
#pragma once

#include "Foundation/EnumCases.h"
#include "Foundation/JsonCoding.h"

#include <QHashFunctions>
#include <QString>

#include <optional>

namespace pellam {

struct Reason
{
    struct KindCases
    {
        // The stored form is the case name.
        enum Value : quint8 {
            heard,   // an excerpt of what is said in the recording
            seen,    // what the picture shows
            read,    // a line read from the file's text
            from,    // the site the file was downloaded from
            record,  // the camera or device that recorded the file
            learned, // what the user taught the engine
        };
    };

    class Kind : public EnumCases<Kind, KindCases, 6>
    {
    public:
        using EnumCases::EnumCases;
        static const char *rawName(Value value);
    };

    Reason(Kind kind, QString text) : kind(kind), text(std::move(text)) {}

    Kind kind;
    QString text;

    friend bool operator==(const Reason &, const Reason &) = default;
};

size_t qHash(const Reason &reason, size_t seed = 0) noexcept;

namespace json {
// Both "kind" and "text" are required; an unknown kind fails. Throws DecodingError.
template <> struct Coder<Reason>
{
    static Reason decode(const QJsonValue &value);
    static QJsonValue encode(const Reason &reason);
};
} // namespace json

} // namespace pellam
