// The arithmetic of the bytecode over the register file: the unary operations of kCall1,
// the binary operations of kCall2, and the finiteness test applied to every stored value.
#ifndef OSTREL_NUMERIC_OPERATION_H_
#define OSTREL_NUMERIC_OPERATION_H_

#include "bc.pb.h"

namespace numeric {

// tmp[a] := op(tmp[a1]). Everything but the inverse hyperbolic functions follows IEEE 754
// double arithmetic: a domain error gives NaN and a pole an infinity, left for IsFinite at
// the next store. acosh, asinh and atanh (also of 1/x for the arcsech, arccsch and arccoth
// forms) are Boost.Math's with its default policy: a domain or overflow error throws
// std::domain_error or std::overflow_error carrying the library's text, which the caller
// prints before it stops the run. A NaN argument gives NaN. An op outside the enumeration
// leaves tmp[a] as it is.
void DoCall1(const bc::Call1& c1, double* tmp);

// tmp[a] := op(tmp[a1], tmp[a2]). Comparisons give exactly 1 or 0 (0 when a NaN takes
// part, except kNeq, which gives 1); kMax and kMin give the first operand when a NaN takes
// part. kRoot2 prints "root with degree is not yet supported" on standard error and leaves
// tmp[a] as it is, as does an op outside the enumeration.
void DoCall2(const bc::Call2& c2, double* tmp);

// True for a finite v. Otherwise prints "NaN happened at ", "+Inf happened at " or
// "-Inf happened at ", then offset and ", stopped" as one line on standard error, and
// returns false: the caller stops the run.
bool IsFinite(double v, int offset);

}  // namespace numeric

#endif
