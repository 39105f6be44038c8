/* The SED-ML writer: serialises a document tree through libxml2's text writer in a fixed
 * element order, numbers in fixed formats, every list container of the root always. The
 * file is written through the handle's own descriptor so that a failing write or close is
 * reported, never lost. */
#include <errno.h>
#include <fcntl.h>
#include <libxml/xmlwriter.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "internal.h"

/* Turns a SED-ML document tree into XML in a file. sedml_write_file chains the stages (create the
   handle, write the tree, close), and callers may also drive them one by one. Models, simulations,
   outputs and their parts open their tag through start_element, add children in a fixed order and
   end the tag; TRY hands the first negative result up to sedml_writer_write. One output record,
   whose scratch buffer holds a single text at a time, travels through these calls. libxml2 passes
   the finished bytes back to write_file and close_file, which work on the descriptor in the
   handle. */
enum { kScratchSize = 1024 };

/* Also the context that libxml2 hands to write_file and close_file, so it must stay allocated
   until xmlFreeTextWriter has run. An fd of -1 means the file is already closed. */
struct sedml_writer {
  xmlTextWriterPtr xml;
  int fd;
  /* Carries the outcome of close_file past xmlFreeTextWriter, which returns nothing; close_writer
     reads it afterwards. */
  int close_failed;
};

/* Everything one write needs: the XML writer and the scratch buffer for number texts. */
typedef struct output {
  /* Borrowed from the handle; a write never releases it. */
  xmlTextWriterPtr xml;
  /* kScratchSize bytes, allocated and freed by sedml_writer_write. Each text overwrites the last,
     so one must be handed to libxml2 before the next is formatted. */
  char *scratch;
} output;

/* Returns from the calling step with the result of an XML writer call when it failed. */
#define TRY(call)                      \
  do {                                 \
    int tried_ = (call);               \
    if (tried_ < 0) return tried_;     \
  } while (0)

/* Changes the pointer type and converts nothing: libxml2 expects UTF-8, so the texts in the tree
   must already be UTF-8. */
#define X(text) ((const xmlChar *)(text))

/* ---- attributes ---------------------------------------------------------------------- */

/* A text attribute: written only when present and not empty. */
static int text_attribute(output *out, const char *name, const char *value) {
  /* 0 counts as success for TRY, so a left-out attribute does not stop the element. */
  if (value == NULL || value[0] == '\0') return 0;
  return xmlTextWriterWriteAttribute(out->xml, X(name), X(value));
}

static int int_attribute(output *out, const char *name, int value) {
  snprintf(out->scratch, kScratchSize, "%d", value);
  return xmlTextWriterWriteAttribute(out->xml, X(name), X(out->scratch));
}

/* "%f": six digits after the point, in the C locale the write runs in. */
static int double_attribute(output *out, const char *name, double value) {
  /* The largest finite double has 309 digits before the point; with a sign, the point and six
     decimals that is 317 characters, so the buffer holds any value. 0.5 comes out as 0.500000. */
  snprintf(out->scratch, kScratchSize, "%f", value);
  return xmlTextWriterWriteAttribute(out->xml, X(name), X(out->scratch));
}

/* Any nonzero value counts as true, not just 1. */
static int boolean_attribute(output *out, const char *name, int value) {
  return xmlTextWriterWriteAttribute(out->xml, X(name), X(value ? "true" : "false"));
}

/* A foreign attribute with a namespace declares its prefix on the element. A record
 * without a prefix would move the element out of the SED-ML namespace, and an empty
 * prefix makes no well-formed declaration: such a record cannot be written. */
static int foreign_attribute(output *out, const sedml_xml_attribute *attribute) {
  const sedml_xml_namespace *ns = attribute->ns;
  if (ns == NULL)
    return xmlTextWriterWriteAttribute(out->xml, X(attribute->local_name), X(attribute->value));
  /* The -1 travels up through TRY and ends the whole write; the attribute is not silently dropped. */
  if (ns->uri == NULL || ns->prefix == NULL || ns->prefix[0] == '\0') return -1;
  return xmlTextWriterWriteAttributeNS(out->xml, X(ns->prefix), X(attribute->local_name),
                                       X(ns->uri), X(attribute->value));
}

