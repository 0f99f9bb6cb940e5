// The growing reply read as far as it goes.
#include "LanguageModel/PartialJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Each row stops the reply at a different point. A string that is cut off keeps what has arrived,
// minus any half-written escape, while a number or word the text ends in is dropped: [1, 2 gives
// [1], since the 2 could still become 20, and [1, 2] gives both.
TEST(PartialJson, ClosesWhatIsOpenWhereTheTextStops)
{
    const struct
    {
        QString text;
        const char *object; // nullptr: nothing
    } cases[] = {
        {u""_s, nullptr},
        {u"  "_s, nullptr},
        {u"garbage"_s, nullptr},
        {u"{"_s, "{}"},
        {u"{\"ans"_s, "{}"},
        {u"{\"answer\""_s, "{}"},
        {u"{\"answer\": "_s, "{}"},
        {u"{\"answer\": \"It was"_s, R"({"answer":"It was"})"},
        {u"{\"answer\": \"a \\\"b\\"_s, R"({"answer":"a \"b"})"},
        {u"{\"answer\": \"caf\\u00"_s, R"({"answer":"caf"})"},
        {u"{\"answer\": \"caf\\u00e9\", \"files\": [1, 2"_s, R"({"answer":"café","files":[1]})"},
        {u"{\"files\": [1, 2]"_s, R"({"files":[1,2]})"},
        {u"{\"files\": [1, 2], \"n\": 12"_s, R"({"files":[1,2]})"},
        {u"{\"n\": -"_s, "{}"},
        {u"{\"ok\": tr"_s, "{}"},
        {u"{\"ok\": true, \"no\": null}"_s, R"({"ok":true,"no":null})"},
        {u"{\"a\": {\"b\": [\"x\", \"y"_s, R"({"a":{"b":["x","y"]}})"},
        {u"{\"answer\": \"x\", !!! \"files\": [3]}"_s, R"({"answer":"x"})"},
        {u"{\"answer\": \"x\"} trailing"_s, R"({"answer":"x"})"},
        {u"{\"points\": [\"one\", ]"_s, R"({"points":["one"]})"},
    };
    for (const auto &c : cases) {
        const std::optional<QJsonObject> read = PartialJson::object(c.text);
        // A null object stands for no result at all, which is not the same as {}: text without an
        // opening brace gives nothing, a lone brace gives an empty object.
        if (!c.object) {
            EXPECT_FALSE(read) << c.text.toStdString();
            continue;
        }
        // The assertion stops the test here, because the next line dereferences the result.
        ASSERT_TRUE(read) << c.text.toStdString();
        // Both sides are compared as parsed objects, so key order and spacing in the expected text
        // don't matter.
        EXPECT_EQ(*read, QJsonDocument::fromJson(c.object).object()) << c.text.toStdString();
    }
}

} // namespace
