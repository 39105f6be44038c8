// FilterLoader: reads a filter stream, its Header and then every Column, handing each to a
// handler that copies what it needs.
#ifndef OSTREL_FILTER_FILTER_LOADER_H_
#define OSTREL_FILTER_FILTER_LOADER_H_

#include <fstream>
#include <string>

#include "bc/pack.h"
#include "filter.pb.h"

namespace filter {

// Prints message and a line feed on standard error; returns false.
bool ReportFilter(const char* message);

class FilterLoader {
 public:
  // Opens path in binary mode; a failure to open is reported by Load.
  explicit FilterLoader(const std::string& path) : ifs_(path, std::ios::binary) {}
  FilterLoader(const FilterLoader&) = delete;
  FilterLoader& operator=(const FilterLoader&) = delete;

  // Calls handler->ReadHeader(int size) once, then handler->ReadColumn(filter::Column*) for
  // every column in stream order; the column is the loader's and lives until ReadColumn
  // returns. False after one line on standard error: "failed to open filter file", "could
  // not read Header" (an empty file too) or "could not read Column". What the handler got
  // before a failure stays with it.
  template <class Handler>
  bool Load(Handler* handler) {
    if (!ifs_.is_open()) return ReportFilter("failed to open filter file");
    Header header;
    if (!UnpackFromIstream(header, &ifs_)) return ReportFilter("could not read Header");
    handler->ReadHeader(header.size());
    Column column;
    while (ifs_.peek() != std::ifstream::traits_type::eof()) {
      column.Clear();
      if (!UnpackFromIstream(column, &ifs_)) return ReportFilter("could not read Column");
      handler->ReadColumn(&column);
    }
    // The end of the stream is clean only when no read failed there.
    if (ifs_.bad()) return ReportFilter("could not read Column");
    return true;
  }

 private:
  std::ifstream ifs_;
};

}  // namespace filter

#endif
