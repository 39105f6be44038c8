/* What the library's sources share and callers never see: the namespace URIs, text copies,
 * list growth, the stop on a programming error, release of single XHTML elements, and the
 * guards that keep libxml2 quiet and numbers in the C locale while the library works. */
#ifndef SEDIO_INTERNAL_H_
#define SEDIO_INTERNAL_H_

#include <libxml/xmlerror.h>
#include <libxml/globals.h>
#include <locale.h>
#include <stddef.h>

#include "document.h"

#define SEDIO_HIDDEN __attribute__((visibility("hidden")))

/* The namespaces the reader recognises and the writer declares. */
#define SEDIO_SEDML_NS "http://sed-ml.org/"
#define SEDIO_MATHML_NS "http://www.w3.org/1998/Math/MathML"
#define SEDIO_XHTML_NS "http://www.w3.org/1999/xhtml"

/* A changeXML or addXML change: a change followed by the XML text it carries. */
typedef struct sedio_change_xml {
  SEDML_CHANGE_FIELDS;
  char *newXML;
} sedio_change_xml;

/* Byte-wise comparison of two texts, an absent text ordering before a present one and the
 * same text object (two absent texts included) equal to itself. */
SEDIO_HIDDEN int sedio_compare_text(const char *a, const char *b);

/* One attribute of an element that is a field of its structure: its name, its kind and
 * where the field lies. */
typedef enum sedio_field_kind {
  SEDIO_TEXT,
  SEDIO_INTEGER,
  SEDIO_DOUBLE,
  SEDIO_BOOLEAN
} sedio_field_kind;
typedef struct sedio_field {
  const char *name;
  sedio_field_kind kind;
  size_t offset;
} sedio_field;
typedef struct sedio_fields {
  const sedio_field *rows;
  size_t num;
} sedio_fields;

#define SEDIO_FIELD(kind, type, field) {#field, SEDIO_##kind, offsetof(type, field)}
#define SEDIO_FIELDS(table) {table, sizeof table / sizeof table[0]}

/* The own attributes of each element after its common head, in the order in which they are
 * written and compared; their texts are what the element owns besides its head, lists,
 * algorithm and math. */
#define SEDIO_FIELD_LIST(name) SEDIO_HIDDEN extern const sedio_fields name
SEDIO_FIELD_LIST(sedio_model_fields);
SEDIO_FIELD_LIST(sedio_change_fields);
SEDIO_FIELD_LIST(sedio_changeattribute_fields);
SEDIO_FIELD_LIST(sedio_algorithm_fields);
SEDIO_FIELD_LIST(sedio_simulation_fields);
SEDIO_FIELD_LIST(sedio_task_fields);
SEDIO_FIELD_LIST(sedio_datagenerator_fields);
SEDIO_FIELD_LIST(sedio_variable_fields);
SEDIO_FIELD_LIST(sedio_parameter_fields);
SEDIO_FIELD_LIST(sedio_output_fields);
SEDIO_FIELD_LIST(sedio_curve_fields);
SEDIO_FIELD_LIST(sedio_surface_fields);
SEDIO_FIELD_LIST(sedio_dataset_fields);

/* The field of a row in element. */
static inline void *sedio_field_of(const void *element, const sedio_field *row) {
  return (char *)element + row->offset;
}

/* A calloc'd copy of text; absent for absent text or when memory is short. */
SEDIO_HIDDEN char *sedio_strdup(const char *text);

/* The array of a list with count entries, grown to hold one more; absent (and the array
 * unchanged) when memory is short or the count cannot grow. */
SEDIO_HIDDEN void *sedio_grow(void *array, int count, size_t entry_size);

/* Appends item to the list (count num, array arr); result is set to 0, or to -1 with the
 * list unchanged when it cannot grow. */
#define SEDIO_APPEND(result, num, arr, item)                        \
  do {                                                              \
    void *sedio_grown_ = sedio_grow((arr), (num), sizeof *(arr));   \
    if (sedio_grown_ == NULL) {                                     \
      (result) = -1;                                                \
    } else {                                                        \
      (arr) = sedio_grown_;                                         \
      (arr)[(num)++] = (item);                                      \
      (result) = 0;                                                 \
    }                                                               \
  } while (0)

/* Stops the program on a programming error of a caller-built tree, in every build: one
 * line on standard error, then abort. */
SEDIO_HIDDEN void sedio_stop(const char *function, const char *what) __attribute__((noreturn));
#define SEDIO_CHECK(condition, what)                 \
  do {                                               \
    if (!(condition)) sedio_stop(__func__, (what));  \
  } while (0)

/* Releases one XHTML element and everything below it; accepts an absent element. */
SEDIO_HIDDEN void sedio_destroy_xhtml_element(sedml_xhtml_element *element);

/* While a guard is on, libxml2's messages on this thread go nowhere and numbers are read
 * and formatted in the C locale; sedio_guard_end puts back what the caller had. */
typedef struct sedio_guard {
  xmlGenericErrorFunc error_func;
  void *error_context;
  locale_t c_locale;
  locale_t caller_locale;
} sedio_guard;

SEDIO_HIDDEN void sedio_guard_begin(sedio_guard *guard);
SEDIO_HIDDEN void sedio_guard_end(sedio_guard *guard);

#endif
