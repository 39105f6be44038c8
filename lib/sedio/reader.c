/* The SED-ML reader: streams a file through libxml2's text reader, dispatches every element
 * of the SED-ML namespace through the exported table of start and end handlers, keeps the
 * attributes an element does not know as foreign attributes, and hands notes and math to
 * two sub-readers that build their trees on stacks. */
#include <libxml/parserInternals.h>
#include <libxml/xmlreader.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>

#include "internal.h"

/* Elements of notes or math content waiting for their parent, each with a flag saying
 * whether its end has been seen. */
typedef struct build_stack {
  /* Entries in use in both arrays, which run in step: elements[i] and closed[i] describe the same
     element. Zero with both arrays absent is the empty stack, as the calloc of the reader leaves
     it. */
  int num;
  void **elements;
  int *closed;
} build_stack;

struct sedml_reader {
  xmlTextReaderPtr xml;
  int validating; /* a schema was set up: a complete read must also prove valid */
  /* Borrowed, like the slots below: the element hangs in the document's tree, so replacing the
     pointer frees nothing. It stays set when its element ends, until the next one is made. */
  sedml_sedbase *current; /* the element most recently made; notes go to it */
  /* The open element of each kind that has an end handler. */
  sedml_simulation *simulation;
  sedml_model *model;
  sedml_change *change;
  sedml_task *task;
  sedml_datagenerator *datagenerator;
  sedml_variable *variable;
  sedml_parameter *parameter;
  sedml_output *output;
  sedml_curve *curve;
  sedml_surface *surface;
  sedml_dataset *dataset;
  build_stack math;
  build_stack xhtml;
};

/* ---- node helpers -------------------------------------------------------------------- */

static int is_namespace(const xmlChar *uri, const char *expected) {
  /* An element without a namespace has a null URI and matches nothing. The comparison is exact, so
     a URI that merely begins with the expected one does not match. */
  return uri != NULL && strcmp((const char *)uri, expected) == 0;
}

static int is_name(const xmlChar *name, const char *expected) {
  return name != NULL && strcmp((const char *)name, expected) == 0;
}

static const xmlChar *node_namespace(const sedml_reader *reader) {
  return xmlTextReaderConstNamespaceUri(reader->xml);
}

/* The local name leaves out any prefix, so m:apply and apply are looked up alike once their
   namespace has matched. */
static const xmlChar *node_name(const sedml_reader *reader) {
  return xmlTextReaderConstLocalName(reader->xml);
}

/* ---- build stacks -------------------------------------------------------------------- */

/* How the sub-readers build one kind of content (MathML or XHTML). */
typedef struct content_kind {
  const char *ns; /* the namespace every element of the content must be in */
  /* Absent means an unknown name or short memory; content_start treats both as a failure. */
  void *(*create)(const char *local_name);
  /* Where an element keeps its character content, or absent for one that holds children. */
  char **(*text_of)(void *element);
  /* On 0 the parent owns the child; on a negative result the child stays with the stack. */
  int (*add_child)(void *parent, void *child);
  void (*destroy)(void *element);
  /* At an element end: 1 when it ends the wrapper (math or notes), 0 when it closes an
   * element of the content, -1 when it is out of place. */
  int (*classify_end)(const xmlChar *ns, const xmlChar *local_name);
  /* The wrapper's end: its result ends the sub-reader. */
  int (*finish)(sedml_reader *reader);
} content_kind;

/* Leaves the empty state behind, so a second call does nothing more. A caller that wants to keep
   the elements sets num to 0 first, as finish_notes and hand_over_math do, and then just the two
   arrays are freed. */
static void stack_clear(build_stack *stack, void (*destroy)(void *)) {
  for (int i = 0; i < stack->num; ++i) destroy(stack->elements[i]);
  free(stack->elements);
  free(stack->closed);
  stack->num = 0;
  stack->elements = NULL;
  stack->closed = NULL;
}

static int stack_push(build_stack *stack, void *element, int closed) {
  void *elements = sedio_grow(stack->elements, stack->num, sizeof *stack->elements);
  if (elements == NULL) return -1;
  /* The grown array is stored before the flags are tried, because the old pointer may no longer be
     valid if the second growth fails. num rises only at the end, so a failure leaves the stack's
     entries as they were and the element with the caller. */
  stack->elements = elements;
  void *flags = sedio_grow(stack->closed, stack->num, sizeof *stack->closed);
  if (flags == NULL) return -1;
  stack->closed = flags;
  stack->elements[stack->num] = element;
  stack->closed[stack->num] = closed;
  ++stack->num;
  return 0;
}

/* ---- the two sub-readers ------------------------------------------------------------- */

static int content_start(sedml_reader *reader, build_stack *stack, const content_kind *kind) {
  /* An element of another namespace inside the content fails the read, whereas process_start
     passes foreign elements over. */
  if (!is_namespace(node_namespace(reader), kind->ns)) return -1;
  void *element = kind->create((const char *)node_name(reader));
  if (element == NULL) return -1;
  /* An element written as an empty tag gets no end node, so it is pushed as already closed. Pushed
     as open, it would be taken by content_end as the match for its parent's end. */
  int empty = xmlTextReaderIsEmptyElement(reader->xml) == 1;
  char **text = kind->text_of(element);
  if (text != NULL) {
    /* The whole character content, nested elements' text included, verbatim. */
    xmlChar *content = xmlTextReaderReadString(reader->xml);
    /* A text-holding element must have text: an empty one gives -1. If the attempt left libxml2 in
       its error state the result is -3, the code read_content also gives for a parse error. */
    if (content == NULL || content[0] == '\0') {
      xmlFree(content);
      kind->destroy(element);
      return xmlTextReaderReadState(reader->xml) == XML_TEXTREADER_MODE_ERROR ? -3 : -1;
    }
    *text = sedio_strdup((const char *)content);
    /* libxml2 allocated this text, so it goes back through xmlFree; the element keeps its own copy
       from sedio_strdup. */
    xmlFree(content);
    if (*text == NULL) {
      kind->destroy(element);
      return -1;
    }
  }
  /* The stack owns the element only after a successful push, so each failure up to here has to
     destroy it. */
  if (stack_push(stack, element, empty) < 0) {
    kind->destroy(element);
    return -1;
  }
  return 0;
}