/* ---- notes and math ------------------------------------------------------------------ */

static int write_xhtml_element(output *out, const sedml_xhtml_element *element, int top) {
  /* top is 1 for the elements directly inside notes. Those declare the XHTML namespace as the
     default and nested elements inherit it; without the declaration they would fall into the
     namespace of the sedML root. */
  SEDIO_CHECK(element != NULL, "absent XHTML element");
  if (top)
    TRY(xmlTextWriterStartElementNS(out->xml, NULL, X(element->name), X(SEDIO_XHTML_NS)));
  else
    TRY(xmlTextWriterStartElement(out->xml, X(element->name)));
  /* The type says which larger struct the element really is, so each cast below is valid only
     behind its test. */
  if (element->type == SEDML_XHTML_TEXT) {
    TRY(xmlTextWriterWriteString(out->xml, X(((const sedml_xhtml_text *)element)->text)));
  } else if (element->type == SEDML_XHTML_NODE) {
    const sedml_xhtml_node *node = (const sedml_xhtml_node *)element;
    for (int i = 0; i < node->num_children; ++i)
      TRY(write_xhtml_element(out, node->children[i], 0));
  }
  return xmlTextWriterEndElement(out->xml);
}

/* Absent notes leave no trace, while notes that hold no elements still produce an empty notes
   element. */
static int write_notes(output *out, const sedml_xhtml *notes) {
  if (notes == NULL) return 0;
  TRY(xmlTextWriterStartElement(out->xml, X("notes")));
  for (int i = 0; i < notes->num_elements; ++i)
    TRY(write_xhtml_element(out, notes->elements[i], 1));
  return xmlTextWriterEndElement(out->xml);
}

/* Unlike isalpha, the answer does not depend on the locale, and a negative char is a valid
   argument. The terminator and the bytes of multi-byte UTF-8 characters are not letters, so the
   scan in csymbol_attributes stops at them. */
static int is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

/* A csymbol's definitionURL: the SED-ML namespace, "#" and the text up to its first
 * character that is not an ASCII letter. */
static int csymbol_attributes(output *out, const char *text) {
  /* "time" gives 4 letters and a URL ending in "#time"; "time_2" also stops at 4 and gives the
     same URL; "2x" gives 0 and the URL ends in "#". */
  size_t letters = 0;
  while (is_ascii_letter(text[letters])) ++letters;
  size_t base = strlen(SEDIO_SEDML_NS);
  /* Room for the namespace, the "#", the letters and a terminator. Nothing below writes the
     terminator: it is the last zero byte left by calloc. */
  char *url = calloc(base + 1 + letters + 1, 1);
  if (url == NULL) return -1;
  memcpy(url, SEDIO_SEDML_NS, base);
  url[base] = '#';
  memcpy(url + base + 1, text, letters);
  /* Kept in a variable so that url is freed before TRY may return; TRY around the call itself
     would leak the buffer on failure. */
  int result = xmlTextWriterWriteAttribute(out->xml, X("definitionURL"), X(url));
  free(url);
  TRY(result);
  return xmlTextWriterWriteAttribute(out->xml, X("encoding"), X("text"));
}

static int write_mathml_element(output *out, const sedml_mathml_element *element) {
  SEDIO_CHECK(element != NULL, "absent MathML element");
  const char *name = sedml_mathml_element_name(element);
  /* An element without a known name is refused before its start tag is opened. */
  if (name == NULL) return -1;
  TRY(xmlTextWriterStartElement(out->xml, X(name)));
  /* Relies on the order of the enumeration: types up to SEDML_MATHML_SEP are read as tokens
     holding a text, later ones as nodes holding children. A new type placed on the wrong side
     would be read through the wrong struct. */
  if (element->type <= SEDML_MATHML_SEP) {
    const char *text = ((const sedml_mathml_token *)element)->text;
    if (text == NULL) return -1;
    /* Must precede the text: libxml2 accepts attributes only while the start tag is open, and
       writing content closes it. */
    if (element->type == SEDML_MATHML_CSYMBOL) TRY(csymbol_attributes(out, text));
    TRY(xmlTextWriterWriteString(out->xml, X(text)));
  } else {
    const sedml_mathml_node *node = (const sedml_mathml_node *)element;
    for (int i = 0; i < node->num_children; ++i)
      TRY(write_mathml_element(out, node->children[i]));
  }
  return xmlTextWriterEndElement(out->xml);
}

