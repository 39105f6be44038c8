// The SED-ML writer: the exact bytes of small trees (element order, number formats, notes,
// math and csymbols, foreign attributes), the trees it refuses, files that cannot be
// written, and the programming errors that stop the program.
#include <gtest/gtest.h>
#include <locale.h>

#include <cstdlib>
#include <string>

#include "sedio_support.h"

namespace {

using sedio_test::Document;
using sedio_test::Loaded;
using sedio_test::Make;
using sedio_test::NewDocument;
using sedio_test::ReadText;
using sedio_test::Sedml;
using sedio_test::Text;
using sedio_test::Written;
using sedio_test::WriteText;
using testing_support::Sandbox;

// Compares the files the SED-ML writer produces with literal expected bytes. A tree comes either
// from ReadText or from zero-filled structs joined by hand with Make, Text and One; WriteText then
// gives the result and the bytes, and File builds the expected text from the constants here.
// ExpectRewrite also reads the output back and compares the two trees. Hand-built parts must come
// from the C allocator, because the Document they hang on releases them when it goes out of scope.
// Trees that stop the program are written inside death tests, in a child process.
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
// The writer puts level and version before xmlns, while Sedml builds its input with xmlns first,
// so a plain copy of the input would not match.
const std::string kRoot = "<sedML level=\"1\" version=\"1\" xmlns=\"http://sed-ml.org/\">";
const std::string kMath = "<math xmlns=\"http://www.w3.org/1998/Math/MathML\">";

// A file with the root around body.
std::string File(const std::string& body) { return kDeclaration + kRoot + body + "</sedML>\n"; }

// The root writes its five containers even when they hold nothing, in this order. A test that
// fills one of them has to spell out the others.
const std::string kEmptyLists =
    "<listOfModels/><listOfSimulations/><listOfTasks/><listOfDataGenerators/><listOfOutputs/>";

TEST(Writer, NoSedmlGivesTheDeclarationAlone) {
  Document document = NewDocument();
  Written written = WriteText(document.get());
  EXPECT_GE(written.result, 0);
  EXPECT_EQ(written.bytes, kDeclaration);
  // The declaration is 38 characters and the line end makes 39.
  EXPECT_EQ(written.bytes.size(), 39u);
}

TEST(Writer, AnEmptyRootHasAllFiveContainers) {
  Document document = NewDocument();
  document->sedml = sedml_create_sedml(1, 1);
  Written written = WriteText(document.get());
  EXPECT_GE(written.result, 0);
  EXPECT_EQ(written.bytes, File(kEmptyLists));
}

// Reads text, writes the tree and checks the bytes; the bytes then read back to an equal tree.
void ExpectRewrite(const std::string& text, const std::string& bytes) {
  Loaded read = ReadText(text);
  ASSERT_EQ(read.result, 0) << text;
  Written written = WriteText(read.document.get());
  EXPECT_GE(written.result, 0);
  EXPECT_EQ(written.bytes, bytes);
  // The second read takes the bytes actually written, not the expected ones, so it shows that the
  // library accepts its own output.
  Loaded reread = ReadText(written.bytes);
  ASSERT_EQ(reread.result, 0);
  // Writing can lose digits: an outputStartTime of 0.0000001 goes out as 0.000000, and the two
  // trees must still compare equal.
  EXPECT_EQ(sedml_document_compare(read.document.get(), reread.document.get()), 0);
}

// The input gives lists, attributes and children in an order other than the writer's, so each has
// to be moved into place. Real numbers go out with six decimals: 0.5 becomes 0.500000, 100 as a
// parameter value becomes 100.000000 and 0.0000001 becomes 0.000000. The integer numberOfPoints
// stays 100. The curve's missing logX is written as false.
TEST(Writer, ElementsAttributesAndNumbersInTheirFixedOrderAndFormats) {
  const std::string xhtml = "<p xmlns=\"http://www.w3.org/1999/xhtml\">";
  // The two csymbols come in bare and go out with an encoding and a definitionURL chosen by their
  // text: time gets #time and t0 gets #t. The blanks around v in ci are kept, and the escaped
  // characters in the notes are escaped again.
  ExpectRewrite(
      Sedml("<listOfOutputs><plot2D id=\"o\"><listOfCurves><curve yDataReference=\"y\" "
            "logY=\"true\" xDataReference=\"x\" id=\"c\"/></listOfCurves></plot2D>"
            "</listOfOutputs><listOfDataGenerators><dataGenerator name=\"D\" id=\"d\">"
            "<listOfVariables><variable taskReference=\"t\" id=\"v\"/></listOfVariables>"
            "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><apply><plus/><csymbol>time"
            "</csymbol><csymbol>t0</csymbol><ci> v </ci></apply></math></dataGenerator>"
            "</listOfDataGenerators><listOfTasks><task simulationReference=\"s\" "
            "modelReference=\"m\" id=\"t\"/></listOfTasks><listOfSimulations>"
            "<uniformTimeCourse metaid=\"u\" numberOfPoints=\"100\" outputEndTime=\"10\" "
            "outputStartTime=\"0.0000001\" initialTime=\"0.5\" id=\"s\"><notes>" +
            xhtml + "a &lt; b &amp; c</p></notes><algorithm kisaoID=\"KISAO:0000019\"/>"
                    "</uniformTimeCourse></listOfSimulations><listOfModels><model source=\"a.xml\" "
                    "id=\"m\"/><model id=\"n\" source=\"m\"><listOfChanges><changeAttribute "
                    "newValue=\"2\" target=\"/x\"/><computeChange target=\"/y\"><listOfParameters>"
                    "<parameter value=\"100\" id=\"p\"/></listOfParameters><math xmlns="
                    "\"http://www.w3.org/1998/Math/MathML\"><cn>1</cn></math></computeChange>"
                    "</listOfChanges></model></listOfModels>"),
      File("<listOfModels><model id=\"m\" source=\"a.xml\"/><model id=\"n\" source=\"m\">"
           "<listOfChanges><changeAttribute target=\"/x\" newValue=\"2\"/>"
           "<computeChange target=\"/y\"><listOfParameters><parameter id=\"p\" "
           "value=\"100.000000\"/></listOfParameters>" +
           kMath + "<cn>1</cn></math></computeChange></listOfChanges></model></listOfModels>"
           "<listOfSimulations><uniformTimeCourse metaid=\"u\" id=\"s\" initialTime=\"0.500000\" "
           "outputStartTime=\"0.000000\" outputEndTime=\"10.000000\" numberOfPoints=\"100\">"
           "<notes>" +
           xhtml + "a &lt; b &amp; c</p></notes><algorithm kisaoID=\"KISAO:0000019\"/>"
                   "</uniformTimeCourse></listOfSimulations><listOfTasks><task id=\"t\" "
                   "modelReference=\"m\" simulationReference=\"s\"/></listOfTasks>"
                   "<listOfDataGenerators><dataGenerator id=\"d\" name=\"D\"><listOfVariables>"
                   "<variable id=\"v\" taskReference=\"t\"/></listOfVariables>" +
           kMath + "<apply><plus/><csymbol definitionURL=\"http://sed-ml.org/#time\" "
                   "encoding=\"text\">time</csymbol><csymbol "
                   "definitionURL=\"http://sed-ml.org/#t\" "
                   "encoding=\"text\">t0</csymbol><ci> v </ci></apply></math></dataGenerator>"
                   "</listOfDataGenerators><listOfOutputs><plot2D id=\"o\"><listOfCurves>"
                   "<curve id=\"c\" logX=\"false\" xDataReference=\"x\" logY=\"true\" "
                   "yDataReference=\"y\"/></listOfCurves></plot2D></listOfOutputs>"));
}

TEST(Writer, RootNotesComeBeforeTheContainers) {
  ExpectRewrite(Sedml("<listOfModels/><notes><p xmlns=\"http://www.w3.org/1999/xhtml\">r</p>"
                      "</notes>"),
                File("<notes><p xmlns=\"http://www.w3.org/1999/xhtml\">r</p></notes>" +
                     kEmptyLists));
  // Empty notes are written as an empty-element tag, which reads back as empty notes.
  ExpectRewrite(Sedml("<notes></notes>"), File("<notes/>" + kEmptyLists));
}

// A list of one element, as the tree holds lists.
template <typename T>
T** One(T* element) {
  // The tree keeps the length apart from the list, so the caller must set the matching num_ field
  // to 1. The list takes over the element.
  T** list = static_cast<T**>(calloc(1, sizeof(T*)));
  list[0] = element;
  return list;
}

TEST(Writer, OutputsOfEveryKindAndForeignAttributes) {
  Document document = NewDocument();
  sedml_document_add_namespace(document.get(), "urn:ostrel", "o");
  // The root is attached to the document at once, so everything hung on it later is released with
  // the document, also when a check fails.
  sedml_sedml* sedml = document->sedml = sedml_create_sedml(1, 1);

  auto* report = Make<sedml_report>();
  report->output_type = SEDML_REPORT;
  report->id = Text("r");
  auto* dataset = Make<sedml_dataset>();
  dataset->id = Text("ds");
  dataset->label = Text("");
  dataset->dataReference = Text("d");
  report->datasets = One(dataset);
  report->num_datasets = 1;
  // Foreign attributes are added through the common head that the report begins with, hence the
  // cast.
  auto* head = reinterpret_cast<sedml_sedbase*>(report);
  // An attribute with a namespace record gets its prefix, o:granularity, and makes the element
  // declare xmlns:o after its own attributes. One with a null namespace goes out as plain. Both
  // come before id.
  sedml_sedbase_add_xml_attribute(head, document->xml_namespaces[0], "granularity", "10");
  sedml_sedbase_add_xml_attribute(head, nullptr, "plain", "a&b");

  auto* plot = Make<sedml_plot3d>();
  plot->output_type = SEDML_PLOT3D;
  plot->id = Text("p3");
  auto* surface = Make<sedml_surface>();
  // Only logY is set; the zeros that Make leaves in logX and logZ are written as false, while
  // references that stay null are left out.
  surface->logY = 1;
  surface->zDataReference = Text("z");
  plot->surfaces = One(surface);
  plot->num_surfaces = 1;
  // No output_type is set here: the zero left by Make has to stand for a 2D plot. With no curves
  // the element is written without a listOfCurves, unlike the root, which keeps its empty
  // containers.
  auto* empty = Make<sedml_plot2d>();
  empty->id = Text("p2");

  sedml->outputs = static_cast<sedml_output**>(calloc(3, sizeof(sedml_output*)));
  sedml->outputs[0] = reinterpret_cast<sedml_output*>(report);
  sedml->outputs[1] = reinterpret_cast<sedml_output*>(plot);
  sedml->outputs[2] = reinterpret_cast<sedml_output*>(empty);
  // The count must match the entries filled in, since a null entry within it is a caller error
  // that ends the program, as the death test shows for models.
  sedml->num_outputs = 3;

  Written written = WriteText(document.get());
  EXPECT_GE(written.result, 0);
  EXPECT_EQ(written.bytes,
            File("<listOfModels/><listOfSimulations/><listOfTasks/><listOfDataGenerators/>"
                 "<listOfOutputs><report o:granularity=\"10\" plain=\"a&amp;b\" id=\"r\" "
                 "xmlns:o=\"urn:ostrel\"><listOfDataSets><dataSet id=\"ds\" dataReference=\"d\"/>"
                 "</listOfDataSets></report><plot3D id=\"p3\"><listOfSurfaces><surface "
                 "logX=\"false\" logY=\"true\" logZ=\"false\" zDataReference=\"z\"/>"
                 "</listOfSurfaces></plot3D><plot2D id=\"p2\"/></listOfOutputs>"));
}

TEST(Writer, TreesItCannotWriteGiveMinusOne) {
  // A simulation without its algorithm.
  Loaded read = ReadText(Sedml("<listOfSimulations><uniformTimeCourse id=\"s\"/>"
                               "</listOfSimulations>"));
  // The reader accepts the simulation without an algorithm, so the refusal below is the writer's
  // own.
  ASSERT_EQ(read.result, 0);
  EXPECT_EQ(WriteText(read.document.get()).result, -1);

  // A root namespace that is absent or does not fit the 1024-byte scratch buffer.
  Document document = NewDocument();
  document->sedml = sedml_create_sedml(1, 1);
  document->sedml->xmlns = nullptr;
  EXPECT_EQ(WriteText(document.get()).result, -1);
  // The terminator counts too: 1023 characters and the zero byte fill the 1024 bytes exactly,
  // while 1024 characters would need 1025.
  const std::string fits(1023, 'u'), too_long(1024, 'u');
  document->sedml->xmlns = fits.c_str();
  Written written = WriteText(document.get());
  EXPECT_GE(written.result, 0);
  EXPECT_NE(written.bytes.find("xmlns=\"" + fits + "\""), std::string::npos);
  document->sedml->xmlns = too_long.c_str();
  EXPECT_EQ(WriteText(document.get()).result, -1);
  // xmlns has pointed into local strings that are destroyed before the document, so a literal is
  // put back. The writes below also need a namespace that fits, or they would fail for the wrong
  // reason.
  document->sedml->xmlns = "http://sed-ml.org/";

  // A namespace record without a prefix, or with an empty one.
  auto* task = Make<sedml_task>();
  document->sedml->tasks = One(task);
  document->sedml->num_tasks = 1;
  sedml_document_add_namespace(document.get(), "urn:none", nullptr);
  sedml_document_add_namespace(document.get(), "urn:empty", "");
  // Each round hangs one attribute on the task, using record i, and takes it off again, so the
  // second result does not depend on the first record.
  for (int i = 0; i < 2; ++i) {
    sedml_sedbase_add_xml_attribute(reinterpret_cast<sedml_sedbase*>(task),
                                    document->xml_namespaces[i], "a", "1");
    EXPECT_EQ(WriteText(document.get()).result, -1) << i;
    // The record and the list that held it are released separately. Pointer and count must then be
    // cleared, or the next round and the document's release would still reach the freed memory.
    sedml_destroy_xml_attribute(task->xml_attributes[0]);
    free(task->xml_attributes);
    task->xml_attributes = nullptr;
    task->num_xml_attributes = 0;
  }
  // With the attributes gone the same tree is written, which shows that they, and not the bare
  // task, caused the two refusals.
  EXPECT_GE(WriteText(document.get()).result, 0);

  // A MathML element whose type has no name, and a token without text.
  auto* generator = Make<sedml_datagenerator>();
  document->sedml->datagenerators = One(generator);
  document->sedml->num_datagenerators = 1;
  generator->math = Make<sedml_mathml_element>();
  generator->math->type = static_cast<sedml_mathml_type>(72);
  EXPECT_EQ(WriteText(document.get()).result, -1);
  // The element came straight from calloc and has no children, so free is enough before the next
  // one takes its place.
  free(generator->math);
  generator->math = sedml_create_mathml_element("csymbol");
  EXPECT_EQ(WriteText(document.get()).result, -1);
}

TEST(Writer, FilesThatCannotBeWrittenGiveANegativeResult) {
  Document bare = NewDocument();
  Loaded read = ReadText(Sedml(""));
  // /dev/full can be opened but refuses the data with a full-disk error. Output this small may sit
  // in a buffer until the file is closed, so the result has to cover that step too. The bare
  // document tests the declaration alone, the other one a root as well.
  for (const sedml_document* document : {bare.get(), read.document.get()})
    EXPECT_LT(sedml_write_file("/dev/full", document), 0);

  Sandbox box;
  EXPECT_EQ(sedml_write_file(box.Path("missing/out.xml").c_str(), read.document.get()), -1);
  // A directory cannot be opened for output, and this shows when the writer is created, not at the
  // first write.
  EXPECT_EQ(sedml_create_writer(box.dir().c_str()), nullptr);
  EXPECT_EQ(sedml_write_file(box.Path("out.xml").c_str(), nullptr), -1);
  EXPECT_EQ(sedml_writer_write(nullptr, read.document.get()), -1);
  sedml_writer* writer = sedml_create_writer(box.Path("out.xml").c_str());
  ASSERT_NE(writer, nullptr);
  // A refused null document leaves the writer usable: the next call on it succeeds, and the final
  // comparison finds that one document and nothing before it.
  EXPECT_EQ(sedml_writer_write(writer, nullptr), -1);
  EXPECT_GE(sedml_writer_write(writer, read.document.get()), 0);
  sedml_destroy_writer(writer);
  sedml_destroy_writer(nullptr);
  EXPECT_EQ(box.Read("out.xml"), File(kEmptyLists));
}

TEST(Writer, NumbersIgnoreTheCallersLocale) {
  Sandbox box;
  if (!sedio_test::UseCommaLocale(box)) GTEST_SKIP() << "no localedef to make a comma locale";
  // The read also runs under the comma locale. A conversion that followed the locale would stop at
  // the point and give 2, and one that followed it in writing would give 2,500000.
  Loaded read = ReadText(Sedml("<listOfSimulations><uniformTimeCourse outputEndTime=\"2.5\">"
                               "<algorithm/></uniformTimeCourse></listOfSimulations>"));
  ASSERT_EQ(read.result, 0);
  Written written = WriteText(read.document.get());
  // The locale belongs to the process, so it is put back once the write is done, before later
  // tests run.
  setlocale(LC_NUMERIC, "C");
  EXPECT_NE(written.bytes.find("outputEndTime=\"2.500000\""), std::string::npos) << written.bytes;
}

TEST(WriterDeathTest, CallerErrorsInTheTreeStopTheProgram) {
  // Reads a valid tree, lets spoil break one thing in it and writes it. The lambdas passed in
  // capture nothing, so they convert to the plain function pointer. All of this runs in the child
  // process of EXPECT_DEATH, and the parent's state stays as it was.
  auto write_with = [](void (*spoil)(sedml_sedml*)) {
    Loaded read = ReadText(Sedml(
        "<listOfModels><model id=\"m\"><listOfChanges><changeAttribute target=\"t\"/>"
        "</listOfChanges></model></listOfModels><listOfDataGenerators><dataGenerator id=\"d\">"
        "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><pi/></math></dataGenerator>"
        "</listOfDataGenerators>"));
    spoil(read.sedml());
    WriteText(read.document.get());
  };
  // Unlike the trees that give -1, these end the program, and the pattern is matched against what
  // it printed to standard error.
  EXPECT_DEATH(write_with([](sedml_sedml* s) {
                 s->models[0]->changes[0]->change_type = static_cast<sedml_change_type>(9);
               }),
               "^libsedio: write_change: change type outside its enumeration\n");
  EXPECT_DEATH(write_with([](sedml_sedml* s) {
                 // The old element is released before the pointer is cleared, since nothing else
                 // would refer to it afterwards.
                 sedml_destroy_mathml_element(s->datagenerators[0]->math);
                 s->datagenerators[0]->math = nullptr;
               }),
               "absent math");
  EXPECT_DEATH(write_with([](sedml_sedml* s) {
                 sedml_destroy_model(s->models[0]);
                 // num_models still says 1, so the writer meets a null entry inside the list's
                 // stated length.
                 s->models[0] = nullptr;
               }),
               "absent list entry");
}

}  // namespace
