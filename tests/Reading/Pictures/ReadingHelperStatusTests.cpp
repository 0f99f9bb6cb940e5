// The developers' line about the reader tool, for a program with no tool beside it (as a test program has none).
#include "Reading/Pictures/ReaderHelper.h"
#include "Reading/Pictures/ReadingHelperStatus.h"

#include "Support/AsyncTest.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

TEST(ReadingHelperStatus, NamesTheProgramWithoutATool)
{
    ASSERT_EQ(ReaderHelper::shared(), nullptr) << "a reader tool stands beside the test program";
    EXPECT_EQ(test::await(ReadingHelperStatus::describe()),
              u"no reading helper found beside "_s + QFile::symLinkTarget(u"/proc/self/exe"_s));
}
