// Reading the module lists, making temporary names and running the children one by one.
#include "imports/drivers.h"

#include <cstdio>
#include <iostream>
#include <sstream>

#include <boost/filesystem/operations.hpp>
#include <boost/filesystem/path.hpp>

#include "system.h"
#include "uuid_text.h"

namespace fs = boost::filesystem;

namespace imports {

namespace {

// Each "%" becomes a random hexadecimal digit.
const char kTemporaryPattern[] = "%%%%-%%%%-%%%%-%%%%.txt";

// Hands every line of the list file ifs to line, which returns false after its message.
// False after "failed to open <what> file" or "failed to read <what> file" too: a read
// error (a directory, say) must not pass for the end of the list.
template <typename Line>
bool ReadList(std::ifstream& ifs, const char* what, Line line) {
  if (!ifs.is_open()) {
    std::cerr << "failed to open " << what << " file" << std::endl;
    return false;
  }
  std::string text;
  while (std::getline(ifs, text)) {
    if (!line(text)) return false;
  }
  if (ifs.bad()) {
    std::cerr << "failed to read " << what << " file" << std::endl;
    return false;
  }
  return true;
}

bool InvalidLine(const std::string& line) {
  std::cerr << "invalid line: " << line << std::endl;
  return false;
}

}  // namespace

DumpLoader::DumpLoader(const std::string& path) : ifs_(path, std::ios::binary) {}

bool DumpLoader::Load(DumpVector* uuids) {
  return ReadList(ifs_, "dump", [uuids](const std::string& line) {
    if (!IsUuidText(line)) return InvalidLine(line);
    uuids->push_back(line);
    return true;
  });
}

InputLoader::InputLoader(const std::string& path) : ifs_(path, std::ios::binary) {}

bool InputLoader::Load(InputVector* pairs) {
  return ReadList(ifs_, "input", [pairs](const std::string& line) {
    if (line.size() < kUuidTextSize + 2 || line.size() > kMaxInputLine ||
        !IsUuidText(line.data(), kUuidTextSize))
      return InvalidLine(line);
    pairs->emplace_back(line.substr(0, kUuidTextSize), line.substr(kUuidTextSize + 1));
    return true;
  });
}

bool TouchFile(const std::string& path) {
  std::ofstream ofs(path, std::ios::binary | std::ios::trunc);
  if (!ofs.is_open()) {
    std::cerr << "failed to touch " << path << std::endl;
    return false;
  }
  return true;
}

std::string MakeSbmlCommand(const std::string& sbml, const std::string& uuid,
                            const std::string& temp) {
  return sbml + " " + ShellQuote(uuid + ".db") + " > " + ShellQuote(temp);
}

std::string MakeCombineCommand(const std::string& combine, const std::string& uuid,
                               const std::string& db, const std::vector<std::string>& outputs,
                               const std::string& temp) {
  std::string command = combine + " " + ShellQuote(uuid) + " " + ShellQuote(db);
  for (const std::string& output : outputs) command += " " + ShellQuote(output);
  return command + " < " + ShellQuote(temp);
}

int RunSbmlAll(const std::string& input, const std::string& sbml) {
  DumpVector uuids;
  if (!DumpLoader(input).Load(&uuids)) return 1;
  boost::system::error_code ec;
  fs::path dir = fs::temp_directory_path(ec);
  if (ec) {
    std::cerr << ec.message() << std::endl;
    return 1;
  }
  fs::path pattern = dir / kTemporaryPattern;
  for (const std::string& uuid : uuids) {
    ec.clear();
    fs::path temp = fs::unique_path(pattern, ec);
    if (ec) {
      std::cerr << ec.category().name() << ":" << ec.value() << std::endl;
      return 1;
    }
    boost::system::error_code status_ec;  // not found is the expected answer
    if (fs::exists(fs::symlink_status(temp, status_ec))) {
      std::ostringstream quoted;
      quoted << temp;  // in double quotes, with & before an embedded quote or &
      std::cerr << "failed to create temporary path: " << quoted.str() << std::endl;
      return 1;
    }
    std::string command = MakeSbmlCommand(sbml, uuid, temp.string());
    int status = RunSystem(command.c_str());
    if (status != 0) {
      // The file holds a failed converter's partial output, which no line names: it goes.
      boost::system::error_code remove_ec;
      fs::remove(temp, remove_ec);
      return status;
    }
    std::cout << uuid << " " << temp.string() << '\n';
  }
  if (!std::cout.flush()) {
    std::cerr << "failed to write the output" << std::endl;
    return 1;
  }
  return 0;
}

int RunCombineAll(const std::string& input, const std::string& db,
                  const std::vector<std::string>& outputs, const std::string& combine) {
  InputVector pairs;
  if (!InputLoader(input).Load(&pairs)) return 1;
  for (const std::string& output : outputs) {
    if (!TouchFile(output)) return 1;
  }
  for (const auto& pair : pairs) {
    std::string command = MakeCombineCommand(combine, pair.first, db, outputs, pair.second);
    int status = RunSystem(command.c_str());
    if (status != 0) return status;
  }
  return 0;
}

}  // namespace imports
