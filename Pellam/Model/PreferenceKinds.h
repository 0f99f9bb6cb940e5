// The enumerations of the stored preferences that the look kit doesn't already name, stored by their case names.
#pragma once

#include "Foundation/EnumCases.h"

namespace pellam {

struct TextSizeCases
{
    enum Value : quint8 { small, standard, large };
};

// The text size of the windows.
class TextSize : public EnumCases<TextSize, TextSizeCases, 3>
{
public:
    using EnumCases::EnumCases;
    static const char *rawName(Value value);
    // 0.92, 1.0 or 1.12.
    double textScale() const;
};

struct SoundVoiceCases
{
    enum Value : quint8 { mallet, glass, water };
};

// The set of sound cues.
class SoundVoice : public EnumCases<SoundVoice, SoundVoiceCases, 3>
{
public:
    using EnumCases::EnumCases;
    static const char *rawName(Value value);
};

struct SearchStyleCases
{
    enum Value : quint8 { smart, classic };
};

// Search by meaning (smart) or by words (classic).
class SearchStyle : public EnumCases<SearchStyle, SearchStyleCases, 2>
{
public:
    using EnumCases::EnumCases;
    static const char *rawName(Value value);
};

} // namespace pellam
