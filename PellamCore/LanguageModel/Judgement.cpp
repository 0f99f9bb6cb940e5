// The judgement's stored form: the field names as keys, absent fields left out.
#include "LanguageModel/Judgement.h"

#include "Foundation/EnumCases.h"

using namespace Qt::Literals::StringLiterals;

namespace pellam {

namespace {

// Writes the form that take() reads back: an enumeration as its name in a string, anything else as
// its own type. An empty field adds no key.
template <typename T> void put(QVariantMap &saved, const QString &key, const std::optional<T> &value)
{
    if (!value)
        return;
    // The choice has to be made at compile time, because rawValue() exists only on the
    // enumerations and the branch would not compile for a QString or a bool.
    if constexpr (CaseEnumeration<T>)
        saved.insert(key, value->rawValue());
    else
        saved.insert(key, QVariant::fromValue(*value));
}

// False when the key is there with a value of the wrong type; `field` stays absent when the key is missing.
template <typename T> bool take(const QVariantMap &saved, const QString &key, std::optional<T> &field)
{
    const auto found = saved.find(key);
    if (found == saved.end())
        return true;
    if constexpr (CaseEnumeration<T>) {
        // The stored type is compared exactly, since QVariant would otherwise convert quietly: a
        // number 12 under "amount" is refused, not read as "12".
        if (found->typeId() != QMetaType::QString)
            return false;
        field = T::fromRawValue(found->toString());
    } else {
        if (found->typeId() != QMetaType::fromType<T>().id())
            return false;
        field = found->value<T>();
    }
    // Only an enumeration can still be empty here, when its stored name matches no case.
    return field.has_value();
}

} // namespace

// The keys must stay the same as in fromSaved(). An optional field whose key differs reads back as
// absent without any error, while a differing "summary" or "saw" makes the whole judgement
// unreadable.
QVariantMap Judgement::saved() const
{
    QVariantMap saved;
    put(saved, u"category"_s, category);
    put(saved, u"title"_s, title);
    put(saved, u"date"_s, date);
    put(saved, u"amount"_s, amount);
    saved.insert(u"summary"_s, summary);
    put(saved, u"theme"_s, theme);
    put(saved, u"videoKind"_s, videoKind);
    saved.insert(u"saw"_s, saw);
    put(saved, u"heard"_s, heard);
    put(saved, u"whatItIs"_s, whatItIs);
    put(saved, u"whichOne"_s, whichOne);
    return saved;
}

std::optional<Judgement> Judgement::fromSaved(const QVariant &stored)
{
    if (stored.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap saved = stored.toMap();
    // Held as optionals first, so that a missing key can be told from an empty summary or a false
    // `saw`.
    std::optional<QString> summary;
    std::optional<bool> saw;
    Judgement judgement;
    const bool read = take(saved, u"summary"_s, summary) && take(saved, u"saw"_s, saw) &&
                      take(saved, u"category"_s, judgement.category) && take(saved, u"title"_s, judgement.title) &&
                      take(saved, u"date"_s, judgement.date) && take(saved, u"amount"_s, judgement.amount) &&
                      take(saved, u"theme"_s, judgement.theme) && take(saved, u"videoKind"_s, judgement.videoKind) &&
                      take(saved, u"heard"_s, judgement.heard) && take(saved, u"whatItIs"_s, judgement.whatItIs) &&
                      take(saved, u"whichOne"_s, judgement.whichOne);
    // take() also returns true for a missing key, so the two required fields are tested
    // separately. A judgement filled only up to the first bad value is dropped here.
    if (!read || !summary || !saw)
        return std::nullopt;
    judgement.summary = *summary;
    judgement.saw = *saw;
    return judgement;
}

} // namespace pellam
