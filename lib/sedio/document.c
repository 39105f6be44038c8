/* The document tree: the exported name tables, create, append, destroy and the total-order
 * comparison of documents; also the helpers the library's other sources share. */
#include <limits.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "internal.h"

/* Keeps a SED-ML document as a tree of heap structures that is built by create and append,
   released from the root down and ordered against another tree. The field tables in the middle
   drive both later halves: release frees the text rows of an element, and comparison walks the
   same rows in order. Elements with lists, formulas or a type tag add their own steps around that
   shared work. A subtype's own parts are released before the structure holding them, and a
   comparison ends at the first difference. The guard pair near the top brackets work that needs
   libxml2 quiet and the C locale in force. */
_Static_assert(sizeof(int) == 4, "int is 32 bits");
_Static_assert(sizeof(void *) == 8, "pointers are 64 bits");
_Static_assert(sizeof(sedml_change_type) == 4 && sizeof(sedml_simulation_type) == 4 &&
                   sizeof(sedml_output_type) == 4 && sizeof(sedml_mathml_type) == 4 &&
                   sizeof(sedml_xhtml_type) == 4,
               "enumerations are 32 bits");

/* Indexed by the type tag, so the order must follow sedml_change_type: SEDML_CHANGE_XML is 2 and
   picks "changeXML". A new tag needs its name at the same position here and a new size in the
   header's declaration. */
const char *const change_elements[5] = {"computeChange", "changeAttribute", "changeXML",
                                        "addXML", "removeXML"};
const char *const simulation_elements[1] = {"uniformTimeCourse"};
const char *const output_elements[3] = {"plot2D", "plot3D", "report"};

/* One static text that the root elements made by sedml_create_sedml point to; sedml_destroy_sedml
   therefore leaves xmlns alone. */
static const char kSedmlNamespace[] = SEDIO_SEDML_NS;

/* ---- shared helpers ------------------------------------------------------------------ */

char *sedio_strdup(const char *text) {
  /* A null result means either an absent text or a shortage of memory. Callers that must tell them
     apart test their own argument, as sedml_document_add_namespace does for the prefix. */
  if (text == NULL) return NULL;
  size_t n = strlen(text);
  /* The block is zero-filled and one byte longer than the text, so copying n bytes leaves the
     terminator in place. */
  char *copy = calloc(n + 1, 1);
  if (copy != NULL) memcpy(copy, text, n);
  return copy;
}

/* Returns room for one entry more than count, so 3 entries of 8 bytes give a block of 32 bytes. A
   null array with count 0 works too, since realloc then allocates afresh. On a null result the old
   array is still valid and still belongs to the caller, who must not overwrite the only pointer to
   it. */
void *sedio_grow(void *array, int count, size_t entry_size) {
  /* INT_MAX is refused because the new count could not be held in an int, and the division keeps
     the byte size from wrapping around size_t. */
  if (count < 0 || count == INT_MAX || (size_t)count + 1 > SIZE_MAX / entry_size) return NULL;
  return realloc(array, ((size_t)count + 1) * entry_size);
}

/* Does not return: abort ends the process without running exit handlers, so nothing held by the
   caller is released. */
void sedio_stop(const char *function, const char *what) {
  fprintf(stderr, "libsedio: %s: %s\n", function, what);
  abort();
}

/* Has the variadic signature libxml2 expects of a generic error handler and drops every message. */
static void sedio_silent(void *context, const char *message, ...) {
  (void)context;
  (void)message;
}

/* Must be paired with sedio_guard_end on the same guard, which holds all that is needed to undo
   the changes. Nested guards have to end in reverse order, or an inner state would be put back
   last. */
