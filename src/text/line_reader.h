// Reading the line-oriented text files the tools exchange: a line ends at a line feed (the
// last one may lack it), a carriage return before the line feed is dropped, so that a file
// written with CR LF line ends reads the same, and a line holds at most kMaxLineSize
// characters (or the reader's own limit): a longer one fails the read instead of ending it.
#ifndef OSTREL_TEXT_LINE_READER_H_
#define OSTREL_TEXT_LINE_READER_H_

#include <cstddef>
#include <fstream>
#include <string>

namespace text {

constexpr std::size_t kMaxLineSize = 1023;

class LineReader {
 public:
  // Opens path as text; is_open tells whether that worked (a directory, which opens but
  // cannot be read, is not open). Lines may hold up to max_size characters.
  explicit LineReader(const std::string& path, std::size_t max_size = kMaxLineSize);
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  bool is_open() const { return ifs_.is_open(); }

  enum Status { kLine, kEnd, kFailed, kTooLong };

  // Reads the next line, without its line end, into *line: kLine, or kEnd when the file has
  // no further line. kFailed after printing "line too long: " with the path and the line
  // number (path:N) for a line of more than the limit of characters, or "failed to read
  // file: " with the path when reading fails.
  Status Next(std::string* line);

  // As Next, but a line over the limit gives kTooLong without a message, *line then
  // holding its first characters (more than the limit), and a failed read throws
  // std::ios_base::failure.
  Status Read(std::string* line);

 private:
  // Prints the message for the current line; kFailed.
  Status TooLong() const;

  std::ifstream ifs_;
  std::string path_;
  std::size_t max_size_;
  std::size_t number_ = 0;
};

}  // namespace text

#endif
