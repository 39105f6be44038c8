/* XHTML content: the element table (a paragraph is a text element), the attribute table,
 * and the functions on notes content. Element and attribute names point into the tables
 * and are never released. */
#include <stdlib.h>
#include <string.h>

#include "internal.h"

/* Builds, orders and releases the XHTML trees held by notes. sedml_create_xhtml_element looks a
   name up in the element table, which decides both the struct to allocate and the type that later
   functions test before casting. The add functions link elements into a tree that takes them over
   on success, and sedml_destroy_xhtml releases the whole tree from the top. Comparison walks two
   trees in step and stops at the first difference. */
typedef struct xhtml_row {
  const char *name;
  sedml_xhtml_type type;
} xhtml_row;

/* Not const, because qsort reorders it in place. Elements keep a row's name pointer, not the row's
   address, so reordering does not disturb them. */
static xhtml_row xhtml_elements[] = {
    {"p", SEDML_XHTML_TEXT},
};

/* Searched with bsearch but, unlike the element table, never sorted here: new names must be
   inserted in strcmp order. */
static const char *const xhtml_attributes[] = {"id"};

enum {
  kNumElements = sizeof xhtml_elements / sizeof xhtml_elements[0],
  kNumAttributes = sizeof xhtml_attributes / sizeof xhtml_attributes[0]
};

/* Used by both qsort and bsearch, so the search key has to be a whole xhtml_row, of which only the
   name counts. */
static int row_by_name(const void *a, const void *b) {
  return strcmp(((const xhtml_row *)a)->name, ((const xhtml_row *)b)->name);
}

/* bsearch passes the key first and the entry second, so the two may differ in type: a plain string
   and a pointer to a table slot. */
static int attribute_by_name(const void *key, const void *entry) {
  return strcmp((const char *)key, *(const char *const *)entry);
}

static int is_node(const sedml_xhtml_element *element) {
  return element->type == SEDML_XHTML_NODE;
}

sedml_xhtml *sedml_create_xhtml(void) { return calloc(1, sizeof(sedml_xhtml)); }

/* On success the content owns the element; on -1 the caller still does. Duplicates are not
   detected, and an element added twice would be released twice. */
int sedml_xhtml_add_element(sedml_xhtml *xhtml, sedml_xhtml_element *element) {
  if (xhtml == NULL || element == NULL) return -1;
  int result;
  SEDIO_APPEND(result, xhtml->num_elements, xhtml->elements, element);
  return result;
}

sedml_xhtml_element *sedml_create_xhtml_element(const char *name) {
  if (name == NULL) return NULL;
  /* The table is sorted by name before each search. */
  qsort(xhtml_elements, kNumElements, sizeof(xhtml_row), row_by_name);
  xhtml_row key = {name, SEDML_XHTML_TEXT};
  const xhtml_row *row =
      bsearch(&key, xhtml_elements, kNumElements, sizeof(xhtml_row), row_by_name);
  if (row == NULL) return NULL;
  /* The size must match the type, as later casts rely on it: "p" is a text row and gets a
     sedml_xhtml_text whose text starts out null. */
  sedml_xhtml_element *element = calloc(
      1, row->type == SEDML_XHTML_NODE ? sizeof(sedml_xhtml_node) : sizeof(sedml_xhtml_text));
  if (element == NULL) return NULL;
  element->type = row->type;
  element->name = row->name;
  return element;
}

int sedml_xhtml_node_add_attribute(sedml_xhtml_element *node, const char *name,
                                   const char *value) {
  if (node == NULL || name == NULL || value == NULL || !is_node(node)) return -1;
  const char *const *known = bsearch(name, xhtml_attributes, kNumAttributes,
                                     sizeof(xhtml_attributes[0]), attribute_by_name);
  if (known == NULL) return -1;
  sedml_xhtml_attribute *attribute = calloc(1, sizeof(sedml_xhtml_attribute));
  if (attribute == NULL) return -1;
  attribute->name = *known;
  attribute->value = sedio_strdup(value);
  sedml_xhtml_node *parent = (sedml_xhtml_node *)node;
  /* Stays -1 when the copy of value failed, so that case and a failed append share the cleanup
     below. */
  int result = -1;
  if (attribute->value != NULL)
    SEDIO_APPEND(result, parent->num_attributes, parent->attributes, attribute);
  if (result < 0) {
    free(attribute->value);
    free(attribute);
  }
  return result;
}

