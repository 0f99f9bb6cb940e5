// The entrance of a page.
#include "Look/PageArrival.h"

namespace pellam {

void PageArrival::setShown(qreal value)
{
    if (value == m_shown)
        return;
    m_shown = value;
    emit changed();
}

void PageArrival::setStill(bool value)
{
    if (value == m_still)
        return;
    m_still = value;
    emit changed();
}

} // namespace pellam
