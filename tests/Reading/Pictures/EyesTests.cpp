// The static settings of picture text reading: the recognition languages, Indian scripts, reading in process.
#include "Reading/Pictures/Eyes.h"
#include "Reading/Pictures/RecognitionLanguages.h"

#include <QHash>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;

TEST(Eyes, RecognitionLanguagesFollowTheUsersOrderThenEnglish)
{
    const QHash<QString, QString> codes{{u"chi_sim"_s, u"zh"_s}, {u"deu"_s, u"de"_s}, {u"deu_latf"_s, u"de"_s},
                                        {u"eng"_s, u"en"_s},     {u"fra"_s, u"fr"_s}, {u"hin"_s, u"hi"_s},
                                        {u"osd"_s, QString()},   {u"frk"_s, u"frk"_s}};
    const auto codeOf = [&codes](const QString &name) { return codes.value(name); };
    const QStringList installed{u"chi_sim"_s, u"deu"_s, u"deu_latf"_s, u"eng"_s, u"fra"_s, u"hin"_s, u"osd"_s};
    struct Case
    {
        QStringList preferred;
        QStringList installed;
        QStringList languages;
    };
    const Case cases[] = {
        {{u"fr-CA"_s, u"de"_s}, installed, {u"fra"_s, u"deu"_s, u"eng"_s}},
        {{u"en-GB"_s, u"de-CH"_s}, installed, {u"eng"_s, u"deu"_s}},
        {{u"en"_s, u"en-US"_s}, installed, {u"eng"_s}},
        // Not installed: left out, without a stand-in.
        {{u"ja-JP"_s, u"zh_CN"_s}, installed, {u"chi_sim"_s, u"eng"_s}},
        {{u"it"_s}, {u"fra"_s}, {}},
        {{}, {}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Eyes::languagesFor(c.preferred, c.installed, codeOf), c.languages)
            << c.preferred.join(u',').toStdString();
}

TEST(Eyes, IndianScriptsByRegionOrLanguage)
{
    struct Case
    {
        QString region;
        QStringList preferred;
        bool reads;
    };
    const Case cases[] = {
        {u"IN"_s, {u"en-IN"_s}, true},  {u"US"_s, {u"mr-IN"_s}, true}, {u"GB"_s, {u"en-GB"_s, u"hi"_s}, true},
        {u"US"_s, {u"en-US"_s}, false}, {u"in"_s, {u"en"_s}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Eyes::indianScriptsFor(c.region, c.preferred), c.reads) << c.region.toStdString();
}

TEST(Eyes, AnEmptyInProcessVariableStillReadsInProcess)
{
    qputenv("QUILLORY_IN_PROCESS", "");
    EXPECT_FALSE(Eyes::usesHelper());
}
