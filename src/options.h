// The one options-and-usage helper: every program's usage line goes through here, and the
// programs with an options table build it with OptionsTable.
#ifndef OSTREL_OPTIONS_H_
#define OSTREL_OPTIONS_H_

#include <string>
#include <vector>

#include <boost/program_options.hpp>

namespace po = boost::program_options;

// True for "-h" and "--help".
bool IsHelpArgument(const char* arg);

// Prints "usage: " and synopsis on standard error and ends the program with status.
[[noreturn]] void ExitWithUsage(const std::string& synopsis, int status);

// An options table with "help,h" "Show this message" built in, plus positional names. The
// help option comes last in the printed table, after the options the program adds, unless
// the program places it with AddHelpHere.
class OptionsTable {
 public:
  // usage_suffix follows the invocation name on the usage line, e.g. " [OPTIONS] [PATH]".
  explicit OptionsTable(std::string usage_suffix, const std::string& caption = "options");

  // The table to add the program's own options to, before Parse.
  po::options_description& options() { return options_; }
  // Puts the help option here, between the options added before and after, for a table
  // whose help row is not the last one.
  void AddHelpHere() const { AddHelp(); }
  po::positional_options_description& positional() { return positional_; }

  // Parses argv into vm. False when the command line does not parse (unknown option, too
  // many positional arguments, ...); prints nothing.
  bool Parse(int argc, char** argv, po::variables_map* vm) const;

  // Adds a string option name with its text that is also the next positional argument.
  void AddOperand(const char* name, const char* text);

  // Parses argv into vm for a program whose arguments are its operands: ends the program
  // with the usage and status 0 on help, and with status 1 when the command line does not
  // parse or an operand is missing.
  void ParseOperandsOrExit(int argc, char** argv, po::variables_map* vm) const;

  // Prints "usage: " argv0 usage_suffix, a line feed and the table on standard error.
  void PrintUsage(const char* argv0) const;
  [[noreturn]] void ExitWithUsage(const char* argv0, int status) const;

 private:
  // Appends the help option once, after the program's own options.
  void AddHelp() const;

  std::string usage_suffix_;
  mutable po::options_description options_;
  mutable bool help_added_ = false;
  po::positional_options_description positional_;
  std::vector<std::string> operands_;
};

#endif
