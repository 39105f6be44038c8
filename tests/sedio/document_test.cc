// The document tree: the name tables, create and append, destroy (absent objects, texts a
// caller keeps, type tags outside their enumeration) and the total-order comparison.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "sedio/document.h"
#include "sedio_support.h"

namespace {

using sedio_test::Document;
using sedio_test::kSedmlNs;
using sedio_test::Make;
using sedio_test::NewDocument;
using sedio_test::Text;

// The tables are indexed by the type values, so each entry must sit at the position of its
// enumerator; reordering one side alone would give elements the wrong names.
TEST(Document, NameTablesFollowTheEnumerations) {
  EXPECT_STREQ(change_elements[SEDML_COMPUTE_CHANGE], "computeChange");
  EXPECT_STREQ(change_elements[SEDML_CHANGE_ATTRIBUTE], "changeAttribute");
  EXPECT_STREQ(change_elements[SEDML_CHANGE_XML], "changeXML");
  EXPECT_STREQ(change_elements[SEDML_ADD_XML], "addXML");
  EXPECT_STREQ(change_elements[SEDML_REMOVE_XML], "removeXML");
  EXPECT_STREQ(simulation_elements[SEDML_UNIFORM_TIME_COURSE], "uniformTimeCourse");
  EXPECT_STREQ(output_elements[SEDML_PLOT2D], "plot2D");
  EXPECT_STREQ(output_elements[SEDML_PLOT3D], "plot3D");
  EXPECT_STREQ(output_elements[SEDML_REPORT], "report");
  // Pins the width of the type tags, which are part of the struct layout shared by the library and
  // its callers.
  EXPECT_EQ(sizeof(sedml_change_type), 4u);
  EXPECT_EQ(sizeof(sedml_output_type), 4u);
}

TEST(Document, CreateGivesEmptyObjects) {
  // Document owns its pointer and destroys the tree when it goes out of scope, so whatever a test
  // attaches needs no release of its own.
  Document document = NewDocument();
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->num_xml_namespaces, 0);
  EXPECT_EQ(document->xml_namespaces, nullptr);
  EXPECT_EQ(document->sedml, nullptr);

  sedml_sedml* sedml = sedml_create_sedml(1, 2);  // version first, then level
  ASSERT_NE(sedml, nullptr);
  EXPECT_EQ(sedml->version, 1);
  EXPECT_EQ(sedml->level, 2);
  EXPECT_STREQ(sedml->xmlns, kSedmlNs);
  EXPECT_EQ(sedml->num_models + sedml->num_simulations + sedml->num_tasks +
                sedml->num_datagenerators + sedml->num_outputs,
            0);
  EXPECT_EQ(sedml->models, nullptr);
  sedml_sedml* other = sedml_create_sedml(1, 1);
  EXPECT_EQ(other->xmlns, sedml->xmlns);  // one static text
  // This one is never attached to a document, so it is destroyed by hand, while sedml is handed to
  // the document on the next line.
  sedml_destroy_sedml(other);
  document->sedml = sedml;
}

TEST(Document, AppendsCopyTheirTextsAndIgnoreAbsentArguments) {
  Document document = NewDocument();
  // A named array gives an address to compare with, which shows below that the record holds a
  // copy.
  const char uri[] = "urn:x";
  sedml_document_add_namespace(document.get(), uri, "x");
  sedml_document_add_namespace(document.get(), uri, "x");  // no search for the same URI
  sedml_document_add_namespace(document.get(), "urn:y", nullptr);
  sedml_document_add_namespace(document.get(), nullptr, "z");
  sedml_document_add_namespace(nullptr, "urn:z", "z");
  // Three of the five calls append: a repeated URI and a null prefix are both accepted, while a
  // null URI or a null document does nothing.
  ASSERT_EQ(document->num_xml_namespaces, 3);
  EXPECT_STREQ(document->xml_namespaces[0]->uri, "urn:x");
  EXPECT_NE(document->xml_namespaces[0]->uri, uri);
  EXPECT_STREQ(document->xml_namespaces[0]->prefix, "x");
  EXPECT_EQ(document->xml_namespaces[2]->prefix, nullptr);

  auto* model = Make<sedml_model>();
  // The model begins with the sedbase fields, so the generic call works through this pointer and
  // its effect shows in the model's own attribute count.
  auto* head = reinterpret_cast<sedml_sedbase*>(model);
  // Attributes keep this pointer rather than a copy of the record. The document still owns it, so
  // destroying the model must leave it alone.
  sedml_xml_namespace* ns = document->xml_namespaces[0];
  sedml_sedbase_add_xml_attribute(head, ns, "granularity", "10");
  sedml_sedbase_add_xml_attribute(head, nullptr, "plain", "v");
  sedml_sedbase_add_xml_attribute(head, ns, nullptr, "v");
  sedml_sedbase_add_xml_attribute(head, ns, "n", nullptr);
  sedml_sedbase_add_xml_attribute(nullptr, ns, "n", "v");
  // Two of the five calls append. The namespace may be null, but a missing local name, value or
  // object makes the call do nothing.
  ASSERT_EQ(model->num_xml_attributes, 2);
  EXPECT_EQ(model->xml_attributes[0]->ns, ns);
  EXPECT_STREQ(model->xml_attributes[0]->local_name, "granularity");
  EXPECT_STREQ(model->xml_attributes[0]->value, "10");
  EXPECT_EQ(model->xml_attributes[1]->ns, nullptr);
  sedml_destroy_model(model);
}

