/* MathML content of the SED-ML library: the expression trees that hang in a dataGenerator
 * or a computeChange as its math, their element table, and the functions that create,
 * extend, name, compare and release them. Plain C; callers read the fields directly. */
#ifndef SEDIO_MATHML_H_
#define SEDIO_MATHML_H_

#ifdef __cplusplus
extern "C" {
#endif

/* The MathML elements the library knows, in the order of its element table. The first
 * four (cn, ci, csymbol, sep) are tokens holding text; every other type is a node holding
 * child elements. */
typedef enum sedml_mathml_type {
  SEDML_MATHML_CN,
  SEDML_MATHML_CI,
  SEDML_MATHML_CSYMBOL,
  SEDML_MATHML_SEP,
  SEDML_MATHML_APPLY,
  SEDML_MATHML_PIECEWISE,
  SEDML_MATHML_PIECE,
  SEDML_MATHML_OTHERWISE,
  SEDML_MATHML_LAMBDA,
  SEDML_MATHML_EQ,
  SEDML_MATHML_NEQ,
  SEDML_MATHML_GT,
  SEDML_MATHML_LT,
  SEDML_MATHML_GEQ,
  SEDML_MATHML_LEQ,
  SEDML_MATHML_PLUS,
  SEDML_MATHML_MINUS,
  SEDML_MATHML_TIMES,
  SEDML_MATHML_DIVIDE,
  SEDML_MATHML_POWER,
  SEDML_MATHML_ROOT,
  SEDML_MATHML_ABS,
  SEDML_MATHML_EXP,
  SEDML_MATHML_LN,
  SEDML_MATHML_LOG,
  SEDML_MATHML_FLOOR,
  SEDML_MATHML_CEILING,
  SEDML_MATHML_FACTORIAL,
  SEDML_MATHML_AND,
  SEDML_MATHML_OR,
  SEDML_MATHML_XOR,
  SEDML_MATHML_NOT,
  SEDML_MATHML_DEGREE,
  SEDML_MATHML_BVAR,
  SEDML_MATHML_LOGBASE,
  SEDML_MATHML_SIN,
  SEDML_MATHML_COS,
  SEDML_MATHML_TAN,
  SEDML_MATHML_SEC,
  SEDML_MATHML_CSC,
  SEDML_MATHML_COT,
  SEDML_MATHML_SINH,
  SEDML_MATHML_COSH,
  SEDML_MATHML_TANH,
  SEDML_MATHML_SECH,
  SEDML_MATHML_CSCH,
  SEDML_MATHML_COTH,
  SEDML_MATHML_ARCSIN,
  SEDML_MATHML_ARCCOS,
  SEDML_MATHML_ARCTAN,
  SEDML_MATHML_ARCSEC,
  SEDML_MATHML_ARCCSC,
  SEDML_MATHML_ARCCOT,
  SEDML_MATHML_ARCSINH,
  SEDML_MATHML_ARCCOSH,
  SEDML_MATHML_ARCTANH,
  SEDML_MATHML_ARCSECH,
  SEDML_MATHML_ARCCSCH,
  SEDML_MATHML_ARCCOTH,
  SEDML_MATHML_TRUE,
  SEDML_MATHML_FALSE,
  SEDML_MATHML_NOTANUMBER,
  SEDML_MATHML_PI,
  SEDML_MATHML_INFINITY,
  SEDML_MATHML_EXPONENTIALE,
  SEDML_MATHML_SEMANTICS,
  SEDML_MATHML_ANNOTATION,
  SEDML_MATHML_ANNOTATION_XML,
  SEDML_MATHML_MIN,
  SEDML_MATHML_MAX,
  SEDML_MATHML_SUM,
  SEDML_MATHML_PRODUCT
} sedml_mathml_type;

/* What every MathML element begins with. */
typedef struct sedml_mathml_element {
  sedml_mathml_type type;
} sedml_mathml_element;

/* cn, ci, csymbol, sep. */
typedef struct sedml_mathml_token {
  sedml_mathml_type type;
  char *text; /* owned; absent until set */
} sedml_mathml_token;

/* Every other type. */
typedef struct sedml_mathml_node {
  sedml_mathml_type type;
  int num_children;
  sedml_mathml_element **children; /* owned, in document order */
} sedml_mathml_node;

/* A new element of the named type (a token with absent text, or a node without children);
 * absent for an absent or unknown name ("math" included) and when memory is short. */
sedml_mathml_element *sedml_create_mathml_element(const char *name);

/* Appends child to node, which owns it from then on: 0, or -1 (node unchanged) when an
 * argument is absent, node is a token or memory is short. */
int sedml_mathml_node_add_child(sedml_mathml_element *node, sedml_mathml_element *child);

/* The element name of the element's type; absent for an absent element or unknown type. */
const char *sedml_mathml_element_name(const sedml_mathml_element *element);

/* Negative, zero or positive as a orders before, equals or orders after b. */
int sedml_mathml_element_compare(const sedml_mathml_element *a,
                                 const sedml_mathml_element *b);

/* Releases the element and everything below it; accepts an absent element. */
void sedml_destroy_mathml_element(sedml_mathml_element *element);

#ifdef __cplusplus
}
#endif

#endif
