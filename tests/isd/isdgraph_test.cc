// isdgraph with stub commands that record what they get (a gnuplot that copies its script,
// an isdcsv that notes its arguments), the real isdcsv and isdtrim, and once the real
// gnuplot writing a PNG image.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <regex>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "support/isdf_file.h"
#include "support/program.h"
#include "system.h"

using testing_support::IsdfFile;
using testing_support::Result;
using testing_support::Sandbox;

namespace {

// A sandbox with a temporary directory tmp/ for isdgraph and stub programs.
class Plot {
 public:
  Plot() {
    box_.Write("tmp/.keep", "");
    // gnuplot's stand-in: keeps the script and the CSV file it names.
    Script("gnuplot",
           "cat > script.txt\n"
           "csv=$(sed -n 's/^plot \"\\(.*\\)\" using 1:2 .*/\\1/p' script.txt)\n"
           "[ -n \"$csv\" ] && cp \"$csv\" data.csv\n"
           "exit 0\n");
    // isdcsv and isdtrim that note their arguments, one per line in brackets.
    Script("isdcsv-args", "printf '[%s]\\n' \"$@\" > isdcsv-args.txt\nexec isdcsv \"$@\"\n");
    Script("isdtrim-args", "printf '[%s]\\n' \"$@\" > isdtrim-args.txt\nexec isdtrim \"$@\"\n");
  }

  const Sandbox& box() const { return box_; }
  std::string tmp() const { return box_.Path("tmp"); }

  void Script(const std::string& name, const std::string& body) const {
    box_.Write(name, "#!/bin/sh\n" + body);
    chmod(box_.Path(name).c_str(), 0755);
  }

  // Runs isdgraph with TMPDIR set to tmp/ (or tmpdir) and the arguments, each quoted.
  Result Run(const std::vector<std::string>& args, const std::string& tmpdir = "") const {
    std::string command = "TMPDIR=" + ShellQuote(tmpdir.empty() ? tmp() : tmpdir) + " isdgraph";
    for (const std::string& a : args) command += " " + ShellQuote(a);
    return box_.Run("sh", {"-c", command});
  }