TEST(Document, DestroyAcceptsAbsentObjectsAndKeepsCallersTexts) {
  sedml_destroy_document(nullptr);
  sedml_destroy_sedml(nullptr);
  sedml_destroy_model(nullptr);
  sedml_destroy_change(nullptr);
  sedml_destroy_algorithm(nullptr);
  sedml_destroy_simulation(nullptr);
  sedml_destroy_task(nullptr);
  sedml_destroy_datagenerator(nullptr);
  sedml_destroy_variable(nullptr);
  sedml_destroy_parameter(nullptr);
  sedml_destroy_output(nullptr);
  sedml_destroy_curve(nullptr);
  sedml_destroy_surface(nullptr);
  sedml_destroy_dataset(nullptr);
  sedml_destroy_xml_attribute(nullptr);
  sedml_destroy_sedbase(nullptr);

  // A document without sedML releases its namespaces; annotations are never released
  // (a text on the stack would not survive free).
  Document bare = NewDocument();
  sedml_document_add_namespace(bare.get(), "urn:x", "x");
  // Resetting destroys the document here, in the middle of the test, instead of at the end of the
  // scope.
  bare.reset();

  // The same stack array serves as annotation for both sedml and the task, so freeing it through
  // either would be an error.
  char annotation[] = "<kept/>";
  Document document = NewDocument();
  document->sedml = sedml_create_sedml(1, 1);
  document->sedml->annotations = annotation;
  auto* task = Make<sedml_task>();
  task->annotations = annotation;
  task->id = Text("t");
  // The list is on the heap because destroying sedml releases the array as well as the task in it.
  document->sedml->tasks = static_cast<sedml_task**>(calloc(1, sizeof(sedml_task*)));
  document->sedml->tasks[0] = task;
  document->sedml->num_tasks = 1;
  document.reset();
  EXPECT_STREQ(annotation, "<kept/>");

  // Every kind of change, output and the sedbase release what they own.
  sedml_change* changes[5];
  // Each change gets a block the size of sedml_computechange, so one loop can make all five kinds.
  // The loop index doubles as the type tag, which destroy uses to pick the extra fields to
  // release.
  for (int type = 0; type < 5; ++type) {
    changes[type] = static_cast<sedml_change*>(calloc(1, sizeof(sedml_computechange)));
    changes[type]->change_type = static_cast<sedml_change_type>(type);
    changes[type]->target = Text("t");
  }
  // Indexes 0 and 1 are the values of SEDML_COMPUTE_CHANGE and SEDML_CHANGE_ATTRIBUTE. The
  // removeXML change, at index 4, gets nothing beyond its target.
  reinterpret_cast<sedml_computechange*>(changes[0])->math = sedml_create_mathml_element("pi");
  reinterpret_cast<sedml_changeattribute*>(changes[1])->newValue = Text("1");
  // changeXML and addXML carry newXML right after the change's fields.
  for (int type : {SEDML_CHANGE_XML, SEDML_ADD_XML})
    reinterpret_cast<sedml_changeattribute*>(changes[type])->newValue = Text("<x/>");
  for (sedml_change* change : changes) sedml_destroy_change(change);

  // The output types are built as their own structs but destroyed through sedml_output, so the tag
  // must be set before the call or the wrong list would be released.
  auto* plot3d = Make<sedml_plot3d>();
  plot3d->output_type = SEDML_PLOT3D;
  plot3d->surfaces = static_cast<sedml_surface**>(calloc(1, sizeof(sedml_surface*)));
  plot3d->surfaces[0] = Make<sedml_surface>();
  plot3d->surfaces[0]->zDataReference = Text("z");
  plot3d->num_surfaces = 1;
  sedml_destroy_output(reinterpret_cast<sedml_output*>(plot3d));
  auto* report = Make<sedml_report>();
  report->output_type = SEDML_REPORT;
  report->datasets = static_cast<sedml_dataset**>(calloc(1, sizeof(sedml_dataset*)));
  report->datasets[0] = Make<sedml_dataset>();
  report->datasets[0]->label = Text("l");
  report->num_datasets = 1;
  sedml_destroy_output(reinterpret_cast<sedml_output*>(report));

  // A bare sedbase, part of no larger object, has to release its own metaid, notes and attributes.
  auto* head = Make<sedml_sedbase>();
  head->metaid = Text("m");
  head->notes = sedml_create_xhtml();
  sedml_sedbase_add_xml_attribute(head, nullptr, "a", "b");
  sedml_destroy_sedbase(head);
}

