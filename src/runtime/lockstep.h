// The plan by which the main bytecode runs in lockstep: a run of units whose blocks repeat
// with a period, sector after sector (x of sector 0, y of sector 0, x of sector 1, y of
// sector 1, ...), is run block by block over many sectors at once (x of sectors 0 to n - 1,
// then y of sectors 0 to n - 1), so that each instruction is dispatched once for all of
// them. A group is planned only where that changes nothing: every block is one straight
// run of code ending in its one store, without variates, writing each register once before
// it reads it; any two accesses of one address of which one writes keep their order; no
// address is written twice, and none that a group stores is stored by another unit. A
// run that fails (a value that is not finite, a failed lookup, an exception) is undone as
// far as the units that run again need it and run again unit by unit, which fails the same
// way and reports it.
#ifndef OSTREL_RUNTIME_LOCKSTEP_H_
#define OSTREL_RUNTIME_LOCKSTEP_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/code.h"

namespace runtime {

class Processor;

// Sectors run at once: their registers stay in the first-level cache.
constexpr std::size_t kLockstepWidth = 128;

// Where a lane program takes a value from, for sector j of a run: the result of an earlier
// operation (lanes), a slot of the sector (gathered from data or prev at the sector's
// offset), a number, or an absolute slot of data (the time, the step). The registers of a
// lockstep block are each written once, and nothing the block reads is written before its
// store, so a load is only where its register's uses take the value from.
struct Operand {
  enum Kind : std::uint8_t { kLane, kData, kPrev, kNumber, kAbsolute };
  Kind kind = kNumber;
  std::int32_t lane = 0;  // kLane: the register
  std::int64_t rel = 0;   // kData: so + lo L; kPrev, kAbsolute: so
  double number = 0;      // kNumber
};

// One operation of a lane program: op (a kCall1 or kCall2 operation, kLb or kLd) into lane
// a from b (and c); kLb looks back at slot so of the sector, kLd at series i0, column
// column.
struct LaneOp {
  Op op;
  std::int32_t a;
  Operand b, c;
  std::int32_t so = 0;
  std::int32_t i0 = 0;
  std::int32_t column = 0;
};

// A lockstep block as a lane program: its operations, then the store of value at rel from
// the sector's offset; registers holds every register with where its value is, for the
// register file that the block leaves behind.
struct LaneBlock {
  std::vector<LaneOp> ops;
  Operand value;
  std::int64_t rel = 0;
  std::vector<std::pair<std::int32_t, Operand>> registers;
};

struct LockstepGroup {
  std::size_t first = 0;   // the index in the units of the first unit
  std::size_t period = 0;  // P: the blocks that repeat
  std::size_t count = 0;   // n: the repetitions; the group has P n units
  // offsets[q * count + j]: the sector offset of unit first + j P + q.
  std::vector<int> offsets;
  // That unit's flow addresses: flows[flow_begin[q * count + j]] up to the next one's.
  std::vector<std::size_t> flow_begin;
  std::vector<int> flows;
  std::size_t max_flows = 0;  // the most flow addresses of one unit
  // save[q]: whether the stores of block q keep what they overwrite for the undoing: they
  // do when they store a flow target (the flows' additions are kept in any case). Any other
  // store of a unit after the failed one is left as made, for the caller
  // (Processor::Process).
  std::vector<bool> save;
};

struct LockstepPlan {
  // lane_blocks[lane_block[b]] is block b's lane program (-1: none).
  std::vector<int> lane_block;
  std::vector<LaneBlock> lane_blocks;
  // The units in execution order: each segment either a group or units run one by one.
  struct Segment {
    std::size_t begin;  // units [begin, end)
    std::size_t end;
    int group;  // an index in groups, or -1
  };
  std::vector<Segment> segments;
  std::vector<LockstepGroup> groups;
  int max_nod = 0;             // the most registers a block of a group uses
  std::size_t max_period = 0;  // the longest period of a group
  std::size_t max_flows = 0;   // the most flow addresses of a group
};

// The plan for the solved units of p.
LockstepPlan PlanLockstep(const Processor& p);

}  // namespace runtime

#endif
