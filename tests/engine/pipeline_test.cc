// A PHML model, dx/dt = -x with x(0) = 1 in steps of 0.25 for 1, through the pipeline
// programs in the order of the load and job rules, ending with ostrel-evolve appending its
// rows to the head and first row of the result file. The last row holds x(1) exactly as the
// method computes it in doubles: 0.75^4 with Euler, (1 - h + h^2/2 - h^3/6 + h^4/24)^4 with
// RK4.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/isdf_file.h"
#include "support/load.h"
#include "support/program.h"

using testing_support::CommandCase;
using testing_support::IsdfFile;
using testing_support::Sandbox;

namespace {

// The commands of the load rules, the compilation of the main equations by transformer and
// the job rules of job 0, each to succeed without a message.
std::vector<CommandCase> Pipeline(const std::string& transformer) {
  const char* commands[] = {
      "ostrel-concat model modeldb",
      "ostrel-phml modeldb",
      "ostrel-extra -a model > extra-a.txt",
      "ostrel-extra -b model > extra-b.txt",
      "ostrel-impl -s -v model > impl-sv.txt",
      "ostrel-impl -v -x model > impl-vx.txt",
      "ostrel-iv model > iv.txt",
      "ostrel-nc modeldb method.txt > nc",
      "ostrel-unit modeldb > unit",
      "ostrel-tsc modeldb tsc.bin > tsc.txt",
      "ostrel-importdumpall modeldb > importdumpall.txt",
      "ostrel-sbmlall importdumpall.txt > sbmlall.txt",
      "ostrel-combineall sbmlall.txt modeldb combine-name.txt combine-value.txt "
      "combine-function.txt combine-ode.txt > combineall.txt",
      "ostrel-concat impl-sv.txt iv.txt tsc.txt combine-value.txt combine-function.txt value.txt",
      "ostrel-layout modeldb combine-name.txt layout",
      "ostrel-flow modeldb layout > flow.txt",
      "ostrel-assign < value.txt > const.txt && ostrel-sort < const.txt > const-sort.txt && "
      "ostrel-tac < const-sort.txt > const-tac.txt && ostrel-bcc < const-tac.txt > const-bc",
      "ostrel-event < extra-a.txt > after.txt && ostrel-sort < after.txt > after-sort.txt && "
      "ostrel-tac < after-sort.txt > after-tac.txt && ostrel-bcc < after-tac.txt > after-bc",
      "ostrel-event < extra-b.txt > before.txt && ostrel-sort < before.txt > before-sort.txt && "
      "ostrel-tac < before-sort.txt > before-tac.txt && ostrel-bcc < before-tac.txt > before-bc",
      "ostrel-concat impl-vx.txt tsc.txt combine-function.txt combine-ode.txt statement.txt",
      "ostrel-init --input-timeseries tsc.bin layout const-bc flow.txt init",
      "ostrel-overwrite modeldb layout init overwrite",
      "ostrel-unitoftime < unit > unitoftime",
      "ostrel-lands nc unitoftime > lands.txt",
      "ostrel-spec layout > spec.txt",
      "ostrel-filter modeldb spec.txt layout filter",
      "ostrel-isdh filter isdh",
  };
  std::vector<CommandCase> cases;
  for (const char* c : commands) cases.push_back({c, 0, ""});
  cases.push_back(
      {"ostrel-" + transformer +
           " < statement.txt > main.txt && ostrel-sort < main.txt"
           " > sort.txt && ostrel-tac < sort.txt > tac.txt && ostrel-bcc < tac.txt > bc",
       0, ""});
  const char* job[] = {
      "mkdir 0",
      "ostrel-timer 0 $(cat lands.txt) overwrite > 0/start",
      "ostrel-cut filter < 0/start > 0/first",
      "echo 0 > 0/control",
      "ostrel-concat isdh 0/first 0/isd",
      "ostrel-evolve --filter filter --granularity 1 --input-data 0/start --control 0/control"
      " --output-data 0/output-data --output-history 0/output-history --status 0/status"
      " --pre before-bc --post after-bc --input-timeseries tsc.bin layout bc flow.txt 0/isd",
  };
  for (const char* c : job) cases.push_back({c, 0, ""});
  return cases;
}

// Runs the pipeline on the model with transformer; the rows of the result file.
std::vector<std::vector<double>> Simulate(const std::string& transformer) {
  Sandbox box;
  std::ifstream in(testing_support::FixturePath("engine/decay.phml"));
  std::stringstream model;
  model << in.rdbuf();
  testing_support::WriteModel(box, model.str(), "model", "decay.phml");
  testing_support::ExpectCommands(box, Pipeline(transformer));
  EXPECT_EQ(box.Read("lands.txt"), "1 0.25\n");
  EXPECT_EQ(box.Read("0/status"), std::string(1, '\x64'));
  isdf::ISDFHeader header;
  IsdfFile file;
  std::string error;
  EXPECT_TRUE(testing_support::ParseIsdf(box.Read("0/isd"), &header, &file, &error)) << error;
  EXPECT_EQ(file.columns.size(), 2u);
  return file.rows;
}

TEST(EnginePipeline, Euler) {
  std::vector<std::vector<double>> rows = Simulate("euler");
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0], (std::vector<double>{0, 1}));
  EXPECT_EQ(rows[4], (std::vector<double>{1, 0.31640625}));
}

TEST(EnginePipeline, RungeKutta) {
  std::vector<std::vector<double>> rows = Simulate("rk4");
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[4], (std::vector<double>{1, 0.3678941994067486}));
}

}  // namespace