// EXPECT_DEATH runs its statement in a child process and matches the pattern against what that
// process writes to stderr, so the stop does not end the test run.
TEST(DocumentDeathTest, TypeTagsOutsideTheirEnumerationStopTheProgram) {
  // The object is built inside the lambda, so it exists only in the child process and nothing is
  // left to release here.
  auto change = [] {
    auto* c = Make<sedml_change>();
    c->change_type = static_cast<sedml_change_type>(9);
    sedml_destroy_change(c);
  };
  EXPECT_DEATH(change(), "^libsedio: sedml_destroy_change: change type outside its enumeration\n");
  auto simulation = [] {
    auto* s = Make<sedml_uniformtimecourse>();
    s->simulation_type = static_cast<sedml_simulation_type>(1);
    sedml_destroy_simulation(reinterpret_cast<sedml_simulation*>(s));
  };
  EXPECT_DEATH(simulation(), "simulation type outside its enumeration");
  auto output = [] {
    auto* o = Make<sedml_plot2d>();
    // Tries a value below the enumeration; the 9 and 1 used above lie beyond the upper end of
    // theirs.
    o->output_type = static_cast<sedml_output_type>(-1);
    sedml_destroy_output(reinterpret_cast<sedml_output*>(o));
  };
  EXPECT_DEATH(output(), "output type outside its enumeration");
}

// Two documents holding one model each, the same but for what a test changes.
struct Pair {
  // Both documents are destroyed with the pair, including anything a test attaches to them later.
  Document a = NewDocument(), b = NewDocument();
  // Shortcuts into the two trees, not owners; they are valid as long as the pair is.
  sedml_model *model_a, *model_b;
  Pair() {
    for (auto* d : {a.get(), b.get()}) {
      d->sedml = sedml_create_sedml(1, 1);
      auto* model = Make<sedml_model>();
      model->id = Text("m");
      model->source = Text("same.xml");
      d->sedml->models = static_cast<sedml_model**>(calloc(1, sizeof(sedml_model*)));
      d->sedml->models[0] = model;
      d->sedml->num_models = 1;
    }
    model_a = a->sedml->models[0];
    model_b = b->sedml->models[0];
  }
  // Negative when a sorts before b, positive when it sorts after, 0 when the compared content is
  // equal.
  int Compare() const { return sedml_document_compare(a.get(), b.get()); }
};

// The old text is freed first, so text must not point into it. A null text clears the field.
void Replace(char** field, const char* text) {
  free(*field);
  *field = text ? Text(text) : nullptr;
}

