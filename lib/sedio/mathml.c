/* MathML content: the table of the 72 known elements, which serves lookups by name and by
 * type by being sorted in place for the key each search needs, and the functions on
 * MathML trees. */
#include <stdlib.h>
#include <string.h>

#include "internal.h"

/* Turns MathML element names into typed tree elements and back, and builds, compares and frees the
   trees they form. Both lookups share one table and the note of its present order, so a lookup may
   move rows that an earlier one pointed at; the functions here use a row at once and keep just its
   name or type. A created element is sized as a token or a node by its type, and later functions
   ask is_token or is_node before they cast. Adding a child passes ownership to the parent, so
   comparison and release can walk down from one root. */
typedef struct mathml_row {
  const char *name;
  sedml_mathml_type type;
} mathml_row;

/* Stored in enumeration order. */
static mathml_row mathml_elements[] = {
    {"cn", SEDML_MATHML_CN},
    {"ci", SEDML_MATHML_CI},
    {"csymbol", SEDML_MATHML_CSYMBOL},
    {"sep", SEDML_MATHML_SEP},
    {"apply", SEDML_MATHML_APPLY},
    {"piecewise", SEDML_MATHML_PIECEWISE},
    {"piece", SEDML_MATHML_PIECE},
    {"otherwise", SEDML_MATHML_OTHERWISE},
    {"lambda", SEDML_MATHML_LAMBDA},
    {"eq", SEDML_MATHML_EQ},
    {"neq", SEDML_MATHML_NEQ},
    {"gt", SEDML_MATHML_GT},
    {"lt", SEDML_MATHML_LT},
    {"geq", SEDML_MATHML_GEQ},
    {"leq", SEDML_MATHML_LEQ},
    {"plus", SEDML_MATHML_PLUS},
    {"minus", SEDML_MATHML_MINUS},
    {"times", SEDML_MATHML_TIMES},
    {"divide", SEDML_MATHML_DIVIDE},
    {"power", SEDML_MATHML_POWER},
    {"root", SEDML_MATHML_ROOT},
    {"abs", SEDML_MATHML_ABS},
    {"exp", SEDML_MATHML_EXP},
    {"ln", SEDML_MATHML_LN},
    {"log", SEDML_MATHML_LOG},
    {"floor", SEDML_MATHML_FLOOR},
    {"ceiling", SEDML_MATHML_CEILING},
    {"factorial", SEDML_MATHML_FACTORIAL},
    {"and", SEDML_MATHML_AND},
    {"or", SEDML_MATHML_OR},
    {"xor", SEDML_MATHML_XOR},
    {"not", SEDML_MATHML_NOT},
    {"degree", SEDML_MATHML_DEGREE},
    {"bvar", SEDML_MATHML_BVAR},
    {"logbase", SEDML_MATHML_LOGBASE},
    {"sin", SEDML_MATHML_SIN},
    {"cos", SEDML_MATHML_COS},
    {"tan", SEDML_MATHML_TAN},
    {"sec", SEDML_MATHML_SEC},
    {"csc", SEDML_MATHML_CSC},
    {"cot", SEDML_MATHML_COT},
    {"sinh", SEDML_MATHML_SINH},
    {"cosh", SEDML_MATHML_COSH},
    {"tanh", SEDML_MATHML_TANH},
    {"sech", SEDML_MATHML_SECH},
    {"csch", SEDML_MATHML_CSCH},
    {"coth", SEDML_MATHML_COTH},
    {"arcsin", SEDML_MATHML_ARCSIN},
    {"arccos", SEDML_MATHML_ARCCOS},
    {"arctan", SEDML_MATHML_ARCTAN},
    {"arcsec", SEDML_MATHML_ARCSEC},
    {"arccsc", SEDML_MATHML_ARCCSC},
    {"arccot", SEDML_MATHML_ARCCOT},
    {"arcsinh", SEDML_MATHML_ARCSINH},
    {"arccosh", SEDML_MATHML_ARCCOSH},
    {"arctanh", SEDML_MATHML_ARCTANH},
    {"arcsech", SEDML_MATHML_ARCSECH},
    {"arccsch", SEDML_MATHML_ARCCSCH},
    {"arccoth", SEDML_MATHML_ARCCOTH},
    {"true", SEDML_MATHML_TRUE},
    {"false", SEDML_MATHML_FALSE},
    {"notanumber", SEDML_MATHML_NOTANUMBER},
    {"pi", SEDML_MATHML_PI},
    {"infinity", SEDML_MATHML_INFINITY},
    {"exponentiale", SEDML_MATHML_EXPONENTIALE},
    {"semantics", SEDML_MATHML_SEMANTICS},
    {"annotation", SEDML_MATHML_ANNOTATION},
    {"annotation-xml", SEDML_MATHML_ANNOTATION_XML},
    {"min", SEDML_MATHML_MIN},
    {"max", SEDML_MATHML_MAX},
    {"sum", SEDML_MATHML_SUM},
    {"product", SEDML_MATHML_PRODUCT},
};

enum { kNumRows = sizeof mathml_elements / sizeof mathml_elements[0] };
/* This guards the count alone: adding or dropping a row stops the build until 72 is changed with
   it. The types run from 0 for cn to 71 for product. */
