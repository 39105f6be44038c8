// The imported modules of a PHML model with one external and one internal SBML import, from
// the model file through ostrel-phml, ostrel-importdumpall, ostrel-sbmlall (with a stub
// converter) and ostrel-combineall to the combine files. The job and temporary directories
// have blanks and $ in their paths.
#include <gtest/gtest.h>

#include <string>

#include <boost/filesystem/operations.hpp>

#include "database.h"
#include "fixtures.h"
#include "support/model_db.h"
#include "support/program.h"

using imports_test::kInner;
using imports_test::kOuter;
using imports_test::ScopedTmpdir;
using imports_test::StoredModelFile;
using testing_support::ExecSql;
using testing_support::Result;
using testing_support::Sandbox;

namespace {

TEST(ImportChain, ModelWithExternalAndInternalImportReachesTheCombineFiles) {
  Sandbox box;
  ScopedTmpdir tmp(box.dir());
  const std::string job = box.Path("job $HOME x");
  boost::filesystem::create_directories(job);
  const std::string db = job + "/model db";
  box.CopyFixture("imports/model.phml", "job $HOME x/model.phml");
  const std::string outer = kOuter, inner = kInner;
  // The loader stores the modules and imports; the quantities and bridges are added with SQL.
  // The outer module (external import) sets the SBML parameter k from A and gets S into
  // Out; the inner module (internal import) has one quantity and no bridges.
  ASSERT_EQ(SaveModelFile(db.c_str(), (job + "/model.phml").c_str()), 1);
  Result r = box.Run("ostrel-phml", {db});
  ASSERT_EQ(r.status, 0) << r.err;
  ExecSql(db,
          "INSERT INTO units VALUES (1, 'second');"
          "INSERT INTO pqs VALUES (1, 's', 1, 1, 'A', NULL);"
          "INSERT INTO pqs VALUES (1, 'v', 4, 1, 'Out', NULL);"
          "INSERT INTO pqs VALUES (2, 's', 1, 1, 'rate', NULL);"
          "INSERT INTO bridges VALUES (1, 'set', 'parameter', 'k');"
          "INSERT INTO bridges VALUES (2, 'get', 'species', 'S');");

  r = box.Run("ostrel-importdumpall", {db});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, outer + "\n" + inner + "\n");
  box.Write("importdumpall.txt", r.out);
  EXPECT_EQ(StoredModelFile(box.Path(outer + ".db")), job + "/decay.xml");
  EXPECT_EQ(StoredModelFile(box.Path(inner + ".db")), box.Path(inner + ".xml"));
  EXPECT_EQ(box.Read(inner + ".xml").substr(0, 45),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sbml ");

  // The stub converter checks that it got an import database and prints a module's text.
  box.Write("stub.sh",
            "test -f \"$1\" || exit 9\n"
            "case \"$1\" in\n" +
            outer + ".db) printf 'o sbml:S 10 (times %%sbml:k %%sbml:S)\\nc sbml:k 0.5\\n';;\n" +
            inner + ".db) printf 'c sbml:r 0.2\\n';;\nesac\n");
  r = box.Run("ostrel-sbmlall", {"--sbml", "sh stub.sh", "importdumpall.txt"});
  ASSERT_EQ(r.status, 0) << r.err;
  box.Write("sbmlall.txt", r.out);
  ASSERT_EQ(r.out.size(), 2 * (37 + tmp.dir().size() + 25)) << r.out;
  EXPECT_EQ(r.out.substr(0, 37 + tmp.dir().size() + 1), outer + " " + tmp.dir() + "/");

  r = box.Run("ostrel-combineall", {"sbmlall.txt", db, "combine-name.txt", "combine-value.txt",
                                    "combine-function.txt", "combine-ode.txt"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(box.Read("combine-name.txt"),
            outer + " x 5 sbml:S\n" + outer + " v 6 sbml:k\n" + inner + " s 2 sbml:r\n");
  EXPECT_EQ(box.Read("combine-value.txt"),
            outer + " (eq %sbml:S 10)\n" + inner + " (eq %sbml:r 0.2)\n");
  EXPECT_EQ(box.Read("combine-function.txt"),
            outer + " (eq %Out %sbml:S)\n" + outer + " (eq %sbml:k %A)\n");
  EXPECT_EQ(box.Read("combine-ode.txt"),
            outer + " (eq (diff (bvar %time) %sbml:S) (times %sbml:k %sbml:S))\n");
}

}  // namespace
