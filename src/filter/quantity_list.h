// The lists of a model's quantities for the outside client, ostrel-var and ostrel-param:
// one program that differs only in the types it selects. Its output is a filter stream on
// standard output whose header holds the whole layer size and whose columns name each
// selected quantity of each sector, in layer order, with the sector's UUID as text.
#ifndef OSTREL_FILTER_QUANTITY_LIST_H_
#define OSTREL_FILTER_QUANTITY_LIST_H_

#include <ostream>

#include "lo/layout.h"
#include "lo/selection.h"

namespace filter {

// Writes the list of the quantities of records whose type is in types to os. False after
// one line on standard error: LayerSize's or CheckSectorIds' (before anything is written),
// "failed to pack Header" or "failed to pack Column" (the records written before stay
// written).
bool WriteQuantityList(const lo::LayoutRecords& records, lo::TypeSet types, std::ostream* os);

// The whole program on its command line (" LAYOUT", the layout stream to list): the usage on
// standard error for help (status 0), a missing LAYOUT or a command line that does not
// parse (status 1); the layout loaded and its list written to standard output, whose final
// flush is checked ("failed to write standard output"). Returns the exit status.
int RunQuantityList(int argc, char** argv, lo::TypeSet types);

}  // namespace filter

#endif