int sedml_xhtml_node_add_child(sedml_xhtml_element *node, sedml_xhtml_element *child) {
  if (node == NULL || child == NULL || !is_node(node)) return -1;
  sedml_xhtml_node *parent = (sedml_xhtml_node *)node;
  int result;
  SEDIO_APPEND(result, parent->num_children, parent->children, child);
  return result;
}

static int compare_element(const sedml_xhtml_element *a, const sedml_xhtml_element *b) {
  if (a == b) return 0;
  if (a == NULL) return -1;
  if (b == NULL) return 1;
  /* Type decides before name: a text element (0) minus a node (1) gives -1, so texts order first.
     Past this line both sides have the same type, which makes casting b by a's type valid. */
  if (a->type != b->type) return (int)a->type - (int)b->type;
  int r = sedio_compare_text(a->name, b->name);
  if (r != 0) return r;
  if (a->type == SEDML_XHTML_TEXT)
    return sedio_compare_text(((const sedml_xhtml_text *)a)->text,
                              ((const sedml_xhtml_text *)b)->text);
  if (!is_node(a)) return 0;
  const sedml_xhtml_node *na = (const sedml_xhtml_node *)a;
  const sedml_xhtml_node *nb = (const sedml_xhtml_node *)b;
  /* The shorter list orders first, whatever it holds. Equal lists are compared by position, so the
     same attributes in another order count as different. */
  if (na->num_attributes != nb->num_attributes) return na->num_attributes - nb->num_attributes;
  for (int i = 0; i < na->num_attributes; ++i) {
    const sedml_xhtml_attribute *x = na->attributes[i], *y = nb->attributes[i];
    if (x == y) continue;
    if (x == NULL) return -1;
    if (y == NULL) return 1;
    if ((r = sedio_compare_text(x->name, y->name)) != 0) return r;
    if ((r = sedio_compare_text(x->value, y->value)) != 0) return r;
  }
  if (na->num_children != nb->num_children) return na->num_children - nb->num_children;
  for (int i = 0; i < na->num_children; ++i)
    if ((r = compare_element(na->children[i], nb->children[i])) != 0) return r;
  return 0;
}

int sedml_xhtml_compare(const sedml_xhtml *a, const sedml_xhtml *b) {
  if (a == b) return 0;
  if (a == NULL) return -1;
  if (b == NULL) return 1;
  if (a->num_elements != b->num_elements) return a->num_elements - b->num_elements;
  for (int i = 0; i < a->num_elements; ++i) {
    int r = compare_element(a->elements[i], b->elements[i]);
    if (r != 0) return r;
  }
  return 0;
}

/* Releases the subtree depth first and the element itself last, since its type and lists are read
   until then. Names belong to the tables and are left alone. */
void sedio_destroy_xhtml_element(sedml_xhtml_element *element) {
  if (element == NULL) return;
  if (element->type == SEDML_XHTML_TEXT) {
    free(((sedml_xhtml_text *)element)->text);
  } else if (is_node(element)) {
    sedml_xhtml_node *node = (sedml_xhtml_node *)element;
    for (int i = 0; i < node->num_attributes; ++i) {
      if (node->attributes[i] != NULL) free(node->attributes[i]->value);
      free(node->attributes[i]);
    }
    free(node->attributes);
    for (int i = 0; i < node->num_children; ++i) sedio_destroy_xhtml_element(node->children[i]);
    free(node->children);
  }
  free(element);
}

void sedml_destroy_xhtml(sedml_xhtml *xhtml) {
  if (xhtml == NULL) return;
  for (int i = 0; i < xhtml->num_elements; ++i) sedio_destroy_xhtml_element(xhtml->elements[i]);
  free(xhtml->elements);
  free(xhtml);
}
