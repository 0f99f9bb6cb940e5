// The enumerations of the stored preferences.
#include "Model/PreferenceKinds.h"

namespace pellam {

const char *TextSize::rawName(Value value)
{
    static constexpr const char *names[] = {"small", "standard", "large"};
    return names[value];
}

double TextSize::textScale() const
{
    static constexpr double scales[] = {0.92, 1.0, 1.12};
    return scales[m_value];
}

const char *SoundVoice::rawName(Value value)
{
    static constexpr const char *names[] = {"mallet", "glass", "water"};
    return names[value];
}

const char *SearchStyle::rawName(Value value)
{
    static constexpr const char *names[] = {"smart", "classic"};
    return names[value];
}

} // namespace pellam