void sedio_guard_begin(sedio_guard *guard) {
  /* The current handler and its context are saved before the next call replaces them. */
  guard->error_func = xmlGenericError;
  guard->error_context = xmlGenericErrorContext;
  /* A real function is installed because libxml2 takes a null handler as a request for its default
     one, which prints to stderr. */
  xmlSetGenericErrorFunc(NULL, sedio_silent);
  /* In the C locale the decimal separator is a period, whatever locale the caller runs in.
     uselocale changes the calling thread only, unlike setlocale. */
  guard->c_locale = newlocale(LC_ALL_MASK, "C", (locale_t)0);
  /* When newlocale fails, the caller's locale simply stays in force, and the null c_locale tells
     sedio_guard_end that there is nothing to switch back. */
  guard->caller_locale = guard->c_locale != (locale_t)0 ? uselocale(guard->c_locale) : (locale_t)0;
}

void sedio_guard_end(sedio_guard *guard) {
  if (guard->c_locale != (locale_t)0) {
    /* The switch back comes before freelocale, because a locale must not be freed while the thread
       still uses it. */
    uselocale(guard->caller_locale);
    freelocale(guard->c_locale);
  }
  xmlSetGenericErrorFunc(guard->error_context, guard->error_func);
}

/* ---- create and append --------------------------------------------------------------- */

sedml_document *sedml_create_document(void) { return calloc(1, sizeof(sedml_document)); }

/* Zero-filling gives every list count 0 and no array, the form in which the destroy and compare
   functions expect an empty list. */
sedml_sedml *sedml_create_sedml(int version, int level) {
  sedml_sedml *sedml = calloc(1, sizeof(sedml_sedml));
  if (sedml == NULL) return NULL;
  sedml->version = version;
  sedml->level = level;
  sedml->xmlns = kSedmlNamespace;
  return sedml;
}

/* Accepts a half-built record as well, since free ignores a null uri or prefix. */
static void destroy_namespace(sedml_xml_namespace *ns) {
  if (ns == NULL) return;
  free(ns->uri);
  free(ns->prefix);
  free(ns);
}

/* The record is completed before it is appended, so a failed copy never reaches the list. URIs
   already present are not looked for: a second call with the same uri adds a second record, so
   keeping one per URI is up to the caller. */
void sedml_document_add_namespace(sedml_document *document, const char *uri,
                                  const char *prefix) {
  if (document == NULL || uri == NULL) return;
  sedml_xml_namespace *ns = calloc(1, sizeof(sedml_xml_namespace));
  if (ns == NULL) return;
  ns->uri = sedio_strdup(uri);
  ns->prefix = sedio_strdup(prefix);
  /* Stays negative when a copy failed and the append was skipped, so the test below releases the
     record in that case as well as after a failed append. */
  int result = -1;
  if (ns->uri != NULL && (prefix == NULL || ns->prefix != NULL))
    SEDIO_APPEND(result, document->num_xml_namespaces, document->xml_namespaces, ns);
  if (result < 0) destroy_namespace(ns);
}

/* Works on any element structure passed as its common head. The names and values are copied, but
   ns is borrowed, so the namespace record must stay alive as long as the attribute is compared or
   otherwise used. */
void sedml_sedbase_add_xml_attribute(sedml_sedbase *element, sedml_xml_namespace *ns,
                                     const char *local_name, const char *value) {
  if (element == NULL || local_name == NULL || value == NULL) return;
  sedml_xml_attribute *attribute = calloc(1, sizeof(sedml_xml_attribute));
  if (attribute == NULL) return;
  attribute->ns = ns;
  attribute->local_name = sedio_strdup(local_name);
  attribute->value = sedio_strdup(value);
  int result = -1;
  if (attribute->local_name != NULL && attribute->value != NULL)
    SEDIO_APPEND(result, element->num_xml_attributes, element->xml_attributes, attribute);
  /* Frees the copies and the attribute but not ns, which was never taken over. */
  if (result < 0) sedml_destroy_xml_attribute(attribute);
}

/* ---- the field tables ---------------------------------------------------------------- */

#define F SEDIO_FIELD

/* Each row names the kind and place of one field. A TEXT row makes destroy_leaf free the field,
   and any row makes compare_fields compare it, so a new text field without a row would be neither
   freed nor compared here. Row order is also comparison order: two models that differ in id and
   source are ordered by id. */