  // The usual options: the stub gnuplot, the real isdcsv, out.png.
  std::vector<std::string> Options(const std::vector<std::string>& more = {}) const {
    std::vector<std::string> args = {"--gnuplot", box_.Path("gnuplot"), "--isdcsv", "isdcsv",
                                     "-o", "out.png"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }

  // The script gnuplot read, with the temporary CSV file's name as CSV.
  std::string PlotScript() const {
    std::regex temporary(std::regex_replace(tmp(), std::regex("[.^$|()\\[\\]{}*+?\\\\]"),
                                            "\\$&") + "/isdgraph[A-Za-z0-9]{6}");
    return std::regex_replace(box_.Read("script.txt"), temporary, "CSV");
  }

  // The files left in tmp/.
  std::vector<std::string> Leftovers() const {
    std::vector<std::string> names;
    for (const auto& entry : boost::filesystem::directory_iterator(tmp())) {
      std::string name = entry.path().filename().string();
      if (name != ".keep") names.push_back(name);
    }
    return names;
  }

 private:
  Sandbox box_;
};

// A result of n columns, the first the time, over the given steps; the columns after the
// time vary unless constant says how many of the last ones keep one value.
std::string Result_(int n, int steps, int constant = 0) {
  std::vector<std::string> columns = {"time"};
  for (int i = 1; i < n; ++i) columns.push_back("q" + std::to_string(i));
  IsdfFile file(columns, {}, {});
  for (int s = 0; s < steps; ++s) {
    std::vector<double> row = {double(s)};
    for (int i = 1; i < n; ++i) row.push_back(i >= n - constant ? 7.0 : s * i);
    file.rows.push_back(row);
  }
  return file.Bytes();
}

TEST(Isdgraph, FourColumnsScript) {
  Plot plot;
  plot.box().Write("in.isd", Result_(4, 3));
  Result r = plot.Run(plot.Options({"in.isd"}));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out + r.err, "");
  EXPECT_EQ(plot.PlotScript(),
            "set datafile separator \",\"\n"
            "set format y '%g'\n"
            "set key autotitle columnhead\n"
            "set terminal png size 640,480\n"
            "set output \"out.png\"\n"
            "set multiplot layout 3,1 rowsfirst downwards\n"
            "plot \"CSV\" using 1:2 axes x1y1 with lines\n"
            "plot \"CSV\" using 1:3 axes x1y1 with lines\n"
            "plot \"CSV\" using 1:4 axes x1y1 with lines\n"
            "unset multiplot\n");
  // gnuplot found the CSV file in place; nothing is left afterwards.
  EXPECT_EQ(plot.box().Read("data.csv").substr(0, 17), "time,q1,q2,q3\r\n0,");
  EXPECT_TRUE(plot.Leftovers().empty());
}

TEST(Isdgraph, Layouts) {
  struct Case {
    int n;
    const char* size;
    const char* layout;
    int last;  // last CSV column plotted
  } cases[] = {
      {1, "640,480", "1,1", 2},   {2, "640,480", "1,1", 2},    {3, "640,480", "2,1", 3},
      {5, "640,480", "2,2", 5},   {9, "640,480", "2,2", 5},    {10, "1280,960", "3,3", 10},
      {16, "1280,960", "3,3", 10}, {17, "1280,960", "4,4", 17}, {30, "1280,960", "4,4", 17},
  };
  for (const Case& c : cases) {
    Plot plot;
    plot.box().Write("in.isd", Result_(c.n, 2));
    Result r = plot.Run(plot.Options({"in.isd"}));
    ASSERT_EQ(r.status, 0) << c.n << ": " << r.err;
    std::string script = plot.PlotScript();
    EXPECT_NE(script.find(std::string("set terminal png size ") + c.size + "\n"),
              std::string::npos) << c.n;
    EXPECT_NE(script.find(std::string("set multiplot layout ") + c.layout + " rowsfirst"),
              std::string::npos) << c.n;
    std::string plots;
    for (int i = 2; i <= c.last; ++i)
      plots += "plot \"CSV\" using 1:" + std::to_string(i) + " axes x1y1 with lines\n";
    EXPECT_NE(script.find(plots + "unset multiplot\n"), std::string::npos) << c.n << script;
  }
}

TEST(Isdgraph, StrippedFirst) {
  // Twelve columns of which two keep one value: ten are plotted, in a 3,3 layout.
  Plot plot;
  plot.box().Write("in.isd", Result_(12, 3, 2));
  Result r = plot.Run(plot.Options({"--isdtrim", "isdtrim", "in.isd"}));
  EXPECT_EQ(r.status, 0) << r.err;
  std::string script = plot.PlotScript();
  EXPECT_NE(script.find("set terminal png size 1280,960\n"), std::string::npos) << script;
  EXPECT_NE(script.find("set multiplot layout 3,3 rowsfirst downwards\n"), std::string::npos);
  EXPECT_EQ(plot.box().Read("data.csv").substr(0, 39), "time,q1,q2,q3,q4,q5,q6,q7,q8,q9\r\n0,0,0,");
  EXPECT_TRUE(plot.Leftovers().empty());
}

TEST(Isdgraph, CommandFailures) {
  {
    // A single step strips down to no column, which isdcsv refuses; gnuplot never starts.
    Plot plot;
    plot.box().Write("in.isd", Result_(3, 1));
    Result r = plot.Run(plot.Options({"--isdtrim", "isdtrim", "in.isd"}));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "num_objs was 0\nisdcsv exit abnormally: 1\n");
    EXPECT_FALSE(plot.box().Exists("script.txt"));
    EXPECT_TRUE(plot.Leftovers().empty());
  }
  {
    // The isdtrim command's status becomes isdgraph's.
    Plot plot;
    plot.Script("fail2", "exit 2\n");
    plot.box().Write("in.isd", Result_(3, 2));
    Result r = plot.Run(plot.Options({"--isdtrim", plot.box().Path("fail2"), "in.isd"}));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "isdtrim exit abnormally: 2\n");
    EXPECT_FALSE(plot.box().Exists("script.txt"));
    EXPECT_TRUE(plot.Leftovers().empty());
  }
  {
    Plot plot;
    plot.box().Write("short.isd", "ISDF");
    Result r = plot.Run(plot.Options({"short.isd"}));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "could not read header: short.isd\n");
    r = plot.Run(plot.Options({"missing.isd"}));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "could not open input file: missing.isd\n");
    EXPECT_TRUE(plot.Leftovers().empty());
  }
}

TEST(Isdgraph, GnuplotFailures) {
  Plot plot;
  plot.box().Write("in.isd", Result_(2, 2));
  plot.Script("gnuplot3", "cat > /dev/null\nexit 3\n");
  plot.Script("early", "exit 0\n");
  std::vector<std::string> args = {"--isdcsv", "isdcsv", "-o", "out.png", "in.isd"};
  struct Case {
    std::string gnuplot;
    const char* err;
  } cases[] = {
      {plot.box().Path("gnuplot3"), ""},
      {plot.box().Path("missing"), "could not create process: 2\n"},
      {"sh", "could not create process: 2\n"},  // no search path
  };
  for (const Case& c : cases) {
    std::vector<std::string> with = {"--gnuplot", c.gnuplot};
    with.insert(with.end(), args.begin(), args.end());
    Result r = plot.Run(with);
    EXPECT_EQ(r.status, 1) << c.gnuplot;
    EXPECT_EQ(r.err, c.err) << c.gnuplot;
    EXPECT_TRUE(plot.Leftovers().empty()) << c.gnuplot;
  }
  // A gnuplot that ends before reading: whether or not the write fails, isdgraph itself
  // ends normally, with its files removed.
  std::vector<std::string> with = {"--gnuplot", plot.box().Path("early")};
  with.insert(with.end(), args.begin(), args.end());
  Result r = plot.Run(with);
  EXPECT_TRUE(r.status == 0 || r.status == 1) << r.status;
  EXPECT_TRUE(plot.Leftovers().empty());
}

