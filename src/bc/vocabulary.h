// The bytecode's vocabulary, each word once: the instructions of a block, the operations
// that compute a register from one or two others, the random variates and the named
// constants. Each list is an X-macro: a list macro takes the name of a macro X and applies
// it to every entry, so that the assembler's tables (and the engine's dispatch) are made
// from these lists instead of repeating them.
//
// Columns of the operation lists:
//   X(word, TOKEN, enumerator, operands, meaning)
// word: the text of the three-address code; TOKEN: the assembler's token for the word;
// enumerator: the operation's code in its bc message (Call1::Op, Call2::Op, Gen1::Type or
// Gen2::Type); operands: the number of argument registers; meaning: what register a
// becomes, with x and y the first and second argument registers.
#ifndef OSTREL_BC_VOCABULARY_H_
#define OSTREL_BC_VOCABULARY_H_

#include <cstddef>

// Operations of one argument register (bc::Call1).
#define OSTREL_BC_CALL1_OPERATIONS(X)                                   \
  X("abs", ABS, kAbs, 1, "absolute value of x")                         \
  X("arccos", ARCCOS, kArccos, 1, "arc cosine of x")                    \
  X("arccosh", ARCCOSH, kArccosh, 1, "inverse hyperbolic cosine of x")  \
  X("arccot", ARCCOT, kArccot, 1, "arc tangent of 1/x")                 \
  X("arccoth", ARCCOTH, kArccoth, 1, "inverse hyperbolic tangent of 1/x") \
  X("arccsc", ARCCSC, kArccsc, 1, "arc sine of 1/x")                    \
  X("arccsch", ARCCSCH, kArccsch, 1, "inverse hyperbolic sine of 1/x")  \
  X("arcsec", ARCSEC, kArcsec, 1, "arc cosine of 1/x")                  \
  X("arcsech", ARCSECH, kArcsech, 1, "inverse hyperbolic cosine of 1/x") \
  X("arcsin", ARCSIN, kArcsin, 1, "arc sine of x")                      \
  X("arcsinh", ARCSINH, kArcsinh, 1, "inverse hyperbolic sine of x")    \
  X("arctan", ARCTAN, kArctan, 1, "arc tangent of x")                   \
  X("arctanh", ARCTANH, kArctanh, 1, "inverse hyperbolic tangent of x") \
  X("ceiling", CEILING, kCeiling, 1, "smallest integer not below x")    \
  X("cos", COS, kCos, 1, "cosine of x")                                 \
  X("cosh", COSH, kCosh, 1, "hyperbolic cosine of x")                   \
  X("cot", COT, kCot, 1, "1 / tangent of x")                            \
  X("coth", COTH, kCoth, 1, "1 / hyperbolic tangent of x")              \
  X("csc", CSC, kCsc, 1, "1 / sine of x")                               \
  X("csch", CSCH, kCsch, 1, "1 / hyperbolic sine of x")                 \
  X("exp", EXP, kExp, 1, "e to the power x")                            \
  X("floor", FLOOR, kFloor, 1, "largest integer not above x")           \
  X("ln", LN, kLn, 1, "natural logarithm of x")                         \
  X("log10", LOG10, kLog10, 1, "base-10 logarithm of x")                \
  X("minus", MINUS, kMinus1, 1, "-x")                                   \
  X("root", ROOT, kRoot1, 1, "square root of x")                        \
  X("sec", SEC, kSec, 1, "1 / cosine of x")                             \
  X("sech", SECH, kSech, 1, "1 / hyperbolic cosine of x")               \
  X("sin", SIN, kSin, 1, "sine of x")                                   \
  X("sinh", SINH, kSinh, 1, "hyperbolic sine of x")                     \
  X("tan", TAN, kTan, 1, "tangent of x")                                \
  X("tanh", TANH, kTanh, 1, "hyperbolic tangent of x")