_Static_assert(kNumRows == 72, "one row per MathML type");

/* The order the table stands in; sorting again by the same key would change nothing. */
static enum { kByType, kByName } table_order = kByType;

static int by_name(const void *a, const void *b) {
  return strcmp(((const mathml_row *)a)->name, ((const mathml_row *)b)->name);
}

/* Compares instead of subtracting, since an enumeration may be unsigned and a difference below
   zero would then wrap. */
static int by_type(const void *a, const void *b) {
  sedml_mathml_type ta = ((const mathml_row *)a)->type, tb = ((const mathml_row *)b)->type;
  return ta < tb ? -1 : ta > tb ? 1 : 0;
}

static const mathml_row *find_by_name(const char *name) {
  /* bsearch needs the table in the order of its own comparison, so a sort is due whenever the last
     lookup used the other key. A run of creations sorts at most once; creating and naming in turn
     sorts each time. */
  if (table_order != kByName) {
    qsort(mathml_elements, kNumRows, sizeof(mathml_row), by_name);
    table_order = kByName;
  }
  mathml_row key = {name, SEDML_MATHML_CN};
  return bsearch(&key, mathml_elements, kNumRows, sizeof(mathml_row), by_name);
}

static const mathml_row *find_by_type(sedml_mathml_type type) {
  if (table_order != kByType) {
    qsort(mathml_elements, kNumRows, sizeof(mathml_row), by_type);
    table_order = kByType;
  }
  /* by_type does not read the name, so the key can leave it NULL. */
  mathml_row key = {NULL, type};
  return bsearch(&key, mathml_elements, kNumRows, sizeof(mathml_row), by_type);
}

static int is_token(const sedml_mathml_element *element) {
  /* The cast turns a negative type into a large number, so a value below the enumeration is not
     taken for a token. */
  return (unsigned)element->type <= SEDML_MATHML_SEP;
}

static int is_node(const sedml_mathml_element *element) {
  return element->type >= SEDML_MATHML_APPLY && element->type <= SEDML_MATHML_PRODUCT;
}

sedml_mathml_element *sedml_create_mathml_element(const char *name) {
  if (name == NULL) return NULL;
  const mathml_row *row = find_by_name(name);
  if (row == NULL) return NULL;
  sedml_mathml_element *element;
  /* The type must be known before the allocation because the two structures differ in size. Both
     begin with the type field, so it can be set through the common pointer either way. */
  if (row->type <= SEDML_MATHML_SEP)
    element = calloc(1, sizeof(sedml_mathml_token));
  else
    element = calloc(1, sizeof(sedml_mathml_node));
  if (element != NULL) element->type = row->type;
  return element;
}

int sedml_mathml_node_add_child(sedml_mathml_element *node, sedml_mathml_element *child) {
  if (node == NULL || child == NULL || !is_node(node)) return -1;
  sedml_mathml_node *parent = (sedml_mathml_node *)node;
  int result;
  /* The caller must not add one element twice, because each parent releases its children and a
     shared one would be freed twice. On -1 the child still belongs to the caller. */
  SEDIO_APPEND(result, parent->num_children, parent->children, child);
  return result;
}

const char *sedml_mathml_element_name(const sedml_mathml_element *element) {
  if (element == NULL) return NULL;
  const mathml_row *row = find_by_type(element->type);
  /* The name is a string literal, so it stays valid when a later lookup reorders the rows. */
  return row != NULL ? row->name : NULL;
}

int sedml_mathml_element_compare(const sedml_mathml_element *a,
                                 const sedml_mathml_element *b) {
  if (a == b) return 0;
  if (a == NULL) return -1;
  if (b == NULL) return 1;
  /* Type decides before content: apply is 4 and ci is 1, so comparing them gives 3 whatever they
     hold. */
  if (a->type != b->type) return (int)a->type - (int)b->type;
  if (is_token(a)) {
    return sedio_compare_text(((const sedml_mathml_token *)a)->text,
                              ((const sedml_mathml_token *)b)->text);
  }
  if (is_node(a)) {
    const sedml_mathml_node *na = (const sedml_mathml_node *)a;
    const sedml_mathml_node *nb = (const sedml_mathml_node *)b;
    /* The shorter child list orders first, whatever the children are. Equal counts also let the
       loop below index both arrays with one bound. */
    if (na->num_children != nb->num_children) return na->num_children - nb->num_children;
    for (int i = 0; i < na->num_children; ++i) {
      int r = sedml_mathml_element_compare(na->children[i], nb->children[i]);
      if (r != 0) return r;
    }
  }
  return 0;
}

void sedml_destroy_mathml_element(sedml_mathml_element *element) {
  if (element == NULL) return;
  if (is_token(element)) {
    free(((sedml_mathml_token *)element)->text);
  } else if (is_node(element)) {
    sedml_mathml_node *node = (sedml_mathml_node *)element;
    /* Children go before the array that lists them, and that array before the node itself. */
    for (int i = 0; i < node->num_children; ++i)
      sedml_destroy_mathml_element(node->children[i]);
    free(node->children);
  }
  free(element);
}