TEST(Isdgraph, PathsReachTheCommandsIntact) {
  Plot plot;
  const std::string input = "a b$HOME`echo x`'q'.isd";
  plot.box().Write(input, Result_(3, 2));
  Result r = plot.Run({"--gnuplot", plot.box().Path("gnuplot"), "--isdtrim", "./isdtrim-args",
                       "--isdcsv", "./isdcsv-args", "-o", "x\\y.png", input});
  EXPECT_EQ(r.status, 0) << r.err;
  std::regex temporary("\\[" + plot.tmp() + "/isdgraph[A-Za-z0-9]{6}\\]");
  std::string trim_args = std::regex_replace(plot.box().Read("isdtrim-args.txt"), temporary, "[T]");
  std::string csv_args = std::regex_replace(plot.box().Read("isdcsv-args.txt"), temporary, "[T]");
  EXPECT_EQ(trim_args, "[-o]\n[T]\n[" + input + "]\n");
  EXPECT_EQ(csv_args, "[-o]\n[T]\n[T]\n");
  // Backslashes are doubled inside the script's double quotes.
  EXPECT_NE(plot.PlotScript().find("set output \"x\\\\y.png\"\n"), std::string::npos);
  EXPECT_TRUE(plot.Leftovers().empty());
}

TEST(Isdgraph, PathsThatCannotStandInTheScript) {
  for (std::string output : {"a\"b.png", "a`id`.png", "a\nb.png", "a\rb.png"}) {
    Plot plot;
    plot.box().Write("in.isd", Result_(2, 2));
    std::vector<std::string> args = {"--gnuplot", plot.box().Path("gnuplot"), "--isdcsv",
                                     "./isdcsv-args", "-o", output, "in.isd"};
    Result r = plot.Run(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "path not allowed in a gnuplot script: " + output + "\n");
    EXPECT_FALSE(plot.box().Exists("isdcsv-args.txt"));
  }
  Plot plot;
  plot.box().Write("in.isd", Result_(2, 2));
  plot.box().Write("t\"mp/.keep", "");
  Result r = plot.Run(plot.Options({"in.isd"}), plot.box().Path("t\"mp"));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "path not allowed in a gnuplot script: " + plot.box().Path("t\"mp") + "\n");
}

TEST(Isdgraph, CommandLine) {
  Plot plot;
  plot.box().Write("in.isd", Result_(2, 2));
  const std::vector<std::string> full = plot.Options({"in.isd"});
  std::vector<std::vector<std::string>> incomplete = {
      {"--isdcsv", "isdcsv", "-o", "out.png", "in.isd"},
      {"--gnuplot", "g", "-o", "out.png", "in.isd"},
      {"--gnuplot", "g", "--isdcsv", "isdcsv", "in.isd"},
      {"--gnuplot", "g", "--isdcsv", "isdcsv", "-o", "out.png"},
      {"--gnuplot", "g", "--isdcsv", "isdcsv", "-o", "out.png", "in.isd", "more.isd"},
  };
  for (const std::vector<std::string>& args : incomplete) {
    Result r = plot.Run(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("usage: isdgraph [OPTIONS] PATH\noptions:\n", 0), 0u) << r.err;
    EXPECT_EQ(r.err.substr(r.err.size() - 2), "\n\n");
  }
  Result r = plot.Run({"-h"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("Command for gnuplot"), std::string::npos);
  EXPECT_FALSE(plot.box().Exists("script.txt"));
}

TEST(Isdgraph, RealGnuplotWritesAPng) {
  Plot plot;
  plot.box().Write("in.isd", Result_(4, 20, 1));
  Result r = plot.Run({"--gnuplot", "/usr/bin/gnuplot", "--isdtrim", "isdtrim", "--isdcsv",
                       "isdcsv", "-o", "plot.png", "in.isd"});
  EXPECT_EQ(r.status, 0) << r.err;
  std::string png = plot.box().Read("plot.png");
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  // The IHDR chunk: width and height, big-endian.
  EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x02\x80\0\0\x01\xe0", 8));
  EXPECT_TRUE(plot.Leftovers().empty());
}

}  // namespace
