/* The SED-ML library's public interface: one SED-ML Level 1 Version 1 document held in
 * memory as a tree of plain structures, with the functions that create, extend, release
 * and compare it, and the reader and writer of SED-ML files. Plain C.
 *
 * Callers read and fill the fields directly. Every text field is a NUL-terminated heap
 * copy owned by the structure that holds it, unless its comment says otherwise; an
 * attribute that was not given is an absent (null) text, a number that was not given 0.
 * A list is a count (num_<list>) followed by an array of exactly that many pointers to its
 * elements, which the list owns; an empty list has count 0 and no array. Objects without a
 * create function are allocated by the caller, zero-filled, with calloc, and everything is
 * released with free. Structures with a type tag are allocated at the size of their
 * subtype. The reader and the MathML and XHTML lookups sort shared tables in place: use the
 * library from one thread at a time. */
#ifndef SEDIO_DOCUMENT_H_
#define SEDIO_DOCUMENT_H_

#include "mathml.h"
#include "xhtml.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum sedml_change_type {
  SEDML_COMPUTE_CHANGE,
  SEDML_CHANGE_ATTRIBUTE,
  SEDML_CHANGE_XML,
  SEDML_ADD_XML,
  SEDML_REMOVE_XML
} sedml_change_type;

typedef enum sedml_simulation_type {
  SEDML_UNIFORM_TIME_COURSE
} sedml_simulation_type;

typedef enum sedml_output_type {
  SEDML_PLOT2D,
  SEDML_PLOT3D,
  SEDML_REPORT
} sedml_output_type;

/* A namespace that a foreign attribute uses. */
typedef struct sedml_xml_namespace {
  char *uri;
  char *prefix; /* may be absent */
} sedml_xml_namespace;

/* An attribute that its element's own attribute set does not know. */
typedef struct sedml_xml_attribute {
  sedml_xml_namespace *ns; /* not owned: a record of the document; absent for an attribute
                              without a namespace or in the SED-ML namespace */
  char *local_name;
  char *value;
} sedml_xml_attribute;

/* The common head every element structure begins with, in this order. */
#define SEDML_SEDBASE_FIELDS                                                    \
  char *metaid;                                                                 \
  sedml_xhtml *notes;         /* owned */                                       \
  const char *annotations;    /* not owned: never set, written or released */   \
  int num_xml_attributes;                                                       \
  sedml_xml_attribute **xml_attributes /* owned, in document order */

typedef struct sedml_sedbase {
  SEDML_SEDBASE_FIELDS;
} sedml_sedbase;

typedef struct sedml_algorithm {
  SEDML_SEDBASE_FIELDS;
  char *kisaoID;
} sedml_algorithm;

typedef struct sedml_variable {
  SEDML_SEDBASE_FIELDS;
  char *id;
  char *name;
  char *target;
  char *symbol;
  char *taskReference;
  char *modelReference;
} sedml_variable;

typedef struct sedml_parameter {
  SEDML_SEDBASE_FIELDS;
  char *id;
  char *name;
  double value;
} sedml_parameter;

/* The base of every change; a removeXML is this structure alone. */
#define SEDML_CHANGE_FIELDS \
  SEDML_SEDBASE_FIELDS;     \
  char *target;             \
  sedml_change_type change_type

typedef struct sedml_change {
  SEDML_CHANGE_FIELDS;
} sedml_change;

typedef struct sedml_computechange {
  SEDML_CHANGE_FIELDS;
  int num_variables;
  sedml_variable **variables;
  int num_parameters;
  sedml_parameter **parameters;
  sedml_mathml_element *math; /* owned */
} sedml_computechange;

typedef struct sedml_changeattribute {
  SEDML_CHANGE_FIELDS;
  char *newValue;
} sedml_changeattribute;

/* A changeXML or an addXML is a sedml_change followed by one text, newXML, which is
 * released with the change but neither read nor written. */

typedef struct sedml_model {
  SEDML_SEDBASE_FIELDS;
  char *id;
  char *name;
  char *language;
  char *source;
  int num_changes;
  sedml_change **changes;
} sedml_model;