static const sedio_field model_fields[] = {F(TEXT, sedml_model, id), F(TEXT, sedml_model, name),
                                           F(TEXT, sedml_model, language),
                                           F(TEXT, sedml_model, source)};
static const sedio_field change_fields[] = {F(TEXT, sedml_change, target)};
/* Kept apart from change_fields, which applies to every change, because only a changeAttribute has
   memory for newValue behind the common part. */
static const sedio_field changeattribute_fields[] = {F(TEXT, sedml_changeattribute, newValue)};
static const sedio_field algorithm_fields[] = {F(TEXT, sedml_algorithm, kisaoID)};
static const sedio_field simulation_fields[] = {F(TEXT, sedml_simulation, id),
                                                F(TEXT, sedml_simulation, name)};
static const sedio_field task_fields[] = {
    F(TEXT, sedml_task, id), F(TEXT, sedml_task, name), F(TEXT, sedml_task, modelReference),
    F(TEXT, sedml_task, simulationReference)};
static const sedio_field datagenerator_fields[] = {F(TEXT, sedml_datagenerator, id),
                                                   F(TEXT, sedml_datagenerator, name)};
static const sedio_field variable_fields[] = {
    F(TEXT, sedml_variable, id),     F(TEXT, sedml_variable, name),
    F(TEXT, sedml_variable, target), F(TEXT, sedml_variable, symbol),
    F(TEXT, sedml_variable, taskReference), F(TEXT, sedml_variable, modelReference)};
/* The value row takes part in comparison only; free_texts skips it because its kind is not TEXT. */
static const sedio_field parameter_fields[] = {F(TEXT, sedml_parameter, id),
                                               F(TEXT, sedml_parameter, name),
                                               F(DOUBLE, sedml_parameter, value)};
static const sedio_field output_fields[] = {F(TEXT, sedml_output, id),
                                            F(TEXT, sedml_output, name)};
static const sedio_field curve_fields[] = {
    F(TEXT, sedml_curve, id),      F(TEXT, sedml_curve, name),
    F(BOOLEAN, sedml_curve, logX), F(TEXT, sedml_curve, xDataReference),
    F(BOOLEAN, sedml_curve, logY), F(TEXT, sedml_curve, yDataReference)};
static const sedio_field surface_fields[] = {
    F(TEXT, sedml_surface, id),      F(TEXT, sedml_surface, name),
    F(BOOLEAN, sedml_surface, logX), F(TEXT, sedml_surface, xDataReference),
    F(BOOLEAN, sedml_surface, logY), F(TEXT, sedml_surface, yDataReference),
    F(BOOLEAN, sedml_surface, logZ), F(TEXT, sedml_surface, zDataReference)};
static const sedio_field dataset_fields[] = {
    F(TEXT, sedml_dataset, id), F(TEXT, sedml_dataset, name), F(TEXT, sedml_dataset, label),
    F(TEXT, sedml_dataset, dataReference)};

#undef F

/* Pairs a table with its number of rows, so the loops in free_texts and compare_fields need no end
   marker. */
const sedio_fields sedio_model_fields = SEDIO_FIELDS(model_fields);
const sedio_fields sedio_change_fields = SEDIO_FIELDS(change_fields);
const sedio_fields sedio_changeattribute_fields = SEDIO_FIELDS(changeattribute_fields);
const sedio_fields sedio_algorithm_fields = SEDIO_FIELDS(algorithm_fields);
const sedio_fields sedio_simulation_fields = SEDIO_FIELDS(simulation_fields);
const sedio_fields sedio_task_fields = SEDIO_FIELDS(task_fields);
const sedio_fields sedio_datagenerator_fields = SEDIO_FIELDS(datagenerator_fields);
const sedio_fields sedio_variable_fields = SEDIO_FIELDS(variable_fields);
const sedio_fields sedio_parameter_fields = SEDIO_FIELDS(parameter_fields);
const sedio_fields sedio_output_fields = SEDIO_FIELDS(output_fields);
const sedio_fields sedio_curve_fields = SEDIO_FIELDS(curve_fields);
const sedio_fields sedio_surface_fields = SEDIO_FIELDS(surface_fields);
const sedio_fields sedio_dataset_fields = SEDIO_FIELDS(dataset_fields);

