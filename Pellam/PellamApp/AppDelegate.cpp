/*
 * Keeps the launch kind and the activation policy for the shell, and announces the policy only
 * when a call really changes it.
 */
#include "PellamApp/AppDelegate.h"

namespace pellam {

AppDelegate::AppDelegate(AppModel &model, QObject *parent) : QObject(parent), m_model(model) {}

void AppDelegate::willFinishLaunching(bool atLogin, const QStringList &)
{
    m_launchedAtLogin = atLogin;
}

void AppDelegate::didFinishLaunching() {}

void AppDelegate::setActivationPolicy(ActivationPolicy policy)
{
    if (policy == m_policy)
        return;
    m_policy = policy;
    emit activationPolicyChanged();
}

} // namespace pellam