/* The base of every simulation. */
#define SEDML_SIMULATION_FIELDS                               \
  SEDML_SEDBASE_FIELDS;                                       \
  char *id;                                                   \
  char *name;                                                 \
  sedml_algorithm *algorithm; /* owned, at most one */        \
  sedml_simulation_type simulation_type

typedef struct sedml_simulation {
  SEDML_SIMULATION_FIELDS;
} sedml_simulation;

typedef struct sedml_uniformtimecourse {
  SEDML_SIMULATION_FIELDS;
  double initialTime;
  double outputStartTime;
  double outputEndTime;
  int numberOfPoints;
} sedml_uniformtimecourse;

typedef struct sedml_task {
  SEDML_SEDBASE_FIELDS;
  char *id;
  char *name;
  char *modelReference;
  char *simulationReference;
} sedml_task;

typedef struct sedml_datagenerator {
  SEDML_SEDBASE_FIELDS;
  char *id;
  char *name;
  int num_variables;
  sedml_variable **variables;
  int num_parameters;
  sedml_parameter **parameters;
  sedml_mathml_element *math; /* owned */
} sedml_datagenerator;

typedef struct sedml_curve {
  SEDML_SEDBASE_FIELDS;
  char *id;
  char *name;
  int logX; /* 0 or 1 */
  char *xDataReference;
  int logY; /* 0 or 1 */
  char *yDataReference;
} sedml_curve;

typedef struct sedml_surface {
  SEDML_SEDBASE_FIELDS;
  char *id;
  char *name;
  int logX;
  char *xDataReference;
  int logY;
  char *yDataReference;
  int logZ;
  char *zDataReference;
} sedml_surface;

typedef struct sedml_dataset {
  SEDML_SEDBASE_FIELDS;
  char *id;
  char *name;
  char *label;
  char *dataReference;
} sedml_dataset;

/* The base of every output. */
#define SEDML_OUTPUT_FIELDS \
  SEDML_SEDBASE_FIELDS;     \
  char *id;                 \
  char *name;               \
  sedml_output_type output_type

typedef struct sedml_output {
  SEDML_OUTPUT_FIELDS;
} sedml_output;

typedef struct sedml_plot2d {
  SEDML_OUTPUT_FIELDS;
  int num_curves;
  sedml_curve **curves;
} sedml_plot2d;

typedef struct sedml_plot3d {
  SEDML_OUTPUT_FIELDS;
  int num_surfaces;
  sedml_surface **surfaces;
} sedml_plot3d;

typedef struct sedml_report {
  SEDML_OUTPUT_FIELDS;
  int num_datasets;
  sedml_dataset **datasets;
} sedml_report;

/* The root element. */
typedef struct sedml_sedml {
  SEDML_SEDBASE_FIELDS;
  int level;
  int version;
  const char *xmlns; /* not owned: the static namespace text of SED-ML L1V1 */
  int num_models;
  sedml_model **models;
  int num_simulations;
  sedml_simulation **simulations;
  int num_tasks;
  sedml_task **tasks;
  int num_datagenerators;
  sedml_datagenerator **datagenerators;
  int num_outputs;
  sedml_output **outputs;
} sedml_sedml;

typedef struct sedml_document {
  int num_xml_namespaces;
  sedml_xml_namespace **xml_namespaces; /* owned: one record per URI, in order of first use */
  sedml_sedml *sedml;                   /* owned; absent until a sedML element is read or set */
} sedml_document;

/* Element names by type tag; the writer names typed elements from them. */
extern const char *const change_elements[5];
extern const char *const simulation_elements[1];
extern const char *const output_elements[3];

/* Create. Absent when memory is short. sedml_create_sedml takes the version first and then
 * the level. */
sedml_document *sedml_create_document(void);
sedml_sedml *sedml_create_sedml(int version, int level);

/* Append. An absent document, element or text argument, or a shortage of memory, leaves
 * the object unchanged. A namespace's prefix may be absent; an attribute's ns is stored as
 * it is (a record of the same document, or absent). */
