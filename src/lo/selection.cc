// The check of the sector ids that the lists write as text.
#include "lo/selection.h"

#include <iostream>

#include "uuid_text.h"

namespace lo {

bool CheckSectorIds(const LayoutRecords& records) {
  for (const TrackRecords& t : records.tracks()) {
    for (const std::unique_ptr<Sector>& s : t.sectors) {
      if (s->id().size() != kUuidBytesSize) {
        std::cerr << "invalid id of Sector: " << s->id().size() << " bytes" << std::endl;
        return false;
      }
    }
  }
  return true;
}

}  // namespace lo