/* ---- destroy ------------------------------------------------------------------------- */

/* Releases every element of a list with its destroy function, then the array. */
#define DESTROY_LIST(num, arr, destroy)                    \
  do {                                                     \
    for (int i_ = 0; i_ < (num); ++i_) destroy((arr)[i_]); \
    free(arr);                                             \
  } while (0)

/* Releases what the common head owns; annotations belong to the caller. */
static void destroy_head(sedml_sedbase *head) {
  /* Notes are a tree with a destroy function of their own, while metaid is a single heap text. */
  sedml_destroy_xhtml(head->notes);
  free(head->metaid);
  DESTROY_LIST(head->num_xml_attributes, head->xml_attributes, sedml_destroy_xml_attribute);
}

/* The field's address is read as a char ** because the element stores a pointer to the text. The
   pointers are left dangling, so the element must be freed next or the rows not visited again. */
static void free_texts(void *element, sedio_fields fields) {
  for (size_t i = 0; i < fields.num; ++i)
    if (fields.rows[i].kind == SEDIO_TEXT) free(*(char **)sedio_field_of(element, &fields.rows[i]));
}

/* Releases an element that owns nothing but its head and the texts of its fields. */
static void destroy_leaf(void *element, sedio_fields fields) {
  if (element == NULL) return;
  /* Valid for every element type, since each structure begins with the same head fields. */
  destroy_head(element);
  free_texts(element, fields);
  free(element);
}

/* The namespace is not released here: several attributes may share one record, which the document
   owns. */
void sedml_destroy_xml_attribute(sedml_xml_attribute *attribute) {
  if (attribute == NULL) return;
  free(attribute->local_name);
  free(attribute->value);
  free(attribute);
}

/* With an empty table only the head and the structure are released. An element with texts or lists
   of its own needs its own destroy function, or those would leak. */
void sedml_destroy_sedbase(sedml_sedbase *element) {
  static const sedio_fields none = {NULL, 0};
  destroy_leaf(element, none);
}

/* The tree goes before the namespace records because its attributes point into them. */
void sedml_destroy_document(sedml_document *document) {
  if (document == NULL) return;
  sedml_destroy_sedml(document->sedml);
  DESTROY_LIST(document->num_xml_namespaces, document->xml_namespaces, destroy_namespace);
  free(document);
}

void sedml_destroy_sedml(sedml_sedml *sedml) {
  if (sedml == NULL) return;
  /* The root has no field table and so cannot end in destroy_leaf: besides head and lists it holds
     only numbers and the static xmlns. The head is released here and the structure at the end. */
  destroy_head((sedml_sedbase *)sedml);
  DESTROY_LIST(sedml->num_outputs, sedml->outputs, sedml_destroy_output);
  DESTROY_LIST(sedml->num_datagenerators, sedml->datagenerators, sedml_destroy_datagenerator);
  DESTROY_LIST(sedml->num_tasks, sedml->tasks, sedml_destroy_task);
  DESTROY_LIST(sedml->num_simulations, sedml->simulations, sedml_destroy_simulation);
  DESTROY_LIST(sedml->num_models, sedml->models, sedml_destroy_model);
  free(sedml);
}

void sedml_destroy_model(sedml_model *model) {
  if (model == NULL) return;
  /* The changes go first, because destroy_leaf frees the model that holds their count and array. */
  DESTROY_LIST(model->num_changes, model->changes, sedml_destroy_change);
  destroy_leaf(model, sedio_model_fields);
}

