// The physical quantities of the current module.
#include "loader/reader.h"

namespace loader {

// Physical quantities are passed over with their content until their reader is in place.
int Reader::ReadPQ() { return Skip(); }

}  // namespace loader
