/* XHTML content of the SED-ML library: the paragraphs that a notes element holds, their
 * element and attribute tables, and the functions that create, extend, compare and release
 * them. Plain C; callers read the fields directly. */
#ifndef SEDIO_XHTML_H_
#define SEDIO_XHTML_H_

#ifdef __cplusplus
extern "C" {
#endif

typedef enum sedml_xhtml_type {
  SEDML_XHTML_TEXT, /* an element whose whole content is one text */
  SEDML_XHTML_NODE  /* an element with attributes and child elements */
} sedml_xhtml_type;

/* What every XHTML element begins with. */
typedef struct sedml_xhtml_element {
  sedml_xhtml_type type;
  const char *name; /* not owned: the name held in the element table */
} sedml_xhtml_element;

typedef struct sedml_xhtml_text {
  sedml_xhtml_type type;
  const char *name;
  char *text; /* owned */
} sedml_xhtml_text;

typedef struct sedml_xhtml_attribute {
  const char *name; /* not owned: the name held in the attribute table */
  char *value;      /* owned */
} sedml_xhtml_attribute;

typedef struct sedml_xhtml_node {
  sedml_xhtml_type type;
  const char *name;
  int num_attributes;
  sedml_xhtml_attribute **attributes; /* owned */
  int num_children;
  sedml_xhtml_element **children; /* owned */
} sedml_xhtml_node;

/* The content of one notes element. */
typedef struct sedml_xhtml {
  int num_elements;
  sedml_xhtml_element **elements; /* owned: the top-level elements in document order */
} sedml_xhtml;

/* New, empty content; absent when memory is short. */
sedml_xhtml *sedml_create_xhtml(void);

/* Appends a top-level element: 0, or -1 (content unchanged) when an argument is absent or
 * memory is short. */
int sedml_xhtml_add_element(sedml_xhtml *xhtml, sedml_xhtml_element *element);

/* A new element of the named kind ("p" is the one the table holds); absent for an absent
 * or unknown name and when memory is short. */
sedml_xhtml_element *sedml_create_xhtml_element(const char *name);

/* Appends an attribute named in the attribute table ("id") with a copy of value: 0, or -1
 * (node unchanged) when an argument is absent, node is not a node, the name is unknown or
 * memory is short. */
int sedml_xhtml_node_add_attribute(sedml_xhtml_element *node, const char *name,
                                   const char *value);

/* Appends a child element: 0, or -1 (node unchanged) when an argument is absent, node is
 * not a node or memory is short. */
int sedml_xhtml_node_add_child(sedml_xhtml_element *node, sedml_xhtml_element *child);

/* Negative, zero or positive as a orders before, equals or orders after b. */
int sedml_xhtml_compare(const sedml_xhtml *a, const sedml_xhtml *b);

/* Releases the content and every element in it; accepts absent content. */
void sedml_destroy_xhtml(sedml_xhtml *xhtml);

#ifdef __cplusplus
}
#endif

#endif