void sedml_destroy_change(sedml_change *change) {
  if (change == NULL) return;
  /* The cast lets one test catch both ends of the range: a tag of -1 becomes 4294967295, far above
     4. It runs before anything is freed, as the tag decides which structure the pointer is cast
     to. */
  SEDIO_CHECK((unsigned)change->change_type <= SEDML_REMOVE_XML,
              "change type outside its enumeration");
  /* Only what a subtype adds is released in the switch. The head, the target and the structure
     itself are left to destroy_leaf below, which works for every subtype because free needs just
     the start of the block. */
  switch (change->change_type) {
    case SEDML_COMPUTE_CHANGE: {
      sedml_computechange *compute = (sedml_computechange *)change;
      sedml_destroy_mathml_element(compute->math);
      DESTROY_LIST(compute->num_parameters, compute->parameters, sedml_destroy_parameter);
      DESTROY_LIST(compute->num_variables, compute->variables, sedml_destroy_variable);
      break;
    }
    case SEDML_CHANGE_ATTRIBUTE:
      /* Frees newValue alone; target has its row in change_fields and would be freed twice if it
         were listed here too. */
      free_texts(change, sedio_changeattribute_fields);
      break;
    /* Both tags share one layout, a change followed by newXML. */
    case SEDML_CHANGE_XML:
    case SEDML_ADD_XML:
      free(((sedio_change_xml *)change)->newXML);
      break;
    case SEDML_REMOVE_XML:
      break;
  }
  destroy_leaf(change, sedio_change_fields);
}

void sedml_destroy_algorithm(sedml_algorithm *algorithm) {
  destroy_leaf(algorithm, sedio_algorithm_fields);
}

void sedml_destroy_simulation(sedml_simulation *simulation) {
  if (simulation == NULL) return;
  /* The time-course subtype adds only numbers, so nothing beyond the algorithm and the common
     fields has to be freed. */
  SEDIO_CHECK(simulation->simulation_type == SEDML_UNIFORM_TIME_COURSE,
              "simulation type outside its enumeration");
  sedml_destroy_algorithm(simulation->algorithm);
  destroy_leaf(simulation, sedio_simulation_fields);
}

void sedml_destroy_task(sedml_task *task) { destroy_leaf(task, sedio_task_fields); }

void sedml_destroy_datagenerator(sedml_datagenerator *datagenerator) {
  if (datagenerator == NULL) return;
  /* Formula, parameters and variables are released while the data generator that points to them
     still exists. */
  sedml_destroy_mathml_element(datagenerator->math);
  DESTROY_LIST(datagenerator->num_parameters, datagenerator->parameters,
               sedml_destroy_parameter);
  DESTROY_LIST(datagenerator->num_variables, datagenerator->variables,
               sedml_destroy_variable);
  destroy_leaf(datagenerator, sedio_datagenerator_fields);
}

void sedml_destroy_variable(sedml_variable *variable) {
  destroy_leaf(variable, sedio_variable_fields);
}

void sedml_destroy_parameter(sedml_parameter *parameter) {
  destroy_leaf(parameter, sedio_parameter_fields);
}

void sedml_destroy_output(sedml_output *output) {
  if (output == NULL) return;
  /* Negative tags turn into large unsigned values and fail the same test as tags above 2. */
  SEDIO_CHECK((unsigned)output->output_type <= SEDML_REPORT,
              "output type outside its enumeration");
  switch (output->output_type) {
    case SEDML_PLOT2D: {
      sedml_plot2d *plot = (sedml_plot2d *)output;
      DESTROY_LIST(plot->num_curves, plot->curves, sedml_destroy_curve);
      break;
    }
    case SEDML_PLOT3D: {
      sedml_plot3d *plot = (sedml_plot3d *)output;
      DESTROY_LIST(plot->num_surfaces, plot->surfaces, sedml_destroy_surface);
      break;
    }
    case SEDML_REPORT: {
      sedml_report *report = (sedml_report *)output;
      DESTROY_LIST(report->num_datasets, report->datasets, sedml_destroy_dataset);
      break;
    }
  }
  destroy_leaf(output, sedio_output_fields);
}

