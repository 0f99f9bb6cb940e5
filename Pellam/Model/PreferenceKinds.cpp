// The enumerations of the stored preferences and the import keys.
#include "Model/PreferenceKinds.h"

#include <algorithm>

namespace pellam {

// Tables indexed by the enumerator give the cases their stored names and scales, so the entries
// must stay in the order of the enumerations; ImportKeys pairs a list, for order, with a set, for
// quick lookup.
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

ImportKeys::ImportKeys(const QStringList &keys)
{
    *this = ImportKeys().adding(keys);
}

ImportKeys ImportKeys::adding(const QStringList &newer) const
{
    ImportKeys more = *this;
    for (const QString &key : newer) {
        if (more.m_known.contains(key))
            continue;
        more.m_known.insert(key);
        more.m_keys.append(key);
    }
    return more;
}

QStringList ImportKeys::newest(qsizetype count) const
{
    // A count above the size starts at 0 and gives the whole list; with 5 keys and a count of 3 it
    // starts at index 2.
    return m_keys.mid(std::max<qsizetype>(0, m_keys.size() - count));
}

} // namespace pellam
