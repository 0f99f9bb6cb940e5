// Stand-in until built.
#pragma once

namespace pellam {

class Updates
{
public:
    static Updates &shared();
    bool canCheck() const { return true; }
    void checkForUpdates() {}
};

} // namespace pellam