void sedml_destroy_curve(sedml_curve *curve) { destroy_leaf(curve, sedio_curve_fields); }

void sedml_destroy_surface(sedml_surface *surface) {
  destroy_leaf(surface, sedio_surface_fields);
}

void sedml_destroy_dataset(sedml_dataset *dataset) {
  destroy_leaf(dataset, sedio_dataset_fields);
}

/* ---- compare ------------------------------------------------------------------------- */

/* The first rule of every comparison: the same object (both absent included) is equal, an
 * absent one orders first. Returns from the calling comparison when it decides. */
#define COMPARE_PRESENCE(a, b)  \
  do {                          \
    if ((a) == (b)) return 0;   \
    if ((a) == NULL) return -1; \
    if ((b) == NULL) return 1;  \
  } while (0)

/* Returns from the calling comparison with r when it is nonzero. */
#define DECIDE(r)                       \
  do {                                  \
    int decided_ = (r);                 \
    if (decided_ != 0) return decided_; \
  } while (0)

/* An absent text orders before an empty one: null against "" gives -1. Only the sign of the result
   has meaning, as strcmp promises no particular size. */
int sedio_compare_text(const char *a, const char *b) {
  COMPARE_PRESENCE(a, b);
  return strcmp(a, b);
}

/* Compares instead of subtracting, since the difference of two arbitrary ints can overflow, as
   with INT_MIN and 1. */
static int compare_int(int a, int b) { return a < b ? -1 : a > b ? 1 : 0; }

/* Equal values, else -1 when the left one is smaller and 1 otherwise. */
static int compare_double(double a, double b) { return a == b ? 0 : a < b ? -1 : 1; }

/* Walks the rows in table order and returns at the first difference, so an early row outweighs all
   later ones. Both elements must be present and of the type the table describes. */
static int compare_fields(const void *a, const void *b, sedio_fields fields) {
  for (size_t i = 0; i < fields.num; ++i) {
    const void *fa = sedio_field_of(a, &fields.rows[i]), *fb = sedio_field_of(b, &fields.rows[i]);
    switch (fields.rows[i].kind) {
      case SEDIO_TEXT:
        DECIDE(sedio_compare_text(*(char *const *)fa, *(char *const *)fb));
        break;
      /* Both kinds are stored as int, so one case reads either. */
      case SEDIO_INTEGER:
      case SEDIO_BOOLEAN:
        DECIDE(compare_int(*(const int *)fa, *(const int *)fb));
        break;
      case SEDIO_DOUBLE:
        DECIDE(compare_double(*(const double *)fa, *(const double *)fb));
        break;
    }
  }
  return 0;
}

/* Compares two lists: the counts (difference), then the elements pair by pair. */
#define COMPARE_LIST(num_a, arr_a, num_b, arr_b, compare)                           \
  do {                                                                              \
    DECIDE((num_a) - (num_b));                                                      \
    for (int i_ = 0; i_ < (num_a); ++i_) DECIDE(compare((arr_a)[i_], (arr_b)[i_])); \
  } while (0)

/* Serves the document's own list and the namespaces of attributes; the prefix counts only when the
   URIs are equal. */
static int compare_namespace(const sedml_xml_namespace *a, const sedml_xml_namespace *b) {
  COMPARE_PRESENCE(a, b);
  DECIDE(sedio_compare_text(a->uri, b->uri));
  return sedio_compare_text(a->prefix, b->prefix);
}

static int compare_attribute(const sedml_xml_attribute *a, const sedml_xml_attribute *b) {
  COMPARE_PRESENCE(a, b);
  /* Namespaces are compared by content, so attributes of two documents can be equal although each
     points to a record of its own document. */
  DECIDE(compare_namespace(a->ns, b->ns));
  DECIDE(sedio_compare_text(a->local_name, b->local_name));
  return sedio_compare_text(a->value, b->value);
}