/* Wraps a single expression. The math element declares the MathML namespace as the default, which
   places the unprefixed names from write_mathml_element in it. */
static int write_math(output *out, const sedml_mathml_element *math) {
  SEDIO_CHECK(math != NULL, "absent math");
  TRY(xmlTextWriterStartElementNS(out->xml, NULL, X("math"), X(SEDIO_MATHML_NS)));
  TRY(write_mathml_element(out, math));
  return xmlTextWriterEndElement(out->xml);
}

/* ---- elements ------------------------------------------------------------------------ */

/* Writes the attributes of the fields: texts only when present and not empty, numbers and
 * booleans always. */
static int write_fields(output *out, const void *element, sedio_fields fields) {
  /* Attributes appear in the order of the rows, so reordering a field table changes the output. */
  for (size_t i = 0; i < fields.num; ++i) {
    const sedio_field *row = &fields.rows[i];
    /* Points at the member inside the element, not at its value. Each case must therefore cast to
       a pointer to the member's own type, which for a text is a pointer to a char pointer. */
    const void *field = sedio_field_of(element, row);
    switch (row->kind) {
      case SEDIO_TEXT:
        TRY(text_attribute(out, row->name, *(char *const *)field));
        break;
      case SEDIO_INTEGER:
        TRY(int_attribute(out, row->name, *(const int *)field));
        break;
      case SEDIO_DOUBLE:
        TRY(double_attribute(out, row->name, *(const double *)field));
        break;
      case SEDIO_BOOLEAN:
        TRY(boolean_attribute(out, row->name, *(const int *)field));
        break;
    }
  }
  return 0;
}

/* Starts an element and writes its metaid, foreign attributes, the attributes of its
 * fields and, from extra, more of them; then its notes. */
static int start_element(output *out, const char *name, const void *element,
                         sedio_fields fields, sedio_fields extra) {
  /* On success the element is left open: the caller adds its children and must end it. The
     attributes all come before write_notes, because a notes child closes the start tag. */
  SEDIO_CHECK(element != NULL, "absent list entry");
  /* Valid only for structs that begin with the members of sedml_sedbase, which anything passed as
     element must do. */
  const sedml_sedbase *head = element;
  TRY(xmlTextWriterStartElement(out->xml, X(name)));
  TRY(text_attribute(out, "metaid", head->metaid));
  for (int i = 0; i < head->num_xml_attributes; ++i)
    TRY(foreign_attribute(out, head->xml_attributes[i]));
  TRY(write_fields(out, element, fields));
  /* extra serves members found only in a subtype, such as those of a time course, so the caller
     must have checked the type first. */
  TRY(write_fields(out, element, extra));
  return write_notes(out, head->notes);
}

/* With num 0 the loop in write_fields never runs, so the null rows are not touched. */
static const sedio_fields kNoFields = {NULL, 0};

/* An element without children. */
static int write_leaf(output *out, const char *name, const void *element, sedio_fields fields) {
  /* Notes, when present, still appear inside the element. */
  TRY(start_element(out, name, element, fields, kNoFields));
  return xmlTextWriterEndElement(out->xml);
}

/* Writes a list inside its container, only when it is not empty. */
#define WRITE_LIST(out, container, num, arr, write)                    \
  do {                                                                 \
    if ((num) > 0) {                                                   \
      TRY(xmlTextWriterStartElement((out)->xml, X(container)));        \
      for (int i_ = 0; i_ < (num); ++i_) TRY(write((out), (arr)[i_])); \
      TRY(xmlTextWriterEndElement((out)->xml));                        \
    }                                                                  \
  } while (0)

/* Serves the variables of both compute changes and data generators, so a change here shows in
   both. */
static int write_variable(output *out, const sedml_variable *variable) {
  return write_leaf(out, "variable", variable, sedio_variable_fields);
}

