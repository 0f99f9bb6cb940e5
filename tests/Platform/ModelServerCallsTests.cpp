// The model server without the HTTP plug-in: no address passes the loopback check, so the model stays off and a
// request fails as when none is set up. A plug-in is loaded once a process, hence a program of its own.
#include "Platform/ModelServer.h"
#include "Platform/PlugIn.h"

#include "Support/AsyncTest.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

TEST(ModelServerCalls, WithoutThePlugInTheModelStaysOff)
{
    const test::TempFolder nowhere;
    PlugIn::lookIn(nowhere.path());

    EXPECT_EQ(ModelServer::loopback(u"127.0.0.1:8080"_s), std::nullopt);
    ModelServer::use(QUrl(u"http://127.0.0.1:8080"_s));
    EXPECT_EQ(ModelServer::address(), std::nullopt);
    try {
        test::await(ModelServer::get(u"/v1/models"_s));
        ADD_FAILURE() << "a request went out";
    } catch (const ModelServer::Failure &failure) {
        EXPECT_EQ(failure.kind(), ModelServer::Failure::Kind::notSetUp);
    }
}

} // namespace
