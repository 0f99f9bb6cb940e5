// The user's motion and appearance settings, stored by their case names.
#pragma once

#include "Foundation/EnumCases.h"

namespace pellam {

struct MotionCases
{
    enum Value : quint8 { full, quick, off };
};

// How much decorative motion the windows show.
class Motion : public EnumCases<Motion, MotionCases, 3>
{
public:
    using EnumCases::EnumCases;
    static const char *rawName(Value value);
};

struct AppearanceCases
{
    enum Value : quint8 { system, light, dark };
};

// Whether windows follow the desktop's colour scheme or are forced light or dark.
class Appearance : public EnumCases<Appearance, AppearanceCases, 3>
{
public:
    using EnumCases::EnumCases;
    static const char *rawName(Value value);
};

} // namespace pellam