static int write_parameter(output *out, const sedml_parameter *parameter) {
  return write_leaf(out, "parameter", parameter, sedio_parameter_fields);
}

static int write_change(output *out, const sedml_change *change) {
  /* Needed ahead of the check in start_element, because change_type is read before that call. */
  SEDIO_CHECK(change != NULL, "absent list entry");
  /* The cast turns a negative type into a huge number (-1 becomes 4294967295), so one comparison
     rejects both ends before the type indexes change_elements. */
  SEDIO_CHECK((unsigned)change->change_type <= SEDML_REMOVE_XML,
              "change type outside its enumeration");
  TRY(start_element(out, change_elements[change->change_type], change, sedio_change_fields,
                    change->change_type == SEDML_CHANGE_ATTRIBUTE ? sedio_changeattribute_fields
                                                                  : kNoFields));
  /* Only this type gets children here, and the test makes the downcast valid. Empty lists leave no
     container, but math has to be present. */
  if (change->change_type == SEDML_COMPUTE_CHANGE) {
    const sedml_computechange *compute = (const sedml_computechange *)change;
    WRITE_LIST(out, "listOfVariables", compute->num_variables, compute->variables,
               write_variable);
    WRITE_LIST(out, "listOfParameters", compute->num_parameters, compute->parameters,
               write_parameter);
    TRY(write_math(out, compute->math));
  }
  return xmlTextWriterEndElement(out->xml);
}

static int write_model(output *out, const sedml_model *model) {
  TRY(start_element(out, "model", model, sedio_model_fields, kNoFields));
  WRITE_LIST(out, "listOfChanges", model->num_changes, model->changes, write_change);
  return xmlTextWriterEndElement(out->xml);
}

/* These rows locate members of sedml_uniformtimecourse, so they may be applied only after
   write_simulation has confirmed that type. */
static const sedio_field time_course_fields[] = {
    SEDIO_FIELD(DOUBLE, sedml_uniformtimecourse, initialTime),
    SEDIO_FIELD(DOUBLE, sedml_uniformtimecourse, outputStartTime),
    SEDIO_FIELD(DOUBLE, sedml_uniformtimecourse, outputEndTime),
    SEDIO_FIELD(INTEGER, sedml_uniformtimecourse, numberOfPoints)};

/* A simulation without an algorithm, which the reader lets through, cannot be written. */
static int write_simulation(output *out, const sedml_simulation *simulation) {
  static const sedio_fields time_course = SEDIO_FIELDS(time_course_fields);
  SEDIO_CHECK(simulation != NULL, "absent list entry");
  SEDIO_CHECK(simulation->simulation_type == SEDML_UNIFORM_TIME_COURSE,
              "simulation type outside its enumeration");
  /* Tested before start_element, so no start tag is opened for a simulation that cannot be
     completed. */
  if (simulation->algorithm == NULL) return -1;
  TRY(start_element(out, simulation_elements[simulation->simulation_type], simulation,
                    sedio_simulation_fields, time_course));
  TRY(write_leaf(out, "algorithm", simulation->algorithm, sedio_algorithm_fields));
  return xmlTextWriterEndElement(out->xml);
}

static int write_task(output *out, const sedml_task *task) {
  return write_leaf(out, "task", task, sedio_task_fields);
}

static int write_datagenerator(output *out, const sedml_datagenerator *datagenerator) {
  /* The children follow the same order as in a compute change: variables, parameters, then the
     required math. */
  TRY(start_element(out, "dataGenerator", datagenerator, sedio_datagenerator_fields,
                    kNoFields));
  WRITE_LIST(out, "listOfVariables", datagenerator->num_variables, datagenerator->variables,
             write_variable);
  WRITE_LIST(out, "listOfParameters", datagenerator->num_parameters,
             datagenerator->parameters, write_parameter);
  TRY(write_math(out, datagenerator->math));
  return xmlTextWriterEndElement(out->xml);
}

static int write_curve(output *out, const sedml_curve *curve) {
  return write_leaf(out, "curve", curve, sedio_curve_fields);
}

static int write_surface(output *out, const sedml_surface *surface) {
  return write_leaf(out, "surface", surface, sedio_surface_fields);
}