static int content_end(sedml_reader *reader, build_stack *stack, const content_kind *kind) {
  int place = kind->classify_end(node_namespace(reader), node_name(reader));
  if (place < 0) return -1;
  if (place > 0) return kind->finish(reader);
  /* Finds the innermost element still open. Everything above it is closed and is a direct child in
     document order, since deeper elements were already folded into their parents. For an apply
     holding plus and ci, the stack at the end of apply is apply open, plus closed, ci closed; open
     becomes 0 and entries 1 and 2 become its children. */
  int open = stack->num - 1;
  while (open >= 0 && stack->closed[open]) --open;
  if (open < 0) return -1;
  void *parent = stack->elements[open];
  /* An element that holds text cannot take children, so markup nested in one fails the read when
     the outer element ends. */
  if (open < stack->num - 1 && kind->text_of(parent) != NULL) return -1;
  for (int i = open + 1; i < stack->num; ++i) {
    if (kind->add_child(parent, stack->elements[i]) < 0) {
      /* The elements not yet taken stay on the stack, right above their parent. */
      int left = stack->num - i;
      /* The parent owns the entries before i, and these must leave the stack or stack_clear would
         release them a second time. With open 0, num 4 and a failure at i 2, left is 2: entries 2
         and 3 move down to 1 and 2, and num becomes 3. The ranges can overlap, hence memmove. */
      memmove(&stack->elements[open + 1], &stack->elements[i], left * sizeof *stack->elements);
      memmove(&stack->closed[open + 1], &stack->closed[i], left * sizeof *stack->closed);
      stack->num = open + 1 + left;
      return -1;
    }
  }
  /* The children leave the stack because the parent owns them. The parent, now closed, waits as a
     child of the next open element below it or as a top-level element. */
  stack->num = open + 1;
  stack->closed[open] = 1;
  return 1;
}

/* Reads the content of the wrapper element the reader stands on, up to its end. */
static int read_content(sedml_reader *reader, build_stack *stack, const content_kind *kind) {
  /* Drops what earlier content may have left, so that at the wrapper's end the stack holds the
     top-level elements of this content alone. */
  stack_clear(stack, kind->destroy);
  for (;;) {
    int ret = xmlTextReaderRead(reader->xml);
    /* The codes tell the causes apart: -2 when the document ends inside the wrapper, -3 when
       libxml2 reports -1, -4 for a node type outside the known range. Misplaced or unknown content
       gives -1 from the two functions below. */
    if (ret == 0) return -2;
    if (ret < 0) return ret - 2;
    int type = xmlTextReaderNodeType(reader->xml);
    if (type == XML_READER_TYPE_NONE || type > XML_READER_TYPE_XML_DECLARATION) return -4;
    /* Text, comments and white space match neither branch and are skipped; content_start has
       already fetched the text an element keeps. */
    if (type == XML_READER_TYPE_ELEMENT) {
      int result = content_start(reader, stack, kind);
      if (result < 0) return result;
    } else if (type == XML_READER_TYPE_END_ELEMENT) {
      int result = content_end(reader, stack, kind);
      /* content_end gives 1 after closing an inner element, which keeps the loop going. The
         wrapper's end gives the result of finish, 0 or negative, and either one ends the loop with
         the reader standing on the wrapper's end node. */
      if (result <= 0) return result;
    }
  }
}

/* This and the wrappers after it fit the typed functions to the void pointers of content_kind.
   Calling the typed functions through pointers of another function type would be undefined. */
static void *create_mathml(const char *name) { return sedml_create_mathml_element(name); }

static char **mathml_text(void *element) {
  sedml_mathml_element *e = element;
  /* Gives the address of the field, not the text, so content_start can store its copy through it.
     NULL tells both content functions that the element takes children. */
  return e->type <= SEDML_MATHML_SEP ? &((sedml_mathml_token *)e)->text : NULL;
}

static int add_mathml_child(void *parent, void *child) {
  return sedml_mathml_node_add_child(parent, child);
}

static void destroy_mathml(void *element) { sedml_destroy_mathml_element(element); }

static int classify_mathml_end(const xmlChar *ns, const xmlChar *local_name) {
  /* Starts in another namespace were refused, so an end in one is out of place. A math nested in
     the content cannot get this far, because create_mathml knows no element of that name; an end
     called math is therefore the wrapper's. */
  if (!is_namespace(ns, SEDIO_MATHML_NS)) return -1;
  return is_name(local_name, "math") ? 1 : 0;
}

/* The end of math: the content must be one tree, which stays on the stack for the
 * dataGenerator or computeChange that encloses it. */
static int finish_math(sedml_reader *reader) { return reader->math.num == 1 ? 0 : -1; }

static const content_kind kMathml = {SEDIO_MATHML_NS, create_mathml, mathml_text,
                                     add_mathml_child, destroy_mathml, classify_mathml_end,
                                     finish_math};

static void *create_xhtml(const char *name) { return sedml_create_xhtml_element(name); }

static char **xhtml_text(void *element) {
  sedml_xhtml_element *e = element;
  return e->type == SEDML_XHTML_TEXT ? &((sedml_xhtml_text *)e)->text : NULL;
}

static int add_xhtml_child(void *parent, void *child) {
  return sedml_xhtml_node_add_child(parent, child);
}

static void destroy_xhtml(void *element) { sedio_destroy_xhtml_element(element); }

static int classify_xhtml_end(const xmlChar *ns, const xmlChar *local_name) {
  /* The content itself is XHTML, so a SED-ML end is either that of notes or misplaced. Other ends
     are matched by content_end against the open element. */
  if (!is_namespace(ns, SEDIO_SEDML_NS)) return 0;
  return is_name(local_name, "notes") ? 1 : -1;
}

/* The end of notes: the elements on the stack become the notes of the current element,
 * replacing any earlier notes of it. */
static int finish_notes(sedml_reader *reader) {
  /* Notes that come before any element was made have nothing to hang on, and the read fails. */
  if (reader->current == NULL) return -1;
  sedml_xhtml *notes = sedml_create_xhtml();
  if (notes == NULL) return -1;
  /* Notes without content keep the count and array that sedml_create_xhtml gave them, which also
     avoids a calloc of zero entries. */
  if (reader->xhtml.num > 0) {
    notes->elements = calloc((size_t)reader->xhtml.num, sizeof *notes->elements);
    if (notes->elements == NULL) {
      free(notes);
      return -1;
    }
    memcpy(notes->elements, reader->xhtml.elements,
           (size_t)reader->xhtml.num * sizeof *notes->elements);
    notes->num_elements = reader->xhtml.num;
    /* Just the pointers were copied, so the trees now belong to notes. A count of 0 keeps the
       stack_clear below from destroying them. */
    reader->xhtml.num = 0;
  }
  stack_clear(&reader->xhtml, destroy_xhtml);
  /* The earlier notes go only after the new ones are complete, so a failure above leaves the
     element as it was. */
  sedml_destroy_xhtml(reader->current->notes);
  reader->current->notes = notes;
  return 0;
}

