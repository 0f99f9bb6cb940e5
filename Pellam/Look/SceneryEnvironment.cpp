// Reading the scenery's environment.
#include "Look/SceneryEnvironment.h"

#include "Look/EnvironmentValues.h"
#include "Look/Studio.h"

namespace pellam {

Season SceneryEnvironment::season(const EnvironmentValues *environment)
{
    // `named` is empty both without an environment and for a name that is no season; `automatic`
    // is a valid name, so it needs its own test below.
    const auto named = environment ? Season::fromRawValue(environment->season()) : std::nullopt;
    return named && *named != Season::automatic ? *named : Season(Season::spring);
}

bool SceneryEnvironment::dark(const EnvironmentValues *environment)
{
    return environment ? environment->dark() : Studio::instance()->systemDark();
}

bool SceneryEnvironment::still(const EnvironmentValues *environment)
{
    // Either switch is enough, and the desktop's counts even before there is an environment.
    return Studio::instance()->reduceMotion() || (environment && environment->animationsOff());
}

bool SceneryEnvironment::quick(const EnvironmentValues *environment)
{
    return environment && environment->quickAnimations();
}

} // namespace pellam
