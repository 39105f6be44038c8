// isdgraph [OPTIONS] PATH: an ISDF result file drawn as one PNG image, a panel per column
// against the first. The file is stripped of constant columns (--isdtrim) and converted to
// CSV (--isdcsv) by the commands given, each run through the command interpreter into a
// temporary file; gnuplot (--gnuplot) then reads the plotting script on its standard input.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "fail.h"
#include "isdf/isdf.h"
#include "options.h"
#include "sys/temporary_path.h"
#include "sys/write_all.h"
#include "system.h"

extern char** environ;

namespace {

std::string stripped_path;  // the isdtrim command's output, once named
std::string csv_path;       // the isdcsv command's output, once named

void Cleanup() {
  if (!stripped_path.empty()) std::remove(stripped_path.c_str());
  if (!csv_path.empty()) std::remove(csv_path.c_str());
}

// The panels for n columns (the time column included) and the image size.
struct Layout {
  int rows, columns;
  uint32_t last;  // CSV columns 2 to last are plotted
  int width, height;
};

Layout ChooseLayout(uint32_t n) {
  if (n >= 1 && n <= 2) return {1, 1, 2, 640, 480};
  if (n == 3) return {2, 1, 3, 640, 480};
  if (n == 4) return {3, 1, 4, 640, 480};
  if (n >= 5 && n <= 9) return {2, 2, 5, 640, 480};
  if (n >= 10 && n <= 16) return {3, 3, 10, 1280, 960};
  return {4, 4, 17, 1280, 960};
}

// A path inside double quotes, every backslash doubled.
void PutQuotedPath(const std::string& path, std::ostream& os) {
  os << '"';
  for (char c : path) {
    if (c == '\\') os << '\\';
    os << c;
  }
  os << '"';
}

// True when the path can stand in a script line: gnuplot runs backquoted text as a command
// even inside double quotes, and a double quote or a line end ends the string.
bool FitsScript(const std::string& path) {
  return path.find_first_of("\"`\r\n") == std::string::npos;
}

void CreateScript(uint32_t n, const std::string& csv, const std::string& output,
                  std::ostream& os) {
  Layout layout = ChooseLayout(n);
  os << "set datafile separator \",\"\n"
     << "set format y '%g'\n"
     << "set key autotitle columnhead\n"
     << "set terminal png size " << layout.width << ',' << layout.height << '\n'
     << "set output ";
  PutQuotedPath(output, os);
  os << "\nset multiplot layout " << layout.rows << ',' << layout.columns
     << " rowsfirst downwards\n";
  for (uint32_t i = 2; i <= layout.last; ++i) {
    os << "plot ";
    PutQuotedPath(csv, os);
    os << " using 1:" << i << " axes x1y1 with lines\n";
  }
  os << "unset multiplot\n";
}

// The number of columns in the header of path.
bool CountColumns(const std::string& path, uint32_t* n) {
  std::ifstream is(path, std::ios::binary);
  if (!is.is_open()) {
    std::fprintf(stderr, "could not open input file: %s\n", path.c_str());
    return false;
  }
  char header[isdf::kHeaderSize];
  is.read(header, sizeof(header));
  if (!is) {
    std::fprintf(stderr, "could not read header: %s\n", path.c_str());
    return false;
  }
  *n = isdf::DecodeUint32(header + 28);
  return true;
}

// Runs the command text with "-o OUTPUT INPUT" appended, each path quoted for the shell;
// a nonzero status is reported as the named step's.
int CallCommand(const char* step, const std::string& command, const std::string& output,
                const std::string& input) {
  std::string line = command + " -o " + ShellQuote(output) + " " + ShellQuote(input);
  int status = RunSystem(line.c_str());
  if (status != 0) std::fprintf(stderr, "%s exit abnormally: %d\n", step, status);
  return status;
}

// A new temporary file for a command to write; ends the program when none can be made.
std::string NewTemporary(const sys::TemporaryPath& temporary) {
  std::optional<std::string> name = temporary.Touch();
  if (!name) Fail("could not create temporary path");
  return *name;
}

// Starts the gnuplot program file (no search path, no arguments) with the read end of a
// pipe as its standard input, writes the script into the pipe and waits for gnuplot: 0
// when it exits with 0, else 1.
int CallGnuplot(const std::string& gnuplot, uint32_t n, const std::string& csv,
                const std::string& output) {
  int fds[2];
  if (pipe(fds) != 0) {
    std::fprintf(stderr, "could not create pipe\n");
    return 1;
  }
  if (fcntl(fds[1], F_SETFD, FD_CLOEXEC) != 0) {
    std::fprintf(stderr, "could not set handle information\n");
    close(fds[0]);
    close(fds[1]);
    return 1;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
  if (fds[0] != STDIN_FILENO) posix_spawn_file_actions_addclose(&actions, fds[0]);
  // This program ignores SIGPIPE; gnuplot gets the default back.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t pipe_signal;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &pipe_signal);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  std::fflush(nullptr);
  std::string program = gnuplot;
  char* argv[] = {&program[0], nullptr};
  pid_t pid;
  int error = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) {
    std::fprintf(stderr, "could not create process: %d\n", error);
    close(fds[0]);
    close(fds[1]);
    return 1;
  }
  close(fds[0]);
  std::ostringstream script;
  CreateScript(n, csv, output, script);
  const std::string text = script.str();
  bool written = sys::WriteAll(fds[1], text.data(), text.size());
  if (!written) std::fprintf(stderr, "could not write the script to gnuplot\n");
  close(fds[1]);
  int status;
  pid_t waited;
  do {
    waited = waitpid(pid, &status, 0);
  } while (waited < 0 && errno == EINTR);
  if (waited != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 1;
  return written ? 0 : 1;
}

[[noreturn]] void Usage(const OptionsTable& table, int status) {
  table.PrintUsage("isdgraph");
  std::cerr << std::endl;
  std::exit(status);
}

}  // namespace

int main(int argc, char** argv) {
  OptionsTable table(" [OPTIONS] PATH");
  table.options().add_options()
      ("gnuplot", po::value<std::string>(), "Command for gnuplot")
      ("isdcsv", po::value<std::string>(), "Command for isdcsv")
      ("isdtrim", po::value<std::string>(), "Command for isdtrim");
  table.AddHelpHere();
  table.options().add_options()
      ("output,o", po::value<std::string>(), "Output file name")
      ("input", po::value<std::string>(), "Input file name");
  table.positional().add("input", 1);
  po::variables_map vm;
  if (!table.Parse(argc, argv, &vm)) Usage(table, 1);
  if (vm.count("help")) Usage(table, 0);
  for (const char* required : {"gnuplot", "isdcsv", "output", "input"}) {
    if (!vm.count(required)) Usage(table, 1);
  }
  const std::string gnuplot = vm["gnuplot"].as<std::string>();
  const std::string output = vm["output"].as<std::string>();
  const std::string input = vm["input"].as<std::string>();

  std::atexit(Cleanup);
  // An early end of gnuplot makes the script's write fail instead of ending this program
  // before it removes its files.
  std::signal(SIGPIPE, SIG_IGN);

  // The output and the CSV file are named in the script; the CSV file's name is the
  // temporary directory and letters and digits.
  for (const std::string& path : {output, sys::TemporaryDirectory()}) {
    if (!FitsScript(path)) {
      std::fprintf(stderr, "path not allowed in a gnuplot script: %s\n", path.c_str());
      return 1;
    }
  }
  sys::TemporaryPath temporary("isdgraph");
  std::string plotted = input;
  if (vm.count("isdtrim")) {
    stripped_path = NewTemporary(temporary);
    int status = CallCommand("isdtrim", vm["isdtrim"].as<std::string>(), stripped_path, input);
    if (status != 0) {
      std::remove(stripped_path.c_str());
      stripped_path.clear();
      return status;
    }
    plotted = stripped_path;
  }
  uint32_t n;
  if (!CountColumns(plotted, &n)) return 1;
  csv_path = NewTemporary(temporary);
  int status = CallCommand("isdcsv", vm["isdcsv"].as<std::string>(), csv_path, plotted);
  if (status != 0) return status;
  return CallGnuplot(gnuplot, n, csv_path, output);
}
