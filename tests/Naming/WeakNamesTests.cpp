// Weak names, moments and disagreeing words.
#include "Naming/Pellamer.h"

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

TEST(WeakNames, Placeholder)
{
    SUCCEED();
}
