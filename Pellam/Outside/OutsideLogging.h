// The logging category of the services that reach outside the window: notifications, badge, Focus.
#pragma once

#include <QLoggingCategory>

namespace pellam {
Q_DECLARE_LOGGING_CATEGORY(logOutside) // "pellam.outside"
}
