// LayoutLoader: reads a layout stream record by record and hands each record, newly
// allocated, to a handler that takes ownership (AddTrack, AddData, AddSector).
#ifndef OSTREL_LO_LAYOUT_LOADER_H_
#define OSTREL_LO_LAYOUT_LOADER_H_

#include <fstream>
#include <memory>
#include <string>

#include "bc/pack.h"
#include "lo.pb.h"
#include "lo/layout.h"

namespace lo {

// Prints message and a line feed on standard error; returns false.
bool ReportLayout(const char* message);

class LayoutLoader {
 public:
  // Opens path in binary mode; a failure to open is reported by Load.
  explicit LayoutLoader(const std::string& path) : ifs_(path, std::ios::binary) {}
  LayoutLoader(const LayoutLoader&) = delete;
  LayoutLoader& operator=(const LayoutLoader&) = delete;

  // Reads the whole stream: per track, the Track, its nod Data and its nos Sector records
  // (a count of 0 or less reads none), handing each to the handler as soon as it is read.
  // False after one line on standard error: "failed to open layout file" (a directory
  // too), "could not read
  // Track", "could not read Data" or "could not read Sector" when the record due is
  // missing, truncated or unparsable, or the CheckDataSize line for a negative Data.size.
  // What the handler got before a failure stays with it.
  template <class Handler>
  bool Load(Handler* handler) {
    typedef std::ifstream::traits_type Traits;
    // A directory opens as a stream but cannot be read: it is no layout file either.
    if (!ifs_.is_open() || (ifs_.peek() == Traits::eof() && ifs_.bad()))
      return ReportLayout("failed to open layout file");
    while (ifs_.peek() != Traits::eof()) {
      auto track = std::make_unique<Track>();
      if (!UnpackFromIstream(*track, &ifs_)) return ReportLayout("could not read Track");
      int nod = track->nod();
      int nos = track->nos();
      handler->AddTrack(track.release());
      for (int i = 0; i < nod; ++i) {
        auto data = std::make_unique<Data>();
        if (!UnpackFromIstream(*data, &ifs_)) return ReportLayout("could not read Data");
        if (!CheckDataSize(*data)) return false;
        handler->AddData(data.release());
      }
      for (int i = 0; i < nos; ++i) {
        auto sector = std::make_unique<Sector>();
        if (!UnpackFromIstream(*sector, &ifs_)) return ReportLayout("could not read Sector");
        handler->AddSector(sector.release());
      }
    }
    // The end of the stream is clean only when no read failed there.
    if (ifs_.bad()) return ReportLayout("could not read Track");
    return true;
  }

 private:
  std::ifstream ifs_;
};

}  // namespace lo

#endif
