// The enumerations of the stored preferences that the look kit doesn't already name, stored by their case names, and
// the cards' import keys.
#pragma once

#include "Foundation/EnumCases.h"

#include <QSet>
#include <QStringList>

namespace pellam {

struct TextSizeCases
{
    enum Value : quint8 { small, standard, large };
};

// The text size of the windows.
class TextSize : public EnumCases<TextSize, TextSizeCases, 3>
{
public:
    using EnumCases::EnumCases;
    static const char *rawName(Value value);
    // 0.92, 1.0 or 1.12.
    double textScale() const;
};

struct SoundVoiceCases
{
    enum Value : quint8 { mallet, glass, water };
};

// The set of sound cues.
class SoundVoice : public EnumCases<SoundVoice, SoundVoiceCases, 3>
{
public:
    using EnumCases::EnumCases;
    static const char *rawName(Value value);
};

struct SearchStyleCases
{
    enum Value : quint8 { smart, classic };
};

// Search by meaning (smart) or by words (classic).
class SearchStyle : public EnumCases<SearchStyle, SearchStyleCases, 2>
{
public:
    using EnumCases::EnumCases;
    static const char *rawName(Value value);
};

// The import keys of the cards' files copied so far, in the order they were copied, each once. A plain value; the
// stored list keeps the newest of them, so a key that is kept is never offered again after a restart.
class ImportKeys
{
public:
    ImportKeys() = default;
    // A key met again keeps its first place.
    explicit ImportKeys(const QStringList &keys);

    const QStringList &inOrder() const { return m_keys; }
    bool contains(const QString &key) const { return m_known.contains(key); }
    // These keys, then those of `newer` not among them, in their order.
    [[nodiscard]] ImportKeys adding(const QStringList &newer) const;
    // The newest `count` keys, oldest first.
    QStringList newest(qsizetype count) const;

    friend bool operator==(const ImportKeys &a, const ImportKeys &b) { return a.m_keys == b.m_keys; }

private:
    QStringList m_keys;
    QSet<QString> m_known;
};

} // namespace pellam
