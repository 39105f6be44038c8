// Entities in the model document, for every program that reads it with the XML library:
// those declared in the document are expanded where they stand; nothing outside the document
// is ever read, so a reference to an external entity, or to one the unloaded external DTD
// would declare, fails with one line and status 1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "loader/loader_support.h"
#include "support/load.h"
#include "support/model_db.h"
#include "support/program.h"

using testing_support::Result;
using testing_support::Sandbox;
using Rows = std::vector<std::string>;

namespace {

const char kModule[] = "00000000-0000-4000-8000-000000000041";

// A model whose module name, time span, implementation and internal import are written with
// the entities nm, T and v; doctype is the document type declaration.
std::string Model(const std::string& doctype, const std::string& name = "&nm;") {
  return "<?xml version=\"1.0\"?>\n" + doctype +
         "\n<insilico-model xmlns=\"http://www.physiome.jp/ns/insilicoml\">"
         "<header><numerical-configuration>"
         "<simulation-time-span unit-id=\"1\">&T;</simulation-time-span>"
         "</numerical-configuration></header>"
         "<module-set><module module-id=\"" +
         std::string(kModule) + "\" type=\"functional-unit\"><property><name>" + name +
         "</name></property>"
         "<physical-quantity physical-quantity-id=\"1\" type=\"static-parameter\"><name>k</name>"
         "<implementation><definition type=\"ae\" format=\"mathml\"><math><apply><eq/>"
         "<ci>k</ci><cn>&v;</cn></apply></math></definition></implementation>"
         "</physical-quantity>"
         "<import type=\"internal\" format=\"sbml\"><sbml "
         "xmlns=\"http://www.sbml.org/sbml/level2/version4\">"
         "<model name=\"&nm;\"/></sbml></import>"
         "</module></module-set></insilico-model>\n";
}

const char kInternal[] =
    "<!DOCTYPE insilico-model [<!ENTITY nm \"Membrane\"><!ENTITY T \"10\"><!ENTITY v \"1.5\">"
    "<!ENTITY ext SYSTEM \"secret.txt\">]>";

// A sandbox holding secret.txt (which no program may read), model.phml and the database
// modeldb naming it.
struct ModelBox {
  explicit ModelBox(const std::string& document) {
    box.Write("secret.txt", "SECRET");
    box.Write("ext.dtd", "<!ENTITY nm \"FromTheDtd\"><!ENTITY T \"1\"><!ENTITY v \"2\">");
    testing_support::WriteModel(box, document);
  }
  Sandbox box;
};

TEST(Entities, InternalEntitiesAreExpandedByEveryReader) {
  ModelBox m(Model(kInternal));
  Result load = m.box.Run("ostrel-phml", {"modeldb"});
  ASSERT_EQ(load.status, 0) << load.err;
  EXPECT_EQ(testing_support::QueryRows(m.box.Path("modeldb"), "SELECT name FROM modules"),
            Rows{"Membrane"});
  EXPECT_EQ(testing_support::QueryRows(m.box.Path("modeldb"), "SELECT sts_value FROM ncs"),
            Rows{"10"});
  EXPECT_EQ(testing_support::QueryRows(m.box.Path("modeldb"), "SELECT math FROM impls"),
            Rows{" (eq %k 1.5)"});

  Result impl = m.box.Run("ostrel-impl", {"modeldb"});
  EXPECT_EQ(impl.status, 0) << impl.err;
  EXPECT_EQ(impl.out, std::string(kModule) + " (eq %k 1.5)\n");

  Result file = m.box.Run("ostrel-file", {"modeldb"});
  EXPECT_EQ(file.out, "isml\n");

  Result dump = m.box.Run("ostrel-importdump", {kModule, "modeldb"});
  EXPECT_EQ(dump.status, 0) << dump.err;
  EXPECT_NE(m.box.Read(std::string(kModule) + ".xml").find("<model name=\"Membrane\"/>"),
            std::string::npos)
      << m.box.Read(std::string(kModule) + ".xml");
}

TEST(Entities, NothingOutsideTheDocumentIsRead) {
  struct Case {
    const char* what;
    std::string document;
    std::string line;  // the one line, after the model file's path
    std::string uri;   // and then the refused file's path, if any
  };
  const std::string refused = ": I/O error : external entity not loaded: ";
  const std::vector<Case> cases = {
      {"external general entity", Model(kInternal, "&ext;"), refused, "secret.txt"},
      {"external parameter entity",
       Model("<!DOCTYPE insilico-model [<!ENTITY % pe SYSTEM \"ext.dtd\"> %pe;]>"), ":2" + refused,
       "ext.dtd"},
      {"entity of the external DTD", Model("<!DOCTYPE insilico-model SYSTEM \"ext.dtd\">"),
       ":3: parser error : Entity 'T' not defined", ""},
  };
  for (const Case& c : cases) {
    ModelBox m(c.document);
    for (const char* program :
         {"ostrel-phml", "ostrel-file", "ostrel-impl", "ostrel-extra", "ostrel-iv"}) {
      Result r = m.box.Run(program, {"modeldb"});
      EXPECT_EQ(r.status, 1) << program << ", " << c.what;
      EXPECT_EQ(r.err,
                m.box.Path("model.phml") + c.line + (c.uri.empty() ? "" : m.box.Path(c.uri)) + "\n")
          << program << ", " << c.what;
      EXPECT_EQ(r.out.find("SECRET"), std::string::npos) << program << ", " << c.what;
    }
    EXPECT_EQ(testing_support::QueryRows(m.box.Path("modeldb"), "SELECT name FROM sqlite_master"),
              Rows{"input"})
        << c.what;
    Result dump = m.box.Run("ostrel-importdump", {kModule, "modeldb"});
    EXPECT_EQ(dump.status, 1) << c.what;
    EXPECT_EQ(dump.err, "xml file seems malformed: " + m.box.Path("model.phml") + "\n") << c.what;
    EXPECT_FALSE(m.box.Exists(std::string(kModule) + ".xml")) << c.what;
  }
}

}  // namespace
