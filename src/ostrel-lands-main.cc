// ostrel-lands: prints the run length and step of lands.txt from a model's numerical
// configuration nc and its time units: the span in units of the step, and the step as the
// model wrote it. Both texts go into the job rules' recipes, so each must be one finite
// decimal number, and the step greater than 0.
#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

#include "bc/binary.h"
#include "bc/pack.h"
#include "fail.h"
#include "ipc.pb.h"
#include "jobs/fraction.h"
#include "number_text.h"
#include "options.h"
#include "phml.pb.h"

namespace {

using TimeUnits = std::map<int32_t, ipc::TimeUnit>;

// The step text trimmed; one that is not a number above 0 ends the program.
std::string StepText(const phml::TimeDiscretization& td) {
  std::string trimmed;
  double step = 0;
  if (!ReadDecimalNumber(td.step(), &trimmed, &step) || !(step > 0)) {
    Fail("invalid value of time-discretization: " + td.step());
  }
  return trimmed;
}

// The span text trimmed, with its value; one that is not a number ends the program.
std::string SpanText(const phml::SimulationTimeSpan& sts, double* value) {
  std::string trimmed;
  if (!ReadDecimalNumber(sts.value(), &trimmed, value)) {
    Fail("invalid value of simulation-time-span: " + sts.value());
  }
  return trimmed;
}

jobs::Fraction SecondsOf(const TimeUnits& units, int32_t id, const char* what) {
  auto it = units.find(id);
  if (it == units.end()) Fail(std::string("unknown unit-id of ") + what + ": " + std::to_string(id));
  return {it->second.n(), it->second.d()};
}

// The span in units of the step: the exact ratio of the two units times the span's value.
double RunLength(const phml::NumericalConfiguration& nc, const TimeUnits& units) {
  jobs::Fraction span = SecondsOf(units, nc.sts().unit_id(), "simulation-time-span");
  jobs::Fraction step = SecondsOf(units, nc.td().unit_id(), "time-discretization");
  jobs::Fraction ratio;
  switch (jobs::Divide(span, step, &ratio)) {
    case jobs::QuotientStatus::kOk:
      break;
    case jobs::QuotientStatus::kZeroDenominator:
      Fail("time unit with denominator 0: " +
           std::to_string(span.d == 0 ? nc.sts().unit_id() : nc.td().unit_id()));
    case jobs::QuotientStatus::kZeroDivisor:
      Fail("unit of time-discretization lasts zero seconds: " +
           std::to_string(nc.td().unit_id()));
    case jobs::QuotientStatus::kOverflow:
      Fail("overflow in run length");
  }
  double value = 0;
  SpanText(nc.sts(), &value);
  double length = static_cast<double>(ratio.n) / static_cast<double>(ratio.d) * value;
  if (!std::isfinite(length)) Fail("overflow in run length");
  return length;
}

}  // namespace

int main(int argc, char** argv) {
  GOOGLE_PROTOBUF_VERIFY_VERSION;
  OptionsTable table(" NC UNITOFTIME");
  table.options().add_options()("nc", po::value<std::string>()->default_value(""),
                                "Input numerical-discretization file")(
      "unitoftime", po::value<std::string>()->default_value(""), "Input unitoftime file");
  table.positional().add("nc", 1).add("unitoftime", 1);
  po::variables_map vm;
  if (!table.Parse(argc, argv, &vm)) table.ExitWithUsage(argv[0], 1);
  if (vm.count("help")) table.ExitWithUsage(argv[0], 0);
  RequestBinaryStdio();

  phml::NumericalConfiguration nc;
  {
    std::ifstream file(vm["nc"].as<std::string>(), std::ios::binary);
    if (!file) Fail("failed to open nc file");
    if (!nc.ParseFromIstream(&file) || file.bad()) Fail("failed to parse nc file");
  }
  TimeUnits units;
  {
    std::ifstream file(vm["unitoftime"].as<std::string>(), std::ios::binary);
    if (!file) Fail("failed to open unitoftime file");
    while (file.peek() != std::char_traits<char>::eof()) {
      ipc::TimeUnit tu;
      if (!UnpackFromIstream(tu, file)) Fail("failed to read TimeUnit");
      units.emplace(tu.id(), tu);
    }
    if (file.bad()) Fail("failed to read TimeUnit");
  }

  std::string line;
  if (nc.has_sts() && nc.has_td()) {
    // The step is checked first, so that a refused step is reported as such whatever
    // else is wrong.
    std::string step = StepText(nc.td());
    line = ShortestText(RunLength(nc, units)) + " " + step;
  } else if (nc.has_sts()) {
    double value = 0;
    line = SpanText(nc.sts(), &value) + " 0.01";
  } else if (nc.has_td()) {
    line = "100 " + StepText(nc.td());
  } else {
    line = "100 0.01";
  }
  std::cout << line << '\n';
  if (!std::cout.flush()) Fail("failed to write standard output");
  google::protobuf::ShutdownProtobufLibrary();
  return 0;
}