/* Reads both heads without a presence test; compare_element has made that test before calling. */
static int compare_head(const sedml_sedbase *a, const sedml_sedbase *b) {
  DECIDE(sedio_compare_text(a->metaid, b->metaid));
  DECIDE(sedml_xhtml_compare(a->notes, b->notes));
  DECIDE(sedio_compare_text(a->annotations, b->annotations));
  /* Attributes are matched by position, so the same attributes in another order make the elements
     differ. */
  COMPARE_LIST(a->num_xml_attributes, a->xml_attributes, b->num_xml_attributes,
               b->xml_attributes, compare_attribute);
  return 0;
}

/* The presence rule, the common heads and the fields of two elements. */
static int compare_element(const void *a, const void *b, sedio_fields fields) {
  COMPARE_PRESENCE(a, b);
  DECIDE(compare_head(a, b));
  return compare_fields(a, b, fields);
}

/* Returns from the calling comparison when the elements, or their heads and fields, decide;
 * both are then present. */
#define COMPARE_ELEMENTS(a, b, fields)                  \
  do {                                                  \
    if ((a) == (b)) return 0;                           \
    DECIDE(compare_element((a), (b), (fields)));        \
  } while (0)

static int compare_variable(const sedml_variable *a, const sedml_variable *b) {
  return compare_element(a, b, sedio_variable_fields);
}

static int compare_parameter(const sedml_parameter *a, const sedml_parameter *b) {
  return compare_element(a, b, sedio_parameter_fields);
}

static int compare_change(const sedml_change *a, const sedml_change *b) {
  /* The macro tests for the same pointer itself because compare_element also gives 0 when both are
     absent; without that test the next line would read through a null pointer. */
  COMPARE_ELEMENTS(a, b, sedio_change_fields);
  /* Once past this line both changes have the same type, which is what makes casting b by the type
     of a valid below. The tags lie between 0 and 4, so a computeChange against a removeXML gives 0
     - 4 = -4. */
  DECIDE((int)a->change_type - (int)b->change_type);
  if (a->change_type == SEDML_COMPUTE_CHANGE) {
    const sedml_computechange *ca = (const sedml_computechange *)a;
    const sedml_computechange *cb = (const sedml_computechange *)b;
    COMPARE_LIST(ca->num_variables, ca->variables, cb->num_variables, cb->variables,
                 compare_variable);
    COMPARE_LIST(ca->num_parameters, ca->parameters, cb->num_parameters, cb->parameters,
                 compare_parameter);
    return sedml_mathml_element_compare(ca->math, cb->math);
  }
  /* Head and target are already equal here, so newValue is all that is left to decide. */
  if (a->change_type == SEDML_CHANGE_ATTRIBUTE)
    return compare_fields(a, b, sedio_changeattribute_fields);
  return 0;
}

static int compare_model(const sedml_model *a, const sedml_model *b) {
  COMPARE_ELEMENTS(a, b, sedio_model_fields);
  /* Counts come before contents: a model with 2 changes orders before one with 3, whatever the
     changes are. */
  COMPARE_LIST(a->num_changes, a->changes, b->num_changes, b->changes, compare_change);
  return 0;
}

/* The simulation type and the time-course values take no part. */
static int compare_simulation(const sedml_simulation *a, const sedml_simulation *b) {
  COMPARE_ELEMENTS(a, b, sedio_simulation_fields);
  /* A simulation without an algorithm orders before one that has it, by the presence rule in
     compare_element. */
  return compare_element(a->algorithm, b->algorithm, sedio_algorithm_fields);
}

static int compare_task(const sedml_task *a, const sedml_task *b) {
  return compare_element(a, b, sedio_task_fields);
}

