// Reading text files line by line with a bounded line length.
#include "text/line_reader.h"

#include <iostream>

namespace text {

LineReader::LineReader(const std::string& path, std::size_t max_size)
    : ifs_(path), path_(path), max_size_(max_size) {
  // The stream notes a failed first read (a directory's) instead of throwing it.
  if (ifs_.is_open() && ifs_.peek() == std::ifstream::traits_type::eof() && ifs_.bad())
    ifs_.close();
}

LineReader::Status LineReader::Next(std::string* line) {
  Status status;
  // The file buffer throws when a read fails.
  try {
    status = Read(line);
  } catch (const std::ios_base::failure&) {
    std::cerr << "failed to read file: " << path_ << std::endl;
    return kFailed;
  }
  return status == kTooLong ? TooLong() : status;
}

LineReader::Status LineReader::Read(std::string* line) {
  typedef std::ifstream::traits_type Traits;
  std::streambuf* sb = ifs_.rdbuf();
  line->clear();
  Traits::int_type c = sb->sbumpc();
  if (Traits::eq_int_type(c, Traits::eof())) return kEnd;
  ++number_;
  // One character more than the limit may be the carriage return of a CR LF end.
  while (!Traits::eq_int_type(c, Traits::eof()) && c != '\n') {
    if (line->size() > max_size_) return kTooLong;
    line->push_back(Traits::to_char_type(c));
    c = sb->sbumpc();
  }
  if (c == '\n' && !line->empty() && line->back() == '\r') line->pop_back();
  if (line->size() > max_size_) return kTooLong;
  return kLine;
}

LineReader::Status LineReader::TooLong() const {
  std::cerr << "line too long: " << path_ << ":" << number_ << std::endl;
  return kFailed;
}

}  // namespace text
