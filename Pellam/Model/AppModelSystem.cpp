// The model's hooks into the computer's state: easy-going and memory running short.
#include "Model/AppModel.h"

#include "Look/Thumbnails.h"

namespace pellam {

bool AppModel::easyGoing() const
{
    return m_power->easyGoing();
}

// The thumbnails are the largest cache the model can let go of.
void AppModel::watchMemory()
{
    connect(this, &AppModel::memoryShort, this, [] { Thumbnails::shared().release(); });
}

} // namespace pellam
