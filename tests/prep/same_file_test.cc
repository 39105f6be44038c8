// ostrel-nc and ostrel-tsc given their database again as the output file (by its name, a
// symbolic or a hard link): refused before the output is opened, the database unchanged.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/model_db.h"
#include "support/program.h"

using testing_support::Result;
using testing_support::Sandbox;

namespace {

TEST(OutputIsTheInput, DatabaseIsRefusedAsOutput) {
  for (const char* program : {"ostrel-nc", "ostrel-tsc"}) {
    for (const char* output : {"modeldb", "./link", "hard"}) {
      Sandbox box;
      testing_support::MakeModelDb(box.Path("modeldb"));
      ASSERT_EQ(symlink("modeldb", box.Path("link").c_str()), 0);
      ASSERT_EQ(link(box.Path("modeldb").c_str(), box.Path("hard").c_str()), 0);
      const std::string before = box.Read("modeldb");
      Result r = box.Run(program, {"modeldb", output});
      EXPECT_EQ(r.status, 1) << program << " " << output;
      EXPECT_EQ(r.err, "input is the same file as the output: modeldb\n") << program;
      EXPECT_EQ(r.out, "") << program;
      EXPECT_TRUE(box.Read("modeldb") == before) << program << " " << output;
    }
  }
}

}  // namespace
