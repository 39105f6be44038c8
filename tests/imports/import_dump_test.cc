// ostrel-importdumpall and ostrel-importdump on a PHML model with one external and one
// internal import: import databases, the import document and the failures.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <string>
#include <vector>

#include "fixtures.h"
#include "namespaces.h"
#include "support/program.h"

using imports_test::CreateModelDb;
using imports_test::kInner;
using imports_test::kOuter;
using imports_test::StoredModelFile;
using testing_support::Result;
using testing_support::Sandbox;

namespace {

// The modules of model.phml and their imports, as the loader stores them; ext is the stored
// absolute path of the external import.
std::string ImportRows(const std::string& ext) {
  // The modules rows carry no number while the imports rows refer to modules as 1 and 2, so the
  // order of the inserts matters: kOuter has to go in first to be module 1, kInner second to be
  // module 2.
  return std::string("INSERT INTO modules VALUES ('") + kOuter +
         "', 'functional-unit', 'outer', NULL, NULL);"
         "INSERT INTO modules VALUES ('" + kInner +
         "', 'functional-unit', 'inner', NULL, NULL);"
         "INSERT INTO imports VALUES (1, 'external', '" + ext + "');"
         "INSERT INTO imports VALUES (2, 'internal', NULL);";
}

// A sandbox with model.phml and its model database modeldb.
void PrepareModel(const Sandbox& box) {
  box.CopyFixture("imports/model.phml", "model.phml");
  // Nothing creates decay.xml in the sandbox. The external import is passed on as a path, so the
  // tests need its name but not its content.
  CreateModelDb(box.Path("modeldb"), box.Path("model.phml"), ImportRows(box.Path("decay.xml")));
}

// True when text parses as XML with no error, namespace errors included.
bool IsWellFormed(const std::string& text) {
  // The parse goes through an explicit context because the flag for namespace errors is kept there
  // and cannot be read from the returned document.
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  xmlDocPtr doc = xmlCtxtReadMemory(ctxt, text.data(), static_cast<int>(text.size()), "dump.xml",
                                    nullptr, XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  // An undeclared prefix is a namespace error that still yields a document with wellFormed set, so
  // nsWellFormed is what catches a note:origin whose xmlns:note got lost. Both flags have to be
  // read before the context is freed.
  bool ok = doc && ctxt->wellFormed && ctxt->nsWellFormed;
  // Freeing the context does not free the document it produced, so each is released separately;
  // doc is null when the parse failed.
  if (doc) xmlFreeDoc(doc);
  xmlFreeParserCtxt(ctxt);
  return ok;
}

TEST(ImportDumpAll, WritesImportDatabasesAndTheImportDocument) {
  Sandbox box;
  PrepareModel(box);
  Result r = box.Run("ostrel-importdumpall", {"modeldb"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, std::string(kOuter) + "\n" + kInner + "\n");
  // The two databases differ in what they name: the external import's points at the referenced
  // file, the internal one's at the document that the run itself wrote into the sandbox. That is
  // why no .xml file is expected for kOuter.
  EXPECT_EQ(StoredModelFile(box.Path(std::string(kOuter) + ".db")), box.Path("decay.xml"));
  EXPECT_EQ(StoredModelFile(box.Path(std::string(kInner) + ".db")),
            box.Path(std::string(kInner) + ".xml"));
  EXPECT_FALSE(box.Exists(std::string(kOuter) + ".xml"));
  std::string document = box.Read(std::string(kInner) + ".xml");
  // The prefix declared on the model's root travels with the element that uses it.
  EXPECT_EQ(document,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<sbml xmlns=\"http://www.sbml.org/sbml/level2/version4\" "
            "xmlns:note=\"urn:example:note\" level=\"2\" version=\"4\" note:origin=\"inline\">\n"
            "          <model id=\"growth\">\n"
            "            <listOfParameters>\n"
            "              <parameter id=\"r\" value=\"0.2\" note:unit=\"per-second\"/>\n"
            "            </listOfParameters>\n"
            "          </model>\n"
            "        </sbml>\n");
  // The byte comparison fixes the text; parsing it as well shows that the extracted element stands
  // on its own, with the note prefix bound inside it.
  EXPECT_TRUE(IsWellFormed(document));
}

TEST(ImportDumpAll, ListThatCannotBeWrittenIsReported) {
  Sandbox box;
  PrepareModel(box);
  // A shell is needed for the redirection. /dev/full opens normally and fails writes for lack of
  // space, so the program gets status 1 here by noticing that its output was lost.
  Result r = box.Run("sh", {"-c", "ostrel-importdumpall modeldb > /dev/full"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "failed to write the output\n");
}

TEST(ImportDumpAll, ModelWithoutImportsGivesAnEmptyList) {
  Sandbox box;
  box.CopyFixture("imports/model.phml", "model.phml");
  // The document still holds both imports, but the imports table has no rows. The empty result
  // shows that the list is driven by the table and not by the elements in the model file.
  CreateModelDb(box.Path("modeldb"), box.Path("model.phml"), "");
  Result r = box.Run("ostrel-importdumpall", {"modeldb"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
}

TEST(ImportDumpAll, SecondRunFailsAtTheFirstImport) {
  Sandbox box;
  PrepareModel(box);
  // The first run must succeed, as its kOuter database, left in the same sandbox, is what the
  // second run trips over. The empty output of the second run shows that a module id is printed
  // after its database has been made, not before.
  ASSERT_EQ(box.Run("ostrel-importdumpall", {"modeldb"}).status, 0);
  Result r = box.Run("ostrel-importdumpall", {"modeldb"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "failed to create table named model\n");
}

TEST(ImportDumpAll, FailingDumpStopsAfterTheEarlierImports) {
  Sandbox box;
  // The internal import's module is not in this document's modules.
  box.CopyFixture("imports/two-elements.phml", "model.phml");
  // The rows are the same as in PrepareModel and just the document differs. The external import
  // needs nothing from the document and succeeds; the internal one has to be looked up there and
  // fails.
  CreateModelDb(box.Path("modeldb"), box.Path("model.phml"), ImportRows(box.Path("decay.xml")));
  Result r = box.Run("ostrel-importdumpall", {"modeldb"});
  EXPECT_EQ(r.status, 1);
  // The id printed for the earlier import stays in the output although the run fails, so a caller
  // has to look at the status and not at the list alone.
  EXPECT_EQ(r.out, std::string(kOuter) + "\n");
  EXPECT_EQ(r.err, "no such <import>\n");
  EXPECT_TRUE(box.Exists(std::string(kOuter) + ".db"));
  // Neither file of the inner module exists, so its element is looked up before anything is
  // created for it.
  EXPECT_FALSE(box.Exists(std::string(kInner) + ".db"));
  EXPECT_FALSE(box.Exists(std::string(kInner) + ".xml"));
}

TEST(ImportDumpAll, RejectsBadRowsAndCommandLines) {
  struct Case {
    std::string rows;
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {"INSERT INTO modules VALUES ('not-a-uuid', 'functional-unit', 'm', NULL, NULL);"
       "INSERT INTO imports VALUES (1, 'external', '/m.xml');",
       {"modeldb"}, 1, "invalid UUID: not-a-uuid\n"},
      {std::string("INSERT INTO modules VALUES ('") + kOuter +
           "', 'functional-unit', 'm', NULL, NULL);"
           "INSERT INTO imports VALUES (1, 'external', NULL);",
       {"modeldb"}, 1, std::string("external <import> without reference: ") + kOuter + "\n"},
      {"INSERT INTO imports VALUES (7, 'external', '/m.xml');", {"modeldb"}, 1,
       "module of <import> is not found\n"},
  };
  for (const Case& c : cases) {
    Sandbox box;
    // The input table names model.phml, but no such file is written: these rows are rejected
    // before the model file is needed. Each case gets its own sandbox, so no database is left over
    // from the one before.
    CreateModelDb(box.Path("modeldb"), box.Path("model.phml"), c.rows);
    Result r = box.Run("ostrel-importdumpall", c.args);
    EXPECT_EQ(r.status, c.status) << c.rows;
    EXPECT_EQ(r.err, c.err) << c.rows;
    EXPECT_EQ(r.out, "");
  }
}

TEST(ImportDump, DumpsAnIsmlModelToo) {
  Sandbox box;
  std::string model = testing_support::ReadFile(testing_support::FixturePath("imports/model.phml"));
  std::string phml = kPhmlNamespace;
  // This swaps the first occurrence of the namespace. The length passed is that of the old text,
  // so the two namespaces may differ in length. If the fixture lacked the PHML namespace, find
  // would give npos and replace would throw.
  model.replace(model.find(phml), phml.size(), kIsmlNamespace);
  box.Write("model.isml", model);
  // No rows are needed: ostrel-importdump takes the module id from its command line and finds the
  // element in the file that the input table names.
  CreateModelDb(box.Path("model"), box.Path("model.isml"), "");
  Result r = box.Run("ostrel-importdump", {kInner, "model"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  std::string document = box.Read(std::string(kInner) + ".xml");
  EXPECT_NE(document.find("<sbml "), std::string::npos);
  EXPECT_TRUE(IsWellFormed(document));
}

TEST(ImportDump, ReportsEachFailureAndWritesNoDocument) {
  // The two ids differ in letter case alone. With the same fixture, the first reaches the check of
  // the import element and the second finds no module.
  const std::string upper = "0F6A1C2E-3333-4A5B-8C9D-000000000003";
  const std::string lower = "0f6a1c2e-3333-4a5b-8c9d-000000000003";
  const std::string usage = "usage: ostrel-importdump UUID PATH\noptions:\n";
  struct Case {
    std::string fixture;
    std::vector<std::string> args;
    int status;
    std::string err;  // whole message, or the start of the usage text
  } cases[] = {
      {"two-elements.phml", {upper, "model"}, 1, "invalid <import>: 2\n"},
      // Module ids are compared as text.
      {"two-elements.phml", {lower, "model"}, 1, "no such <import>\n"},
      {"other-namespace.phml", {kInner, "model"}, 1, "no such <import>\n"},
      {"model.phml", {"0f6a1c2e", "model"}, 1, "invalid UUID: 0f6a1c2e\n"},
      {"model.phml", {"-h", kInner, "model"}, 0, usage},
  };
  for (const Case& c : cases) {
    Sandbox box;
    box.CopyFixture("imports/" + c.fixture, "model.phml");
    CreateModelDb(box.Path("model"), box.Path("model.phml"), "");
    Result r = box.Run("ostrel-importdump", c.args);
    EXPECT_EQ(r.status, c.status) << c.err;
    // Every case is compared by prefix first, which is all the usage case can ask for, as its
    // option list follows. The other cases are then compared in full, so extra text after a
    // message fails too.
    EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
    if (c.err != usage) {
      EXPECT_EQ(r.err, c.err);
    }
    // The first argument is the module id except in the -h case, where this looks for -h.xml; the
    // check for kInner below covers that case.
    EXPECT_FALSE(box.Exists(c.args.empty() ? "" : c.args[0] + ".xml")) << c.err;
    EXPECT_FALSE(box.Exists(std::string(kInner) + ".xml")) << c.err;
  }
}

TEST(ImportDump, MalformedModelFile) {
  Sandbox box;
  box.Write("model.phml", "<insilico-model><module-set>");
  // The database stores the absolute path, so the message shows that path and not the name
  // relative to the sandbox. The UUID is a valid one, which leaves the unclosed elements as the
  // cause of the failure.
  CreateModelDb(box.Path("model"), box.Path("model.phml"), "");
  Result r = box.Run("ostrel-importdump", {kInner, "model"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "xml file seems malformed: " + box.Path("model.phml") + "\n");
}

}  // namespace
