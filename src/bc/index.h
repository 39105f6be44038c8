// The fixed slots at the head of every layer, shared by every program that reads or writes
// a layer; the tracks' sector blocks start at kOffsetBase.
#ifndef OSTREL_BC_INDEX_H_
#define OSTREL_BC_INDEX_H_

namespace bc {

enum LayerIndex {
  kIndexTime = 0,   // the simulation time
  kIndexEnd = 1,    // the end time
  kIndexDt = 2,     // the time step
  kIndexSeed = 3,   // the random seed
  kOffsetBase = 4,  // first slot of the tracks' data
};

}  // namespace bc

#endif