TEST(Document, CompareIsATotalOrderOverContent) {
  Pair p;
  EXPECT_EQ(p.Compare(), 0);  // both xmlns point at the same static text
  EXPECT_EQ(sedml_document_compare(p.a.get(), p.a.get()), 0);
  EXPECT_EQ(sedml_document_compare(nullptr, p.a.get()), -1);
  EXPECT_EQ(sedml_document_compare(p.a.get(), nullptr), 1);
  EXPECT_EQ(sedml_document_compare(nullptr, nullptr), 0);

  Replace(&p.model_a->source, "a.xml");
  Replace(&p.model_b->source, "b.xml");
  // The result of strcmp is expected unchanged, not reduced to a sign.
  EXPECT_EQ(p.Compare(), std::strcmp("a.xml", "b.xml"));
  // Swapping the arguments must flip the sign, or the order would not be consistent.
  EXPECT_EQ(-sedml_document_compare(p.b.get(), p.a.get()), p.Compare());
  Replace(&p.model_a->source, nullptr);
  EXPECT_EQ(p.Compare(), -1);  // only the left text absent

  // One more namespace record decides, whatever else differs.
  sedml_document_add_namespace(p.b.get(), "urn:x", "x");
  EXPECT_EQ(p.Compare(), -1);
  sedml_document_add_namespace(p.a.get(), "urn:x", "x");
  EXPECT_EQ(p.Compare(), -1);  // back to the sources
  // a now has level 1 against 0. Its absent source still sorts it first, so a result of 1 shows
  // that the level is compared before the models.
  p.b->sedml->level = 0;
  EXPECT_EQ(p.Compare(), 1);
}

TEST(Document, CompareLeavesTimeCourseValuesOutAndOrdersParameterValues) {
  Pair p;
  // The two courses share their id and differ only in end time (10 and 20) and number of points (1
  // and 2), so a result of 0 shows that neither value is looked at.
  for (auto* d : {p.a.get(), p.b.get()}) {
    auto* course = Make<sedml_uniformtimecourse>();
    course->id = Text("s");
    course->outputEndTime = d == p.a.get() ? 10 : 20;
    course->numberOfPoints = d == p.a.get() ? 1 : 2;
    d->sedml->simulations = static_cast<sedml_simulation**>(calloc(1, sizeof(void*)));
    d->sedml->simulations[0] = reinterpret_cast<sedml_simulation*>(course);
    d->sedml->num_simulations = 1;
  }
  EXPECT_EQ(p.Compare(), 0);
  // Only the left side has an algorithm, and a present object sorts after an absent one. The
  // document releases it.
  p.a->sedml->simulations[0]->algorithm = Make<sedml_algorithm>();
  EXPECT_EQ(p.Compare(), 1);

  // Compares two models that differ only in one parameter value, placed inside a compute change.
  auto parameter_order = [](double left, double right) {
    sedml_parameter a = {}, b = {};
    a.value = left;
    b.value = right;
    auto* ca = Make<sedml_computechange>();
    auto* cb = Make<sedml_computechange>();
    // The address of a single pointer serves as a list of one, so the parameters need no heap
    // memory.
    sedml_parameter* pa = &a;
    sedml_parameter* pb = &b;
    ca->parameters = &pa;
    cb->parameters = &pb;
    ca->num_parameters = cb->num_parameters = 1;
    // q is declared last, so it is destroyed when the lambda returns, after its lists have been
    // cleared below.
    Pair q;
    q.model_a->changes = reinterpret_cast<sedml_change**>(calloc(1, sizeof(void*)));
    q.model_b->changes = reinterpret_cast<sedml_change**>(calloc(1, sizeof(void*)));
    q.model_a->changes[0] = reinterpret_cast<sedml_change*>(ca);
    q.model_b->changes[0] = reinterpret_cast<sedml_change*>(cb);
    q.model_a->num_changes = q.model_b->num_changes = 1;
    // The result is saved first, because the parameters are detached before q is destroyed;
    // otherwise destroy would try to free stack memory.
    int r = q.Compare();
    ca->parameters = cb->parameters = nullptr;  // the parameters live on the stack
    ca->num_parameters = cb->num_parameters = 0;
    return r;
  };
  // The values lie less than 1 apart on purpose: 1.5 - 2.0 is -0.5, which would become 0 if the
  // difference were converted to int, so the order has to come from comparing the doubles.
  EXPECT_EQ(parameter_order(1.5, 2.0), -1);
  EXPECT_EQ(parameter_order(1.5, 1.0), 1);
  EXPECT_EQ(parameter_order(1.5, 1.5), 0);
}

}  // namespace
