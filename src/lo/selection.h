// Selecting the quantities of a layout by their kind: the lists of variables and parameters
// and the default output selection walk the layer in its order and keep the quantities of
// some types, with the other types still taking their slots.
#ifndef OSTREL_LO_SELECTION_H_
#define OSTREL_LO_SELECTION_H_

#include <optional>

#include "lo.pb.h"
#include "lo/layout.h"

namespace lo {

// A set of Data types, one bit per type.
typedef unsigned TypeSet;

constexpr TypeSet TypeBit(Data::Type type) { return 1u << type; }

// Variable parameters and states: the default output selection and the variable list.
constexpr TypeSet kVariablesAndStates = TypeBit(Data::V) | TypeBit(Data::X);
// Static parameters and states: the parameter list.
constexpr TypeSet kStaticsAndStates = TypeBit(Data::S) | TypeBit(Data::X);

// WalkSlots, calling visit(const Slot&) only for the quantities whose type is in types.
template <class Visit>
std::optional<int> WalkSelected(const LayoutRecords& records, TypeSet types, Visit visit) {
  return WalkSlots(records, [types, &visit](const Slot& s) {
    if (types & TypeBit(s.data().type())) visit(s);
  });
}

// True when every sector id of records is 16 bytes long, as UUID text needs; otherwise
// prints "invalid id of Sector: " and the length in bytes of the first other one.
bool CheckSectorIds(const LayoutRecords& records);

}  // namespace lo

#endif
