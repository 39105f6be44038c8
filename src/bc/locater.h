// Locater: where each quantity of one track lies inside a sector block, and the resolution
// of the variable names that bytecode uses (%x, %x#k, %time, @dt) to a position and a
// layer code.
#ifndef OSTREL_BC_LOCATER_H_
#define OSTREL_BC_LOCATER_H_

#include <map>
#include <string>

namespace bc {

// Layer codes that Find gives besides the stage layers 0, 1, ...
enum LayerCode {
  kLayerAbsolute = -2,  // so is an absolute slot of the layer: "%time", "@dt"
  kLayerPrevious = -1,  // the previous state of the variable: %x
};

class Locater {
 public:
  Locater() = default;
  Locater(const Locater&) = delete;
  Locater& operator=(const Locater&) = delete;

  // Records name at location, counted in doubles from the start of a sector block; a name
  // already present keeps its first location.
  void SetPosition(const std::string& name, int location);

  // Resolves a variable name of the bytecode:
  // - "@dt" gives so 2 and lo -2, "%time" so 0 and lo -2 (absolute slots);
  // - %x gives x's position and lo -1 (the previous state);
  // - %x#k gives x's position and lo k (stage layer k); k is decimal, read up to the first
  //   non-digit, and must fit an int.
  // With lo null only the position is wanted and a suffix is not looked at. False after one
  // line on standard error: "unknown name: " and the name when it begins with neither %
  // nor @ or is any other @ name, "missing name: " and the base name when this track has
  // no such quantity, "invalid suffix: " and the name when # is not followed by a digit or
  // the number does not fit an int.
  bool Find(const std::string& name, int* so, int* lo) const;

 private:
  std::map<std::string, int> m_;
};

}  // namespace bc

#endif