void sedml_document_add_namespace(sedml_document *document, const char *uri,
                                  const char *prefix);
void sedml_sedbase_add_xml_attribute(sedml_sedbase *element, sedml_xml_namespace *ns,
                                     const char *local_name, const char *value);

/* Destroy: each accepts an absent object and otherwise releases everything it owns and
 * then the object. A type tag outside its enumeration stops the program. */
void sedml_destroy_document(sedml_document *document);
void sedml_destroy_sedml(sedml_sedml *sedml);
void sedml_destroy_model(sedml_model *model);
void sedml_destroy_change(sedml_change *change);
void sedml_destroy_algorithm(sedml_algorithm *algorithm);
void sedml_destroy_simulation(sedml_simulation *simulation);
void sedml_destroy_task(sedml_task *task);
void sedml_destroy_datagenerator(sedml_datagenerator *datagenerator);
void sedml_destroy_variable(sedml_variable *variable);
void sedml_destroy_parameter(sedml_parameter *parameter);
void sedml_destroy_output(sedml_output *output);
void sedml_destroy_curve(sedml_curve *curve);
void sedml_destroy_surface(sedml_surface *surface);
void sedml_destroy_dataset(sedml_dataset *dataset);
void sedml_destroy_xml_attribute(sedml_xml_attribute *attribute);
void sedml_destroy_sedbase(sedml_sedbase *element);

/* A total order of documents: negative, zero or positive as a orders before, has the same
 * content as, or orders after b. */
int sedml_document_compare(const sedml_document *a, const sedml_document *b);

/* The reader. A handle reads one file once: create, optionally set a schema, read,
 * destroy. */
typedef struct sedml_reader sedml_reader;

/* A reader on the file path; absent when memory is short or the file cannot be opened. */
sedml_reader *sedml_create_reader(const char *path);

/* Validates against the XML Schema file xsd while reading (absent: no validation); before
 * the read. -1 for an absent reader, otherwise 0 when the schema was set up, negative when
 * not. */
int sedml_reader_set_xsd(sedml_reader *reader, const char *xsd);

/* Reads the whole file into document, which should be empty. 0 after a complete read (and,
 * with a schema, a valid document); -1, -2, -3 or -4 on failure, when the document holds
 * every element attached before the failure and must still be destroyed. */
int sedml_reader_read(sedml_reader *reader, sedml_document *document);

void sedml_destroy_reader(sedml_reader *reader);

/* Create, set the schema when xsd is present, read and destroy the reader: -1 when the file
 * cannot be opened, the negative result of setting the schema, or the read's result. */
int sedml_read_file(const char *path, const char *xsd, sedml_document *document);

/* The reader's dispatch table: one row per SED-ML element name with its start and end
 * handlers (either may be absent). Every read sorts it by name in place. */
typedef int (*sedml_start_handler)(sedml_reader *reader, int num_attributes,
                                   sedml_xml_attribute **attributes, sedml_document *document);
typedef int (*sedml_end_handler)(sedml_reader *reader);
typedef struct sedml_element_row {
  const char *name;
  sedml_start_handler start;
  sedml_end_handler end;
} sedml_element_row;
extern sedml_element_row sedml_elements[27];

/* The writer. */
typedef struct sedml_writer sedml_writer;

/* A writer on the file path; absent when memory is short or the file cannot be created. */
sedml_writer *sedml_create_writer(const char *path);

/* Writes the whole document: the non-negative result of the final flush, or the first
 * negative result of any step (-1 also for an absent writer or document and for a tree
 * that cannot be written). */
int sedml_writer_write(sedml_writer *writer, const sedml_document *document);

/* Closes the file and releases the handle; accepts an absent handle. */
void sedml_destroy_writer(sedml_writer *writer);

/* Create a writer, write and destroy it: -1 when the file cannot be created or closed,
 * otherwise the write's result. */
int sedml_write_file(const char *path, const sedml_document *document);

#ifdef __cplusplus
}
#endif

#endif