static int compare_datagenerator(const sedml_datagenerator *a, const sedml_datagenerator *b) {
  COMPARE_ELEMENTS(a, b, sedio_datagenerator_fields);
  COMPARE_LIST(a->num_variables, a->variables, b->num_variables, b->variables,
               compare_variable);
  COMPARE_LIST(a->num_parameters, a->parameters, b->num_parameters, b->parameters,
               compare_parameter);
  /* The formula is compared last, once variables and parameters have proved equal. */
  return sedml_mathml_element_compare(a->math, b->math);
}

static int compare_curve(const sedml_curve *a, const sedml_curve *b) {
  return compare_element(a, b, sedio_curve_fields);
}

static int compare_surface(const sedml_surface *a, const sedml_surface *b) {
  return compare_element(a, b, sedio_surface_fields);
}

static int compare_dataset(const sedml_dataset *a, const sedml_dataset *b) {
  return compare_element(a, b, sedio_dataset_fields);
}

static int compare_output(const sedml_output *a, const sedml_output *b) {
  COMPARE_ELEMENTS(a, b, sedio_output_fields);
  /* Equal tags are needed before the switch, which casts both outputs by the type of a. */
  DECIDE((int)a->output_type - (int)b->output_type);
  switch (a->output_type) {
    case SEDML_PLOT2D: {
      const sedml_plot2d *pa = (const sedml_plot2d *)a, *pb = (const sedml_plot2d *)b;
      COMPARE_LIST(pa->num_curves, pa->curves, pb->num_curves, pb->curves, compare_curve);
      break;
    }
    case SEDML_PLOT3D: {
      const sedml_plot3d *pa = (const sedml_plot3d *)a, *pb = (const sedml_plot3d *)b;
      COMPARE_LIST(pa->num_surfaces, pa->surfaces, pb->num_surfaces, pb->surfaces,
                   compare_surface);
      break;
    }
    case SEDML_REPORT: {
      const sedml_report *ra = (const sedml_report *)a, *rb = (const sedml_report *)b;
      COMPARE_LIST(ra->num_datasets, ra->datasets, rb->num_datasets, rb->datasets,
                   compare_dataset);
      break;
    }
  }
  return 0;
}

static int compare_sedml(const sedml_sedml *a, const sedml_sedml *b) {
  /* Level stands before version, so level 1 version 2 orders before level 2 version 1. The table
     is local because the root's release does not use one. */
  static const sedio_field root_fields[] = {SEDIO_FIELD(INTEGER, sedml_sedml, level),
                                            SEDIO_FIELD(INTEGER, sedml_sedml, version)};
  static const sedio_fields root = SEDIO_FIELDS(root_fields);
  COMPARE_ELEMENTS(a, b, root);
  /* Compared as text, so equal namespaces at different addresses still match. */
  DECIDE(sedio_compare_text(a->xmlns, b->xmlns));
  /* The lists are taken from models to outputs, and a difference in an earlier list hides any in
     the later ones. */
  COMPARE_LIST(a->num_models, a->models, b->num_models, b->models, compare_model);
  COMPARE_LIST(a->num_simulations, a->simulations, b->num_simulations, b->simulations,
               compare_simulation);
  COMPARE_LIST(a->num_tasks, a->tasks, b->num_tasks, b->tasks, compare_task);
  COMPARE_LIST(a->num_datagenerators, a->datagenerators, b->num_datagenerators,
               b->datagenerators, compare_datagenerator);
  COMPARE_LIST(a->num_outputs, a->outputs, b->num_outputs, b->outputs, compare_output);
  return 0;
}

int sedml_document_compare(const sedml_document *a, const sedml_document *b) {
  COMPARE_PRESENCE(a, b);
  /* The namespace records come first, in list order, so documents with equal trees still differ
     when their records or prefixes do. */
  COMPARE_LIST(a->num_xml_namespaces, a->xml_namespaces, b->num_xml_namespaces,
               b->xml_namespaces, compare_namespace);
  /* Either tree may be absent: two absent ones are equal, and a document without a tree orders
     before one that has it. */
  return compare_sedml(a->sedml, b->sedml);
}
