/* The library's interface used from C: build a document with every kind of content, write
 * it, read it back and compare; exit status 0 when all holds. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "sedio/document.h"

/* Counts the checks that failed. CHECK adds to it and lets the program go on, so one run can
   report several failures before main turns the count into the exit status. */
static int failures = 0;

/* The do/while (0) shell makes the macro one statement that takes a semicolon. The condition is
   evaluated once, which matters because main puts the write and read calls themselves inside it. */
#define CHECK(condition)                                              \
  do {                                                                \
    if (!(condition)) {                                               \
      fprintf(stderr, "%s:%d: %s failed\n", __FILE__, __LINE__, #condition); \
      ++failures;                                                     \
    }                                                                 \
  } while (0)

/* The texts go into a document that is later destroyed along with what it owns, so they must come
   from the heap, not be literals. The extra byte holds the terminator: "m" takes 2 bytes. */
static char *copy(const char *text) {
  char *c = calloc(strlen(text) + 1, 1);
  strcpy(c, text);
  return c;
}

/* Makes a list of one pointer. Returning void * lets C assign it to any of the typed list fields
   without a cast; the caller must set the matching count to 1. */
static void *one(void *element) {
  void **list = calloc(1, sizeof(void *));
  list[0] = element;
  return list;
}

static sedml_document *build(void) {
  sedml_document *document = sedml_create_document();
  sedml_document_add_namespace(document, "urn:ostrel", "o");
  sedml_sedml *sedml = sedml_create_sedml(1, 1);
  document->sedml = sedml;

  sedml_xhtml *notes = sedml_create_xhtml();
  /* The text holds < and &, which XML has to escape, so it compares equal after rereading only if
     writer and reader agree on the escaping. */
  sedml_xhtml_element *p = sedml_create_xhtml_element("p");
  ((sedml_xhtml_text *)p)->text = copy("a < b & c");
  sedml_xhtml_add_element(notes, p);
  sedml->notes = notes;

  sedml_model *model = calloc(1, sizeof *model);
  model->id = copy("m");
  model->source = copy("model.xml");
  sedml_changeattribute *change = calloc(1, sizeof *change);
  change->change_type = SEDML_CHANGE_ATTRIBUTE;
  change->target = copy("/x");
  change->newValue = copy("2");
  model->changes = one(change);
  model->num_changes = 1;
  sedml->models = one(model);
  sedml->num_models = 1;

  sedml_uniformtimecourse *course = calloc(1, sizeof *course);
  /* The course is reached later through a list of sedml_simulation pointers, so this tag is what
     tells the library which struct lies behind the pointer. */
  course->simulation_type = SEDML_UNIFORM_TIME_COURSE;
  course->id = copy("s");
  course->outputEndTime = 10;
  course->numberOfPoints = 100;
  course->algorithm = calloc(1, sizeof *course->algorithm);
  course->algorithm->kisaoID = copy("KISAO:0000030");
  /* Needs the namespace added at the top of this function, since it takes record 0 from the
     document. */
  sedml_sedbase_add_xml_attribute((sedml_sedbase *)course, document->xml_namespaces[0],
                                  "granularity", "10");
  sedml->simulations = one(course);
  sedml->num_simulations = 1;

  sedml_task *task = calloc(1, sizeof *task);
  task->id = copy("t");
  task->modelReference = copy("m");
  task->simulationReference = copy("s");
  sedml->tasks = one(task);
  sedml->num_tasks = 1;

  sedml_datagenerator *generator = calloc(1, sizeof *generator);
  generator->id = copy("d");
  sedml_variable *variable = calloc(1, sizeof *variable);
  variable->id = copy("v");
  variable->taskReference = copy("t");
  variable->target = copy("/x");
  generator->variables = one(variable);
  generator->num_variables = 1;
  sedml_mathml_element *apply = sedml_create_mathml_element("apply");
  sedml_mathml_element *ci = sedml_create_mathml_element("ci");
  ((sedml_mathml_token *)ci)->text = copy("v");
  sedml_mathml_node_add_child(apply, sedml_create_mathml_element("plus"));
  sedml_mathml_node_add_child(apply, ci);
  generator->math = apply;
  sedml->datagenerators = one(generator);
  sedml->num_datagenerators = 1;

  sedml_plot2d *plot = calloc(1, sizeof *plot);
  plot->output_type = SEDML_PLOT2D;
  plot->id = copy("o");
  sedml_curve *curve = calloc(1, sizeof *curve);
  curve->id = copy("c");
  curve->logY = 1;
  curve->xDataReference = copy("d");
  curve->yDataReference = copy("d");
  plot->curves = one(curve);
  plot->num_curves = 1;
  sedml->outputs = one((sedml_output *)plot);
  sedml->num_outputs = 1;
  return document;
}

int main(void) {
  const char *tmp = getenv("TMPDIR");
  char path[4096];
  snprintf(path, sizeof path, "%s/sedio-c-XXXXXX", tmp != NULL && *tmp ? tmp : "/tmp");
  /* mkstemp fills in the X characters of path and creates the file. The descriptor is closed at
     once because the library opens the file by name. */
  int fd = mkstemp(path);
  CHECK(fd >= 0);
  close(fd);

  sedml_document *document = build();
  CHECK(sedml_write_file(path, document) >= 0);
  sedml_document *reread = sedml_create_document();
  CHECK(sedml_read_file(path, NULL, reread) == 0);
  CHECK(sedml_document_compare(document, reread) == 0);
  CHECK(reread->num_xml_namespaces == 1);
  CHECK(reread->sedml != NULL && reread->sedml->simulations[0]->num_xml_attributes == 1);
  sedml_destroy_document(reread);
  sedml_destroy_document(document);
  unlink(path);

  /* The whole program counts as one test, so this prints "1 passed, 0 failed" or "0 passed, 1
     failed" however many checks failed. */
  printf("%d passed, %d failed\n", failures == 0, failures != 0);
  return failures == 0 ? 0 : 1;
}