static const content_kind kXhtml = {SEDIO_XHTML_NS, create_xhtml, xhtml_text, add_xhtml_child,
                                    destroy_xhtml, classify_xhtml_end, finish_notes};

/* A math element: its one tree is left on the MathML stack. */
static int read_math(sedml_reader *reader) {
  /* Drops the tree of an earlier math element, so of two in the same parent the later one counts. */
  stack_clear(&reader->math, destroy_mathml);
  if (xmlTextReaderIsEmptyElement(reader->xml) == 1) return -1; /* holds no tree */
  return read_content(reader, &reader->math, &kMathml);
}

/* ---- attribute values ---------------------------------------------------------------- */

static int is_blank(char c) {
  /* These are the characters isspace accepts in the C locale. Spelling them out avoids passing it
     a negative char, which would be undefined. */
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

static int is_digit(char c) { return c >= '0' && c <= '9'; }

/* Optional blanks, an optional sign and decimal digits as far as they go; 0 without
 * digits, saturated at the ends of int. */
static int read_integer(const char *text) {
  while (is_blank(*text)) ++text;
  int negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  long long value = 0;
  for (; is_digit(*text); ++text) {
    /* Holding value at INT_MAX + 1 keeps the next step in range however many digits follow. With a
       32-bit int, 3000000000 is held at 2147483648, and one more digit gives at most 21474836489,
       far inside long long. The one step above INT_MAX is kept because it is the magnitude of
       INT_MIN. */
    value = value * 10 + (*text - '0');
    if (value > (long long)INT_MAX + 1) value = (long long)INT_MAX + 1;
  }
  /* The tests keep a value that int cannot hold from being cast or negated: -2147483648 arrives
     here as 2147483648 and gives INT_MIN, while the same digits without the minus give INT_MAX. */
  if (negative) return value > INT_MAX ? INT_MIN : -(int)value;
  return value > INT_MAX ? INT_MAX : (int)value;
}

/* The longest leading decimal number after optional blanks (sign, digits with an optional
 * point, optional exponent), in the C locale; 0.0 without one. Infinities, NaNs and
 * hexadecimal forms are not numbers here. */
static int read_double(const char *text, double *value) {
  while (is_blank(*text)) ++text;
  const char *p = text;
  if (*p == '+' || *p == '-') ++p;
  /* Digits on both sides of the point count together, so .5 and 5. are numbers while a lone sign
     or point is not. */
  int digits = 0;
  for (; is_digit(*p); ++p) ++digits;
  if (*p == '.') {
    ++p;
    for (; is_digit(*p); ++p) ++digits;
  }
  if (digits == 0) {
    *value = 0.0;
    return 0;
  }
  if (*p == 'e' || *p == 'E') {
    /* The exponent is looked at through q and accepted only if a digit follows. 2.5e-3 is taken
       whole, but in 2.5e-x p stays behind the 5 and the value is 2.5. */
    const char *q = p + 1;
    if (*q == '+' || *q == '-') ++q;
    if (is_digit(*q)) {
      while (is_digit(*q)) ++q;
      p = q;
    }
  }
  /* strtod gets a copy cut where the scan stopped, with the extra zero byte as its end. Given the
     full text it could accept more: 0x10 would become 16, where the scan stops after the first 0.
     The decimal point is read as a point because sedml_reader_read holds the guard. */
  size_t n = (size_t)(p - text);
  char *number = calloc(n + 1, 1);
  if (number == NULL) return -1;
  memcpy(number, text, n);
  *value = strtod(number, NULL);
  free(number);
  return 0;
}

/* ---- attributes ---------------------------------------------------------------------- */

#define TEXT(type, field) SEDIO_FIELD(TEXT, type, field)
/* SEDIO_FIELD makes the attribute name out of the field's own name, so renaming a structure field
   also changes which attribute the reader knows. */
#define INTEGER(type, field) SEDIO_FIELD(INTEGER, type, field)
#define DOUBLE(type, field) SEDIO_FIELD(DOUBLE, type, field)
#define BOOLEAN(type, field) SEDIO_FIELD(BOOLEAN, type, field)

/* Each table in byte-wise order of the names, for binary search. */
static const sedio_field sedml_attributes[] = {
    INTEGER(sedml_sedml, level), TEXT(sedml_sedml, metaid), INTEGER(sedml_sedml, version)};
/* A new row must go in at its sorted place. Out of order, bsearch could miss a name and the value
   would end up among the foreign attributes. Upper case counts as it does in ASCII: outputEndTime
   stands before outputStartTime because E is below S. */
static const sedio_field uniformtimecourse_attributes[] = {
    TEXT(sedml_uniformtimecourse, id),
    DOUBLE(sedml_uniformtimecourse, initialTime),
    TEXT(sedml_uniformtimecourse, metaid),
    TEXT(sedml_uniformtimecourse, name),
    INTEGER(sedml_uniformtimecourse, numberOfPoints),
    DOUBLE(sedml_uniformtimecourse, outputEndTime),
    DOUBLE(sedml_uniformtimecourse, outputStartTime)};
static const sedio_field algorithm_attributes[] = {TEXT(sedml_algorithm, kisaoID),
                                                     TEXT(sedml_algorithm, metaid)};
static const sedio_field model_attributes[] = {
    TEXT(sedml_model, id), TEXT(sedml_model, language), TEXT(sedml_model, metaid),
    TEXT(sedml_model, name), TEXT(sedml_model, source)};
static const sedio_field changeattribute_attributes[] = {
    TEXT(sedml_changeattribute, metaid), TEXT(sedml_changeattribute, newValue),
    TEXT(sedml_changeattribute, target)};
static const sedio_field computechange_attributes[] = {TEXT(sedml_computechange, metaid),
                                                         TEXT(sedml_computechange, target)};
static const sedio_field task_attributes[] = {
    TEXT(sedml_task, id), TEXT(sedml_task, metaid), TEXT(sedml_task, modelReference),
    TEXT(sedml_task, name), TEXT(sedml_task, simulationReference)};
static const sedio_field datagenerator_attributes[] = {TEXT(sedml_datagenerator, id),
                                                         TEXT(sedml_datagenerator, metaid),
                                                         TEXT(sedml_datagenerator, name)};
static const sedio_field variable_attributes[] = {
    TEXT(sedml_variable, id),     TEXT(sedml_variable, metaid),
    TEXT(sedml_variable, modelReference), TEXT(sedml_variable, name),
    TEXT(sedml_variable, symbol), TEXT(sedml_variable, target),
    TEXT(sedml_variable, taskReference)};
static const sedio_field parameter_attributes[] = {
    TEXT(sedml_parameter, id), TEXT(sedml_parameter, metaid), TEXT(sedml_parameter, name),
    DOUBLE(sedml_parameter, value)};
static const sedio_field plot2d_attributes[] = {
    TEXT(sedml_plot2d, id), TEXT(sedml_plot2d, metaid), TEXT(sedml_plot2d, name)};
static const sedio_field curve_attributes[] = {
    TEXT(sedml_curve, id),     BOOLEAN(sedml_curve, logX),
    BOOLEAN(sedml_curve, logY), TEXT(sedml_curve, metaid),
    TEXT(sedml_curve, name),   TEXT(sedml_curve, xDataReference),
    TEXT(sedml_curve, yDataReference)};
static const sedio_field surface_attributes[] = {
    TEXT(sedml_surface, id),     BOOLEAN(sedml_surface, logX),
    BOOLEAN(sedml_surface, logY), BOOLEAN(sedml_surface, logZ),
    TEXT(sedml_surface, metaid), TEXT(sedml_surface, name),
    TEXT(sedml_surface, xDataReference), TEXT(sedml_surface, yDataReference),
    TEXT(sedml_surface, zDataReference)};
static const sedio_field dataset_attributes[] = {
    TEXT(sedml_dataset, dataReference), TEXT(sedml_dataset, id), TEXT(sedml_dataset, label),
    TEXT(sedml_dataset, metaid), TEXT(sedml_dataset, name)};

/* Expands to two arguments, the table and its row count. It needs the array itself, because sizeof
   on a pointer would not count the rows. */
#define ROWS(table) table, sizeof table / sizeof table[0]

/* bsearch passes the key first and the row second, so the parameters differ in type and cannot be
   swapped or used for sorting. */
static int attribute_by_name(const void *key, const void *row) {
  return strcmp((const char *)key, ((const sedio_field *)row)->name);
}

/* Stores each gathered attribute the table knows (by local name, whatever its namespace)
 * in its field, a later one replacing an earlier; moves every other one, with its
 * ownership, to the element's foreign attributes. */
static int set_attributes(void *element, const sedio_field *rows, size_t num_rows,
                          int num_attributes, sedml_xml_attribute **attributes) {
  /* The element must begin with the fields of sedml_sedbase, since its foreign attributes are
     reached through this pointer. The table given must belong to the element's actual structure,
     as its offsets are applied to the same address. */
  sedml_sedbase *head = element;
  for (int i = 0; i < num_attributes; ++i) {
    sedml_xml_attribute *attribute = attributes[i];
    const sedio_field *row =
        bsearch(attribute->local_name, rows, num_rows, sizeof *rows, attribute_by_name);
    if (row == NULL) {
      int result;
      SEDIO_APPEND(result, head->num_xml_attributes, head->xml_attributes, attribute);
      if (result < 0) return -1;
      /* The element owns the attribute now; emptying the slot keeps release_attributes from
         destroying it. */
      attributes[i] = NULL;
      continue;
    }
    void *field = sedio_field_of(element, row);
    switch (row->kind) {
      case SEDIO_TEXT:
        /* Namespaces are ignored in the lookup, so id and x:id on one element both land here, and
           the first text must be freed before the second replaces it. The value is moved, not
           copied, and clearing it afterwards keeps release_attributes from freeing the element's
           text. */
        free(*(char **)field);
        *(char **)field = attribute->value;
        attribute->value = NULL;
        break;
      case SEDIO_INTEGER:
        *(int *)field = read_integer(attribute->value);
        break;
      case SEDIO_DOUBLE:
        /* The one conversion that can fail, as read_double needs memory for its copy. Text that is
           no number is not a failure and gives 0.0. */
        if (read_double(attribute->value, (double *)field) < 0) return -1;
        break;
      case SEDIO_BOOLEAN:
        /* The match is exact and case-sensitive; any other text leaves the field as it was. */
        if (strcmp(attribute->value, "true") == 0) *(int *)field = 1;
        if (strcmp(attribute->value, "false") == 0) *(int *)field = 0;
        break;
    }
  }
  return 0;
}

/* Gathers the element's attributes in document order, passing over namespace declarations
 * and attributes without a local name. An attribute in a namespace other than SED-ML's
 * points at the document's record of that namespace, which is appended on first use. */
static int gather_attributes(sedml_reader *reader, sedml_document *document, int *num,
                             sedml_xml_attribute ***attributes) {
  *num = 0;
  *attributes = NULL;
  /* ret is 1 while the reader stands on an attribute and 0 when there is none left, so an element
     without attributes skips the loop and succeeds. A negative ret is a libxml2 failure, turned
     into -1 at the end. */
  int ret = xmlTextReaderMoveToFirstAttribute(reader->xml);
  int result = 0;
  for (; ret == 1 && result == 0; ret = xmlTextReaderMoveToNextAttribute(reader->xml)) {
    const xmlChar *local_name = node_name(reader);
    if (xmlTextReaderIsNamespaceDecl(reader->xml) == 1 || local_name == NULL ||
        local_name[0] == '\0')
      continue;
    const char *uri = (const char *)node_namespace(reader);
    sedml_xml_namespace *ns = NULL;
    /* Attributes without a namespace, or in that of SED-ML, keep ns NULL and need no record. */
    if (uri != NULL && strcmp(uri, SEDIO_SEDML_NS) != 0) {
      for (int i = 0; i < document->num_xml_namespaces && ns == NULL; ++i)
        if (strcmp(document->xml_namespaces[i]->uri, uri) == 0) ns = document->xml_namespaces[i];
      if (ns == NULL) {
        /* Success is read off the count: if it did not grow, the record could not be added, and if
           it did, before is the index of the new one. The prefix passed is that of the first use;
           another prefix bound to the same URI finds this record. */
        int before = document->num_xml_namespaces;
        sedml_document_add_namespace(document, uri,
                                     (const char *)xmlTextReaderConstPrefix(reader->xml));
        if (document->num_xml_namespaces == before) {
          result = -1;
          break;
        }
        ns = document->xml_namespaces[before];
      }
    }
    const xmlChar *value = xmlTextReaderConstValue(reader->xml);
    sedml_xml_attribute *attribute = calloc(1, sizeof *attribute);
    if (attribute != NULL) {
      attribute->ns = ns;
      attribute->local_name = sedio_strdup((const char *)local_name);
      /* set_attributes uses the value without testing it, so a value libxml2 does not report
         becomes an empty text. */
      attribute->value = sedio_strdup(value != NULL ? (const char *)value : "");
      /* Set to failure first, so a copy that came back absent skips the append and is released
         below. A successful append sets it to 0, which also keeps the loop running. */
      result = -1;
      if (attribute->local_name != NULL && attribute->value != NULL)
        SEDIO_APPEND(result, *num, *attributes, attribute);
      if (result < 0) sedml_destroy_xml_attribute(attribute);
    } else {
      result = -1;
    }
  }
  /* The reader must go back from the attribute to its element even after a failure, because the
     name, namespace and empty-tag queries that follow ask about the node it stands on. */
  if (xmlTextReaderMoveToElement(reader->xml) < 0 || ret < 0) result = -1;
  return result;
}

/* process_start calls this after the start handler, whatever its result. Emptied slots were moved
   into an element; the others hold attributes whose value was used or that a failure left
   unreached. */
static void release_attributes(int num, sedml_xml_attribute **attributes) {
  for (int i = 0; i < num; ++i) sedml_destroy_xml_attribute(attributes[i]);
  free(attributes);
}

/* ---- start and end handlers ---------------------------------------------------------- */

/* Makes the element the current one, the one notes go to. */
static int made(sedml_reader *reader, void *element) {
  /* The start handlers call this last, once the element is attached to its parent, so current is
     never set to an element its handler destroyed. */
  reader->current = element;
  return 0;
}

static int read_sedml(sedml_reader *reader, int num, sedml_xml_attribute **attributes,
                      sedml_document *document) {
  sedml_sedml *sedml = sedml_create_sedml(0, 0);
  if (sedml == NULL) return -1;
  /* A second sedML element fails the read and the first stays. */
  if (set_attributes(sedml, ROWS(sedml_attributes), num, attributes) < 0 ||
      document->sedml != NULL) {
    sedml_destroy_sedml(sedml);
    return -1;
  }
  /* The handlers that append to the lists of document->sedml fail while it is absent, so sedML has
     to come before their elements. */
  document->sedml = sedml;
  return made(reader, sedml);
}

static int read_notes(sedml_reader *reader, int num, sedml_xml_attribute **attributes,
                      sedml_document *document) {
  (void)num;
  (void)attributes;
  (void)document;
  /* <notes/> is notes without content, as <notes></notes> is. */
  if (xmlTextReaderIsEmptyElement(reader->xml) == 1) {
    /* The stack is emptied first, since finish_notes takes whatever stands on it as the content of
       these notes. */
    stack_clear(&reader->xhtml, destroy_xhtml);
    return finish_notes(reader);
  }
  return read_content(reader, &reader->xhtml, &kXhtml);
}

static int read_uniformtimecourse(sedml_reader *reader, int num,
                                  sedml_xml_attribute **attributes, sedml_document *document) {
  sedml_uniformtimecourse *simulation = calloc(1, sizeof *simulation);
  if (simulation == NULL) return -1;
  /* The tag is set before any step that can fail, so sedml_destroy_simulation does not receive a
     structure without one. */
  simulation->simulation_type = SEDML_UNIFORM_TIME_COURSE;
  /* Starting at -1 lets failed attributes, an absent sedML and a failed append share one release
     path. The other handlers that append to a list work the same way: fill the attributes, append
     to the parent, and only then set the slot and the current element. */
  int result = -1;
  if (set_attributes(simulation, ROWS(uniformtimecourse_attributes), num, attributes) == 0 &&
      document->sedml != NULL)
    SEDIO_APPEND(result, document->sedml->num_simulations, document->sedml->simulations,
                 (sedml_simulation *)simulation);
  if (result < 0) {
    sedml_destroy_simulation((sedml_simulation *)simulation);
    return -1;
  }
  reader->simulation = (sedml_simulation *)simulation;
  return made(reader, simulation);
}

static int read_algorithm(sedml_reader *reader, int num, sedml_xml_attribute **attributes,
                          sedml_document *document) {
  (void)document;
  sedml_algorithm *algorithm = calloc(1, sizeof *algorithm);
  if (algorithm == NULL) return -1;
  /* An algorithm needs an open simulation, and a second one in the same simulation fails the read
     instead of replacing the first. */
  if (set_attributes(algorithm, ROWS(algorithm_attributes), num, attributes) < 0 ||
      reader->simulation == NULL || reader->simulation->algorithm != NULL) {
    sedml_destroy_algorithm(algorithm);
    return -1;
  }
  reader->simulation->algorithm = algorithm;
  return made(reader, algorithm);
}

static int read_model(sedml_reader *reader, int num, sedml_xml_attribute **attributes,
                      sedml_document *document) {
  sedml_model *model = calloc(1, sizeof *model);
  if (model == NULL) return -1;
  int result = -1;
  if (set_attributes(model, ROWS(model_attributes), num, attributes) == 0 &&
      document->sedml != NULL)
    SEDIO_APPEND(result, document->sedml->num_models, document->sedml->models, model);
  if (result < 0) {
    sedml_destroy_model(model);
    return -1;
  }
  /* Until the end of this model, read_change appends to its list. */
  reader->model = model;
  return made(reader, model);
}

/* A change of the open model: made at size bytes with its type tag and attributes. */
static int read_change(sedml_reader *reader, size_t size, sedml_change_type type,
                       const sedio_field *rows, size_t num_rows, int num,
                       sedml_xml_attribute **attributes) {
  /* size is that of the concrete change. The attribute rows hold offsets into that full structure,
     so allocating just a sedml_change could let set_attributes write past the block. The concrete
     structure must begin with the fields of sedml_change for the common pointer to work. */
  sedml_change *change = calloc(1, size);
  if (change == NULL) return -1;
  change->change_type = type;
  int result = -1;
  if (set_attributes(change, rows, num_rows, num, attributes) == 0 && reader->model != NULL)
    SEDIO_APPEND(result, reader->model->num_changes, reader->model->changes, change);
  if (result < 0) {
    sedml_destroy_change(change);
    return -1;
  }
  /* Every kind of change shares this slot; open_computechange tells them apart by the tag. */
  reader->change = change;
  return made(reader, change);
}

static int read_changeattribute(sedml_reader *reader, int num, sedml_xml_attribute **attributes,
                                sedml_document *document) {
  (void)document;
  return read_change(reader, sizeof(sedml_changeattribute), SEDML_CHANGE_ATTRIBUTE,
                     ROWS(changeattribute_attributes), num, attributes);
}

static int read_computechange(sedml_reader *reader, int num, sedml_xml_attribute **attributes,
                              sedml_document *document) {
  (void)document;
  /* Its math must be its own: a tree that no element took is dropped. */
  stack_clear(&reader->math, destroy_mathml);
  return read_change(reader, sizeof(sedml_computechange), SEDML_COMPUTE_CHANGE,
                     ROWS(computechange_attributes), num, attributes);
}

static int read_task(sedml_reader *reader, int num, sedml_xml_attribute **attributes,
                     sedml_document *document) {
  sedml_task *task = calloc(1, sizeof *task);
  if (task == NULL) return -1;
  int result = -1;
  if (set_attributes(task, ROWS(task_attributes), num, attributes) == 0 &&
      document->sedml != NULL)
    SEDIO_APPEND(result, document->sedml->num_tasks, document->sedml->tasks, task);
  if (result < 0) {
    sedml_destroy_task(task);
    return -1;
  }
  reader->task = task;
  return made(reader, task);
}

static int read_datagenerator(sedml_reader *reader, int num, sedml_xml_attribute **attributes,
                              sedml_document *document) {
  /* Without this, a tree from a math element that stood outside any dataGenerator or computeChange
     could be taken as the math of a dataGenerator that has none of its own. */
  stack_clear(&reader->math, destroy_mathml);
  sedml_datagenerator *datagenerator = calloc(1, sizeof *datagenerator);
  if (datagenerator == NULL) return -1;
  int result = -1;
  if (set_attributes(datagenerator, ROWS(datagenerator_attributes), num, attributes) == 0 &&
      document->sedml != NULL)
    SEDIO_APPEND(result, document->sedml->num_datagenerators, document->sedml->datagenerators,
                 datagenerator);
  if (result < 0) {
    sedml_destroy_datagenerator(datagenerator);
    return -1;
  }
  reader->datagenerator = datagenerator;
  return made(reader, datagenerator);
}

/* The open computeChange, when the open change is one. */
static sedml_computechange *open_computechange(const sedml_reader *reader) {
  /* A changeAttribute sits in the same slot but is a different structure, so the tag must be
     checked before the cast. */
  if (reader->change == NULL || reader->change->change_type != SEDML_COMPUTE_CHANGE) return NULL;
  return (sedml_computechange *)reader->change;
}

static int read_variable(sedml_reader *reader, int num, sedml_xml_attribute **attributes,
                         sedml_document *document) {
  (void)document;
  sedml_variable *variable = calloc(1, sizeof *variable);
  if (variable == NULL) return -1;
  int result = -1;
  if (set_attributes(variable, ROWS(variable_attributes), num, attributes) == 0) {
    sedml_computechange *change = open_computechange(reader);
    /* An open dataGenerator is preferred to an open computeChange. With neither open, result stays
       -1 and the variable is destroyed. SEDIO_APPEND is a do-while, which lets it stand between if
       and else without braces. */
    if (reader->datagenerator != NULL)
      SEDIO_APPEND(result, reader->datagenerator->num_variables,
                   reader->datagenerator->variables, variable);
    else if (change != NULL)
      SEDIO_APPEND(result, change->num_variables, change->variables, variable);
  }
  if (result < 0) {
    sedml_destroy_variable(variable);
    return -1;
  }
  reader->variable = variable;
  return made(reader, variable);
}

static int read_parameter(sedml_reader *reader, int num, sedml_xml_attribute **attributes,
                          sedml_document *document) {
  (void)document;
  sedml_parameter *parameter = calloc(1, sizeof *parameter);
  if (parameter == NULL) return -1;
  int result = -1;
  if (set_attributes(parameter, ROWS(parameter_attributes), num, attributes) == 0) {
    sedml_computechange *change = open_computechange(reader);
    /* The parent is chosen as in read_variable, the dataGenerator first. */
    if (reader->datagenerator != NULL)
      SEDIO_APPEND(result, reader->datagenerator->num_parameters,
                   reader->datagenerator->parameters, parameter);
    else if (change != NULL)
      SEDIO_APPEND(result, change->num_parameters, change->parameters, parameter);
  }
  if (result < 0) {
    sedml_destroy_parameter(parameter);
    return -1;
  }
  reader->parameter = parameter;
  return made(reader, parameter);
}

static int read_plot2d(sedml_reader *reader, int num, sedml_xml_attribute **attributes,
                       sedml_document *document) {
  sedml_plot2d *plot = calloc(1, sizeof *plot);
  if (plot == NULL) return -1;
  plot->output_type = SEDML_PLOT2D;
  int result = -1;
  if (set_attributes(plot, ROWS(plot2d_attributes), num, attributes) == 0 &&
      document->sedml != NULL)
    SEDIO_APPEND(result, document->sedml->num_outputs, document->sedml->outputs,
                 (sedml_output *)plot);
  if (result < 0) {
    sedml_destroy_output((sedml_output *)plot);
    return -1;
  }
  reader->output = (sedml_output *)plot;
  return made(reader, plot);
}

/* The open output, when it is of the given type. */
static sedml_output *open_output(const sedml_reader *reader, sedml_output_type type) {
  /* Callers cast the result to the structure of the type they asked for, so an output with another
     tag must come back as NULL. */
  return reader->output != NULL && reader->output->output_type == type ? reader->output : NULL;
}

static int read_curve(sedml_reader *reader, int num, sedml_xml_attribute **attributes,
                      sedml_document *document) {
  (void)document;
  sedml_curve *curve = calloc(1, sizeof *curve);
  if (curve == NULL) return -1;
  /* NULL stays NULL through the cast and is tested below, so a curve outside an open plot2D fails
     the read. */
  sedml_plot2d *plot = (sedml_plot2d *)open_output(reader, SEDML_PLOT2D);
  int result = -1;
  if (set_attributes(curve, ROWS(curve_attributes), num, attributes) == 0 && plot != NULL)
    SEDIO_APPEND(result, plot->num_curves, plot->curves, curve);
  if (result < 0) {
    sedml_destroy_curve(curve);
    return -1;
  }
  reader->curve = curve;
  return made(reader, curve);
}

static int read_surface(sedml_reader *reader, int num, sedml_xml_attribute **attributes,
                        sedml_document *document) {
  (void)document;
  sedml_surface *surface = calloc(1, sizeof *surface);
  if (surface == NULL) return -1;
  sedml_plot3d *plot = (sedml_plot3d *)open_output(reader, SEDML_PLOT3D);
  int result = -1;
  if (set_attributes(surface, ROWS(surface_attributes), num, attributes) == 0 && plot != NULL)
    SEDIO_APPEND(result, plot->num_surfaces, plot->surfaces, surface);
  if (result < 0) {
    sedml_destroy_surface(surface);
    return -1;
  }
  reader->surface = surface;
  return made(reader, surface);
}

static int read_dataset(sedml_reader *reader, int num, sedml_xml_attribute **attributes,
                        sedml_document *document) {
  (void)document;
  sedml_dataset *dataset = calloc(1, sizeof *dataset);
  if (dataset == NULL) return -1;
  sedml_report *report = (sedml_report *)open_output(reader, SEDML_REPORT);
  int result = -1;
  if (set_attributes(dataset, ROWS(dataset_attributes), num, attributes) == 0 && report != NULL)
    SEDIO_APPEND(result, report->num_datasets, report->datasets, dataset);
  if (result < 0) {
    sedml_destroy_dataset(dataset);
    return -1;
  }
  reader->dataset = dataset;
  return made(reader, dataset);
}

/* An end handler that empties its element's slot. */
#define END_HANDLER(name, slot)            \
  static int name(sedml_reader *reader) {  \
    reader->slot = NULL;                   \
    return 0;                              \
  }

/* Ending just drops the borrowed pointer; the element stays in the document. A child that comes
   later finds no open parent, so an algorithm after the end of its uniformTimeCourse fails the
   read. */
END_HANDLER(end_simulation, simulation)
END_HANDLER(end_model, model)
END_HANDLER(end_change, change)
END_HANDLER(end_task, task)
END_HANDLER(end_variable, variable)
END_HANDLER(end_parameter, parameter)
END_HANDLER(end_output, output)
END_HANDLER(end_curve, curve)
END_HANDLER(end_surface, surface)
END_HANDLER(end_dataset, dataset)

/* The one closed tree on the MathML stack becomes the math of the element ending. */
static int hand_over_math(sedml_reader *reader, sedml_mathml_element **math) {
  /* The stack was cleared when the enclosing element began, so it holds a tree only if a math
     element was read inside. A dataGenerator or computeChange without math therefore fails the
     read at its end. */
  if (reader->math.num != 1 || !reader->math.closed[0]) return -1;
  sedml_destroy_mathml_element(*math);
  *math = reader->math.elements[0];
  /* The tree belongs to the element now, so stack_clear must find no entries and free the arrays
     alone. */
  reader->math.num = 0;
  stack_clear(&reader->math, destroy_mathml);
  return 0;
}

static int end_computechange(sedml_reader *reader) {
  sedml_computechange *change = open_computechange(reader);
  /* The order of the tests matters: the address of change->math is formed only once change is
     known to be present. The slot is emptied only after the tree has been handed over. */
  if (change == NULL || hand_over_math(reader, &change->math) < 0) return -1;
  reader->change = NULL;
  return 0;
}

static int end_datagenerator(sedml_reader *reader) {
  if (reader->datagenerator == NULL || hand_over_math(reader, &reader->datagenerator->math) < 0)
    return -1;
  reader->datagenerator = NULL;
  return 0;
}

/* The rows stand in reading order here; sedml_reader_read sorts them in place before it looks
   anything up. A row without handlers makes its name acceptable, drops its attributes and lets its
   children be read as usual, while a SED-ML name without a row fails the read. notes has no end
   handler because read_notes consumes its end. The size is fixed, so a row removed without
   changing 27 would leave an entry with an absent name, which strcmp cannot take. */
sedml_element_row sedml_elements[27] = {
    {"sedML", read_sedml, NULL},
    {"notes", read_notes, NULL},
    {"uniformTimeCourse", read_uniformtimecourse, end_simulation},
    {"algorithm", read_algorithm, NULL},
    {"model", read_model, end_model},
    {"changeAttribute", read_changeattribute, end_change},
    {"computeChange", read_computechange, end_computechange},
    {"task", read_task, end_task},
    {"dataGenerator", read_datagenerator, end_datagenerator},
    {"variable", read_variable, end_variable},
    {"parameter", read_parameter, end_parameter},
    {"plot2D", read_plot2d, end_output},
    {"curve", read_curve, end_curve},
    {"surface", read_surface, end_surface},
    {"dataSet", read_dataset, end_dataset},
    {"annotation", NULL, NULL},
    {"listOfSimulations", NULL, NULL},
    {"listOfModels", NULL, NULL},
    {"listOfChanges", NULL, NULL},
    {"listOfTasks", NULL, NULL},
    {"listOfDataGenerators", NULL, NULL},
    {"listOfVariables", NULL, NULL},
    {"listOfParameters", NULL, NULL},
    {"listOfOutputs", NULL, NULL},
    {"listOfCurves", NULL, NULL},
    {"listOfSurfaces", NULL, NULL},
    {"listOfDataSets", NULL, NULL},
};

enum { kNumElementRows = sizeof sedml_elements / sizeof sedml_elements[0] };

static int row_order(const void *a, const void *b) {
  return strcmp(((const sedml_element_row *)a)->name, ((const sedml_element_row *)b)->name);
}

/* qsort compares two rows but bsearch compares a bare name with a row, hence two functions. Both
   must keep to the same strcmp order. */
static int row_by_name(const void *key, const void *row) {
  return strcmp((const char *)key, ((const sedml_element_row *)row)->name);
}

static const sedml_element_row *find_row(const xmlChar *local_name) {
  if (local_name == NULL) return NULL;
  /* Works only on the sorted table, so it may run only once sedml_reader_read has sorted the rows. */
  return bsearch(local_name, sedml_elements, kNumElementRows, sizeof sedml_elements[0],
                 row_by_name);
}

/* ---- the main loop ------------------------------------------------------------------- */

static int process_start(sedml_reader *reader, sedml_document *document) {
  const xmlChar *ns = node_namespace(reader);
  if (is_namespace(ns, SEDIO_SEDML_NS)) {
    const sedml_element_row *row = find_row(node_name(reader));
    if (row == NULL) return -1;
    /* Containers such as listOfModels end here: nothing is made, and current stays the element
       before them. */
    if (row->start == NULL) return 0;
    int num;
    sedml_xml_attribute **attributes;
    int result = gather_attributes(reader, document, &num, &attributes);
    if (result == 0) result = row->start(reader, num, attributes, document);
    /* Runs after a failure too. gather_attributes sets the count and the array before it can fail,
       so they describe exactly what was gathered so far. */
    release_attributes(num, attributes);
    return result;
  }
  if (is_namespace(ns, SEDIO_MATHML_NS) && is_name(node_name(reader), "math"))
    return read_math(reader);
  return 0; /* foreign content is passed over, and what it holds is read as usual */
}

static int process_end(sedml_reader *reader) {
  const xmlChar *ns = node_namespace(reader);
  if (is_namespace(ns, SEDIO_SEDML_NS)) {
    const sedml_element_row *row = find_row(node_name(reader));
    /* An unknown name already failed at its start, so a missing row needs no error here. */
    return row != NULL && row->end != NULL ? row->end(reader) : 0;
  }
  /* Every MathML end inside math belongs to the MathML sub-reader. */
  return is_namespace(ns, SEDIO_MATHML_NS) ? -1 : 0;
}

static int read_nodes(sedml_reader *reader, sedml_document *document) {
  int result = 0;
  for (;;) {
    int ret = xmlTextReaderRead(reader->xml);
    /* A negative ret is libxml2's own failure; 0 is the regular end of the document. */
    if (ret < 0) return ret;
    if (ret == 0) return result;
    int type = xmlTextReaderNodeType(reader->xml);
    if (type == XML_READER_TYPE_NONE || type > XML_READER_TYPE_XML_DECLARATION) return -2;
    if (type == XML_READER_TYPE_ELEMENT) {
      /* An empty-element tag gets no end node: a SED-ML one ends right after its start. */
      int ends_here = xmlTextReaderIsEmptyElement(reader->xml) == 1 &&
                      is_namespace(node_namespace(reader), SEDIO_SEDML_NS);
      /* The empty-tag test comes before this call because read_notes and read_math move the reader
         on, and a later answer would be about another node. */
      result = process_start(reader, document);
      /* Without this an empty dataGenerator would escape the check for its math, and its slot
         would stay set and draw in the variables of later elements. */
      if (result >= 0 && ends_here) result = process_end(reader);
    } else if (type == XML_READER_TYPE_END_ELEMENT) {
      result = process_end(reader);
    }
    /* The first failure ends the read. Elements attached before it stay in the document. */
    if (result < 0) return result;
  }
}

/* ---- the handle ---------------------------------------------------------------------- */

sedml_reader *sedml_create_reader(const char *path) {
  if (path == NULL) return NULL;
  sedml_reader *reader = calloc(1, sizeof *reader);
  if (reader == NULL) return NULL;
  sedio_guard guard;
  sedio_guard_begin(&guard);
  /* Entities the document declares are replaced by their text; nothing outside the file is
   * read (see refuse_external_entity). */
  reader->xml = xmlReaderForFile(path, NULL, XML_PARSE_NOENT | XML_PARSE_NONET);
  /* The guard ends before the test below, so both ways out give the caller back its locale and
     message handler. */
  sedio_guard_end(&guard);
  if (reader->xml == NULL) {
    free(reader);
    return NULL;
  }
  return reader;
}

int sedml_reader_set_xsd(sedml_reader *reader, const char *xsd) {
  if (reader == NULL) return -1;
  sedio_guard guard;
  sedio_guard_begin(&guard);
  /* libxml2 accepts a schema only before the first read, so this must be called ahead of
     sedml_reader_read. An absent xsd turns validation off. */
  int result = xmlTextReaderSchemaValidate(reader->xml, xsd);
  sedio_guard_end(&guard);
  /* Turning validation off also returns 0, so the path is tested as well; otherwise the read would
     demand a validity that nobody checked. */
  reader->validating = xsd != NULL && result == 0;
  return result;
}

/* The entity loader while a document is read: an external entity or DTD is not read. The
 * library reads on without a word when a loader gives nothing, so it is given a text that
 * cannot be parsed, which ends the read as malformed. */
static xmlParserInputPtr refuse_external_entity(const char *url, const char *id,
                                                xmlParserCtxtPtr ctxt) {
  (void)url;
  (void)id;
  if (ctxt == NULL) return NULL;
  return xmlNewStringInputStream(ctxt, (const xmlChar *)"<");
}

int sedml_reader_read(sedml_reader *reader, sedml_document *document) {
  if (reader == NULL || document == NULL) return -1;
  sedio_guard guard;
  sedio_guard_begin(&guard);
  /* libxml2 keeps one entity loader for the whole process, so the caller's is saved here and put
     back after the read. */
  xmlExternalEntityLoader caller_loader = xmlGetExternalEntityLoader();
  xmlSetExternalEntityLoader(refuse_external_entity);
  /* find_row searches by halving and needs the rows in name order. The table is exported and can
     be changed between reads, so it is sorted for each read. */
  qsort(sedml_elements, kNumElementRows, sizeof sedml_elements[0], row_order);
  int result = read_nodes(reader, document);
  /* libxml2 reads on after a validity error: a complete read must also have proved valid. */
  if (result == 0 && reader->validating && xmlTextReaderIsValid(reader->xml) != 1) result = -1;
  /* Trees that no element took, and what a failed read left half-built. */
  stack_clear(&reader->math, destroy_mathml);
  stack_clear(&reader->xhtml, destroy_xhtml);
  /* Nothing returns between the start of the guard and this point, so the loader and the guard are
     undone after a failed read as well. */
  xmlSetExternalEntityLoader(caller_loader);
  sedio_guard_end(&guard);
  return result;
}

void sedml_destroy_reader(sedml_reader *reader) {
  if (reader == NULL) return;
  stack_clear(&reader->math, destroy_mathml);
  stack_clear(&reader->xhtml, destroy_xhtml);
  sedio_guard guard;
  sedio_guard_begin(&guard);
  /* The slots and current are not released, because what they point at belongs to the document,
     which outlives the reader. */
  xmlFreeTextReader(reader->xml);
  sedio_guard_end(&guard);
  free(reader);
}

int sedml_read_file(const char *path, const char *xsd, sedml_document *document) {
  sedml_reader *reader = sedml_create_reader(path);
  if (reader == NULL) return -1;
  int result = 0;
  if (xsd != NULL) result = sedml_reader_set_xsd(reader, xsd);
  /* A schema that cannot be set up skips the read, so the document stays untouched. The reader is
     destroyed on either path. */
  if (result >= 0) result = sedml_reader_read(reader, document);
  sedml_destroy_reader(reader);
  return result;
}
