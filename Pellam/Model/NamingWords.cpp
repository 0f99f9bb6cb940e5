// The naming sentences by the language model's status.
#include "Model/NamingWords.h"

#include "Look/Localized.h"

using namespace Qt::Literals::StringLiterals;

namespace pellam {

// Picks the sentence that explains naming by basic rules. A ModelStatus goes through statusOf
// first, and basicRules then chooses the translated text for the result, so a new status has to be
// placed in both switches. The pane name is the key that NeedsYou passes to
// Navigation::showSettings.
QString NamingWords::settingsPane()
{
    return u"naming"_s;
}

AppleIntelligence::Status NamingWords::statusOf(ModelStatus status)
{
    switch (status) {
    case ModelStatus::ready:
        return AppleIntelligence::Status::ready;
    case ModelStatus::preparing:
        return AppleIntelligence::Status::preparing;
    case ModelStatus::notEnabled:
        return AppleIntelligence::Status::notEnabled;
    case ModelStatus::notSupported:
        return AppleIntelligence::Status::notSupported;
    // Leaves the switch instead of returning, so that a value outside the enumerators ends as
    // unavailable too. With no default label, a compiler can warn of an enumerator without a case.
    case ModelStatus::unavailable:
        break;
    }
    return AppleIntelligence::Status::unavailable;
}

QString NamingWords::basicRules(AppleIntelligence::Status status)
{
    switch (status) {
    case AppleIntelligence::Status::ready:
        // Empty text means there is nothing to explain, so a caller can test the text itself.
        return {};
    case AppleIntelligence::Status::notEnabled:
        return localized(u"Turn on the local language model in Settings for smarter names. Until then Quillory uses "
                         u"basic rules."_s);
    case AppleIntelligence::Status::notSupported:
        return localized(
            u"This computer can\u2019t run the local language model, so Quillory names files with basic rules."_s);
    case AppleIntelligence::Status::preparing:
        return localized(u"The local language model hasn\u2019t finished downloading its model on this computer. Until "
                         u"it does, Quillory names files with basic rules."_s);
    case AppleIntelligence::Status::unavailable:
        break;
    }
    return localized(u"The local language model isn\u2019t available right now, so Quillory uses basic rules."_s);
}

} // namespace pellam
