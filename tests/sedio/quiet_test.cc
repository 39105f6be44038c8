// The library prints nothing of its own: libxml2's messages about bad input, missing
// schemas and failed writes are kept from standard error, and the caller's libxml2 error
// handler is back in place after every call.
#include <gtest/gtest.h>
#include <libxml/xmlerror.h>
#include <libxml/globals.h>

#include <string>

#include "sedio_support.h"

namespace {

using sedio_test::Sedml;
using testing_support::Sandbox;

int caller_messages = 0;
void CallerHandler(void*, const char*, ...) { ++caller_messages; }

TEST(Quiet, FailuresPrintNothingAndLeaveTheCallersHandler) {
  xmlSetGenericErrorFunc(nullptr, CallerHandler);
  Sandbox box;
  box.Write("bad.xml", Sedml("<listOfModels>"));
  box.Write("good.xml", Sedml(""));
  testing::internal::CaptureStderr();
  {
    sedio_test::Loaded bad = sedio_test::ReadPath(box.Path("bad.xml"));
    EXPECT_EQ(bad.result, -1);
    sedio_test::Loaded folder = sedio_test::ReadPath(box.dir());
    EXPECT_EQ(folder.result, -1);
    sedio_test::Loaded schema =
        sedio_test::ReadPath(box.Path("good.xml"), box.Path("missing.xsd"));
    EXPECT_LT(schema.result, 0);
    EXPECT_LT(sedml_write_file("/dev/full", bad.document.get()), 0);
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(caller_messages, 0);
  EXPECT_EQ(xmlGenericError, CallerHandler);
  xmlSetGenericErrorFunc(nullptr, nullptr);
}

}  // namespace