// Operations of two argument registers (bc::Call2); a comparison gives 1 or 0.
#define OSTREL_BC_CALL2_OPERATIONS(X)                                   \
  X("divide", DIVIDE, kDivide, 2, "x / y")                              \
  X("eq", EQ, kEq, 2, "1 if x = y, else 0")                             \
  X("geq", GEQ, kGeq, 2, "1 if x >= y, else 0")                         \
  X("gt", GT, kGt, 2, "1 if x > y, else 0")                             \
  X("leq", LEQ, kLeq, 2, "1 if x <= y, else 0")                         \
  X("log", LOG, kLog, 2, "logarithm of y to the base x")                \
  X("lt", LT, kLt, 2, "1 if x < y, else 0")                             \
  X("max", MAX, kMax, 2, "the larger of x and y")                       \
  X("min", MIN, kMin, 2, "the smaller of x and y")                      \
  X("minus", MINUS, kMinus2, 2, "x - y")                                \
  X("neq", NEQ, kNeq, 2, "0 if x = y, else 1")                          \
  X("plus", PLUS, kPlus, 2, "x + y")                                    \
  X("power", POWER, kPower, 2, "x to the power y")                      \
  X("rem", REM, kRemainder, 2, "remainder of x / y, with the sign of x") \
  X("root", ROOT, kRoot2, 2, "the root of degree x of y")               \
  X("times", TIMES, kTimes, 2, "x * y")

// Random variates of one parameter register (bc::Gen1).
#define OSTREL_BC_GEN1_OPERATIONS(X)                                                   \
  X("$exponential_variate", EXPONENTIAL_VARIATE, kExponentialVariate, 1,                \
    "an exponential variate of rate x")                                                \
  X("$poisson_variate", POISSON_VARIATE, kPoissonVariate, 1, "a Poisson variate of mean x")

// Random variates of two parameter registers (bc::Gen2).
#define OSTREL_BC_GEN2_OPERATIONS(X)                                                      \
  X("$gamma_variate", GAMMA_VARIATE, kGammaVariate, 2, "a gamma variate of shape x, rate y") \
  X("$gauss_variate", GAUSS_VARIATE, kGaussVariate, 2,                                     \
    "a normal variate of mean x, standard deviation y")                                   \
  X("$uniform_variate", UNIFORM_VARIATE, kUniformVariate, 2, "a uniform variate from x to y")

// Named constants of loadi: X(word, TOKEN, value, meaning); each value is the double
// nearest to the constant.
#define OSTREL_BC_CONSTANTS(X)                                                     \
  X("eulergamma", EULERGAMMA, 0.5772156649015329, "the Euler-Mascheroni constant") \
  X("exponentiale", EXPONENTIALE, 2.718281828459045, "e")                          \
  X("pi", PI, 3.141592653589793, "pi")

// The instructions of a block as the three-address code writes them (bc::Code::Type):
// X(word, TOKEN, enumerator, meaning). An operation line "$a = (op ...)" is a kCall1,
// kCall2, kGen1 or kGen2 by the operation's list above; kRet has no operands.
#define OSTREL_BC_INSTRUCTIONS(X)                                                      \
  X("br", BR, kBr, "br $a Lk: continue at label k when register a is not 0")           \
  X("jmp", JMP, kJmp, "jmp Lk: continue at label k")                                   \
  X("lb", LB, kLb, "lb $a v $d: register a := value of v at the time in register d")   \
  X("ld", LD, kLd, "ld $a i j $d: register a := column j of time series i at time d")  \
  X("load", LOAD, kLoad, "load $a v: register a := value of variable v")               \
  X("loadi", LOADI, kLoadi, "loadi $a n: register a := the number or constant n")      \
  X("ret", RET, kRet, "ret: end the block here, without its store")                    \
  X("store", STORE, kStore, "store v $a: variable v := register a")

namespace bc {

// Which message an operation is coded in.
enum class Family { kCall1, kCall2, kGen1, kGen2 };

// One row of the operation lists.
struct Operation {
  Family family;
  int code;  // the enumerator's value
  const char* word;
  const char* token;
  int operands;
  const char* meaning;
};

// Every operation, in list order: Call1, Call2, Gen1, Gen2.
extern const Operation kOperations[];
extern const std::size_t kOperationCount;

// The operation of family with the given word, or null; minus and root have one in
// Call1 and one in Call2.
const Operation* FindOperation(Family family, const char* word);

// The value of a named constant; the word must be one of OSTREL_BC_CONSTANTS.
double ConstantValue(const char* word);

}  // namespace bc

#endif