static int write_dataset(output *out, const sedml_dataset *dataset) {
  return write_leaf(out, "dataSet", dataset, sedio_dataset_fields);
}

static int write_output(output *out, const sedml_output *element) {
  SEDIO_CHECK(element != NULL, "absent list entry");
  SEDIO_CHECK((unsigned)element->output_type <= SEDML_REPORT,
              "output type outside its enumeration");
  TRY(start_element(out, output_elements[element->output_type], element, sedio_output_fields,
                    kNoFields));
  /* The type tells which larger struct the element is; each case casts to it and writes its one
     list, leaving the container out when the list is empty. */
  switch (element->output_type) {
    case SEDML_PLOT2D: {
      const sedml_plot2d *plot = (const sedml_plot2d *)element;
      WRITE_LIST(out, "listOfCurves", plot->num_curves, plot->curves, write_curve);
      break;
    }
    case SEDML_PLOT3D: {
      const sedml_plot3d *plot = (const sedml_plot3d *)element;
      WRITE_LIST(out, "listOfSurfaces", plot->num_surfaces, plot->surfaces, write_surface);
      break;
    }
    case SEDML_REPORT: {
      const sedml_report *report = (const sedml_report *)element;
      WRITE_LIST(out, "listOfDataSets", report->num_datasets, report->datasets, write_dataset);
      break;
    }
  }
  return xmlTextWriterEndElement(out->xml);
}

/* A list container of the root, written also when empty. */
#define WRITE_CONTAINER(out, container, num, arr, write)                      \
  do {                                                                        \
    TRY(xmlTextWriterStartElement((out)->xml, X(container)));                 \
    for (int i_ = 0; i_ < (num); ++i_) TRY(write((out), (arr)[i_]));          \
    TRY(xmlTextWriterEndElement((out)->xml));                                 \
  } while (0)

/* The root. Its own metaid and foreign attributes are not written; its notes are. */
static int write_sedml(output *out, const sedml_sedml *sedml) {
  /* The namespace goes through the scratch buffer, which it must fit. */
  if (sedml->xmlns == NULL || strlen(sedml->xmlns) >= kScratchSize) return -1;
  /* The longest namespace accepted has 1023 bytes and fills the buffer together with its
     terminator. The root must be started before int_attribute, which reuses the buffer for level. */
  memcpy(out->scratch, sedml->xmlns, strlen(sedml->xmlns) + 1);
  TRY(xmlTextWriterStartElementNS(out->xml, NULL, X("sedML"), X(out->scratch)));
  TRY(int_attribute(out, "level", sedml->level));
  TRY(int_attribute(out, "version", sedml->version));
  TRY(write_notes(out, sedml->notes));
  WRITE_CONTAINER(out, "listOfModels", sedml->num_models, sedml->models, write_model);
  WRITE_CONTAINER(out, "listOfSimulations", sedml->num_simulations, sedml->simulations,
                  write_simulation);
  WRITE_CONTAINER(out, "listOfTasks", sedml->num_tasks, sedml->tasks, write_task);
  WRITE_CONTAINER(out, "listOfDataGenerators", sedml->num_datagenerators,
                  sedml->datagenerators, write_datagenerator);
  WRITE_CONTAINER(out, "listOfOutputs", sedml->num_outputs, sedml->outputs, write_output);
  TRY(xmlTextWriterEndElement(out->xml));
  return xmlTextWriterEndDocument(out->xml);
}

static int write_document(output *out, const sedml_document *document) {
  /* The null version makes libxml2 declare XML 1.0, and the null last argument leaves out the
     standalone declaration. */
  int declared = xmlTextWriterStartDocument(out->xml, NULL, "utf-8", NULL);
  if (declared < 0) return declared;
  if (document->sedml != NULL) TRY(write_sedml(out, document->sedml));
  /* Pushes the buffered text through write_file now, so that a full disk shows in this result and
     not first at the close. */
  int flushed = xmlTextWriterFlush(out->xml);
  if (flushed < 0 || document->sedml != NULL) return flushed;
  return declared; /* the declaration alone */
}

/* A negative result means failure; anything else means success, so callers must not test for 0
   alone. The file stays open until the handle is closed. */
