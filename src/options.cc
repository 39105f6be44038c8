// Usage lines and options tables.
#include "options.h"

#include <cstdlib>
#include <cstring>
#include <iostream>

bool IsHelpArgument(const char* arg) {
  return std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "--help") == 0;
}

void ExitWithUsage(const std::string& synopsis, int status) {
  std::cerr << "usage: " << synopsis << std::endl;
  std::exit(status);
}

OptionsTable::OptionsTable(std::string usage_suffix, const std::string& caption)
    : usage_suffix_(std::move(usage_suffix)), options_(caption) {}

// Parse and PrintUsage both call this, in either order, and the flag keeps the option from being
// registered twice. Both are const, which is why the table and the flag are mutable.
void OptionsTable::AddHelp() const {
  if (help_added_) return;
  options_.add_options()("help,h", "Show this message");
  help_added_ = true;
}

bool OptionsTable::Parse(int argc, char** argv, po::variables_map* vm) const {
  AddHelp();
  try {
    po::store(po::command_line_parser(argc, argv).options(options_).positional(positional_).run(),
              *vm);
    po::notify(*vm);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

void OptionsTable::AddOperand(const char* name, const char* text) {
  options_.add_options()(name, po::value<std::string>(), text);
  // The limit of 1 gives each operand a single positional argument, so the order of AddOperand
  // calls is the order on the command line.
  positional_.add(name, 1);
  operands_.push_back(name);
}

void OptionsTable::ParseOperandsOrExit(int argc, char** argv, po::variables_map* vm) const {
  if (!Parse(argc, argv, vm)) ExitWithUsage(argv[0], 1);
  // Help is tested before the operands, so "--help" alone ends with status 0 although operands are
  // missing. A command line that does not parse has already ended with status 1.
  if (vm->count("help")) ExitWithUsage(argv[0], 0);
  for (const std::string& operand : operands_) {
    if (!vm->count(operand)) ExitWithUsage(argv[0], 1);
  }
}

void OptionsTable::PrintUsage(const char* argv0) const {
  AddHelp();
  std::cerr << "usage: " << argv0 << usage_suffix_ << '\n' << options_;
  std::cerr.flush();
}

void OptionsTable::ExitWithUsage(const char* argv0, int status) const {
  PrintUsage(argv0);
  std::exit(status);
}