int sedml_writer_write(sedml_writer *writer, const sedml_document *document) {
  if (writer == NULL || document == NULL) return -1;
  output out = {writer->xml, calloc(kScratchSize, 1)};
  if (out.scratch == NULL) return -1;
  /* Begin and end must pair up, so the checks that return early stand before the guard and none
     may be added between the two calls. */
  sedio_guard guard;
  sedio_guard_begin(&guard);
  int result = write_document(&out, document);
  sedio_guard_end(&guard);
  free(out.scratch);
  return result;
}

/* ---- the handle and its file --------------------------------------------------------- */

static int write_file(void *context, const char *buffer, int len) {
  sedml_writer *writer = context;
  int done = 0;
  /* write may take fewer bytes than asked: if 1500 of 4000 are taken, the next round offers the
     remaining 2500 from offset 1500. */
  while (done < len) {
    ssize_t n = write(writer->fd, buffer + done, (size_t)(len - done));
    /* A signal arrived before any byte was written, so the same range is tried again. */
    if (n < 0 && errno == EINTR) continue;
    /* 0 counts as a failure too, since retrying without progress could loop forever. */
    if (n <= 0) return -1;
    done += (int)n;
  }
  return len;
}

static int close_file(void *context) {
  sedml_writer *writer = context;
  if (writer->fd >= 0 && close(writer->fd) != 0) writer->close_failed = 1;
  /* Cleared even when close failed: the number may soon belong to another file, and a second close
     would hit that one. */
  writer->fd = -1;
  return writer->close_failed ? -1 : 0;
}

sedml_writer *sedml_create_writer(const char *path) {
  if (path == NULL) return NULL;
  sedml_writer *writer = calloc(1, sizeof *writer);
  if (writer == NULL) return NULL;
  /* An existing file is emptied here, before anything is written. The umask narrows the mode of a
     newly created one. */
  writer->fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (writer->fd < 0) {
    free(writer);
    return NULL;
  }
  sedio_guard guard;
  sedio_guard_begin(&guard);
  xmlOutputBufferPtr buffer = xmlOutputBufferCreateIO(write_file, close_file, writer, NULL);
  /* Without a buffer, xml keeps the null from calloc, so one test after the guard covers both
     failures. */
  if (buffer != NULL) {
    writer->xml = xmlNewTextWriter(buffer);
    if (writer->xml == NULL) xmlOutputBufferClose(buffer);
  }
  sedio_guard_end(&guard);
  if (writer->xml == NULL) {
    /* Closes only when no buffer took charge of the descriptor; otherwise xmlOutputBufferClose has
       run close_file, which set fd to -1. */
    if (writer->fd >= 0) close(writer->fd);
    free(writer);
    return NULL;
  }
  return writer;
}

/* Releases the XML writer, which flushes what it still holds and closes the file: 0, or -1
 * when that last flush or the close failed. */
static int close_writer(sedml_writer *writer) {
  if (writer->xml == NULL) return 0;
  sedio_guard guard;
  sedio_guard_begin(&guard);
  /* Flushed separately because the release below returns no status. A failure is only noted, so
     that the writer and the descriptor are still released. */
  int failed = xmlTextWriterFlush(writer->xml) < 0;
  xmlFreeTextWriter(writer->xml);
  sedio_guard_end(&guard);
  /* Makes a second call harmless: it returns 0 at the top. */
  writer->xml = NULL;
  return failed || writer->close_failed ? -1 : 0;
}

void sedml_destroy_writer(sedml_writer *writer) {
  if (writer == NULL) return;
  /* The outcome is dropped, as this function returns nothing; sedml_write_file is the path that
     passes it on. */
  close_writer(writer);
  free(writer);
}

int sedml_write_file(const char *path, const sedml_document *document) {
  sedml_writer *writer = sedml_create_writer(path);
  if (writer == NULL) return -1;
  int result = sedml_writer_write(writer, document);
  /* Closing comes after a failed write as well, but its error replaces only a successful result,
     so the first failure is the one returned. */
  if (close_writer(writer) < 0 && result >= 0) result = -1;
  free(writer);
  return result;
}
