// ostrel-file and ostrel-concat run on small files: the language words, the unknown-pair
// message, copying, and the refusal to copy a file onto itself.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "database.h"
#include "namespaces.h"
#include "support/program.h"

using testing_support::Result;
using testing_support::Sandbox;

namespace {

// Checks how ostrel-file names the language of a document's root element and how ostrel-concat
// joins files into its last argument. Root builds the small documents, with a comment ahead of the
// root element and no xmlns attribute when the namespace is empty. Documents go in through
// standard input or through a model database, and the concat tests compare file contents in a
// sandbox, including what is left after a failure.
std::string Root(const std::string& name, const std::string& ns) {
  std::string attr = ns.empty() ? "" : " xmlns=\"" + ns + "\"";
  return "<?xml version=\"1.0\"?>\n<!-- model -->\n<" + name + attr + "><x/></" + name + ">\n";
}

TEST(OstrelFile, LanguageOfTheRootElement) {
  struct Case {
    std::string document;
    int status;
    std::string out, err;
  };
  const std::string phml = kPhmlNamespace;
  // Namespace and element decide together: insilico-model is phml or isml depending on the
  // namespace, and a prefix such as m: plays no part. The namespace is compared in full, so a
  // longer address starting with an accepted one is refused. In the error text it stands directly
  // after the first colon, and is left out with its own colon when there is none.
  const Case cases[] = {
      {Root("phsp", kPhspNamespace), 0, "phsp\n", ""},
      {Root("insilico-model", kPhmlNamespace), 0, "phml\n", ""},
      {Root("insilico-model", kIsmlNamespace), 0, "isml\n", ""},
      {Root("model", "http://www.cellml.org/cellml/1.1#"), 0, "cellml\n", ""},
      {Root("sbml", "http://www.sbml.org/sbml/level3/version1/core"), 0, "sbml\n", ""},
      {Root("sbml", "http://www.sbml.org/sbml/level2/version4"), 0, "sbml\n", ""},
      {Root("math", "http://www.w3.org/1998/Math/MathML"), 0, "mathml\n", ""},
      {Root("sedML", "http://sed-ml.org/"), 0, "sedml\n", ""},
      {"<m:sbml xmlns:m=\"http://www.sbml.org/sbml/level2/version4\"/>", 0, "sbml\n", ""},
      {Root("sbml", ""), 1, "", "unknown pair of namespace and element: <sbml>\n"},
      {Root("model", phml), 1, "",
       "unknown pair of namespace and element:" + phml + ": <model>\n"},
      {Root("sedML", "http://sed-ml.org/sed-ml/level1/version2"), 1, "",
       "unknown pair of namespace and element:http://sed-ml.org/sed-ml/level1/version2: "
       "<sedML>\n"},
      // The word is decided by the table's order and exact names.
      {Root("Sbml", "http://www.sbml.org/sbml/level2/version4"), 1, "",
       "unknown pair of namespace and element:http://www.sbml.org/sbml/level2/version4: "
       "<Sbml>\n"},
  };
  for (const Case& c : cases) {
    Result r = testing_support::RunProgram("ostrel-file", {}, {}, c.document);
    EXPECT_EQ(r.status, c.status) << c.document;
    EXPECT_EQ(r.out, c.out) << c.document;
    EXPECT_EQ(r.err, c.err) << c.document;
  }
}

TEST(OstrelFile, ModelNamedByDatabase) {
  Sandbox box;
  box.Write("m.xml", Root("insilico-model", kIsmlNamespace));
  ASSERT_EQ(SaveModelFile(box.Path("model").c_str(), "m.xml"), 1);
  Result r = box.Run("ostrel-file", {"model"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "isml\n");
  // The option form must give the same result as the positional argument.
  r = box.Run("ostrel-file", {"--input", "model"});
  EXPECT_EQ(r.out, "isml\n");
}

TEST(OstrelFile, Failures) {
  Sandbox box;
  ASSERT_EQ(SaveModelFile(box.Path("missing").c_str(), "nowhere.xml"), 1);
  Result r = box.Run("ostrel-file", {"missing"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("could not read the input\n"), std::string::npos) << r.err;

  // No root element: the XML library reports why.
  r = box.Run("ostrel-file", {}, "<?xml version=\"1.0\"?>\n<!-- nothing -->\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");

  // A word that cannot be written is no word.
  box.Write("m.xml", Root("sbml", "http://www.sbml.org/sbml/level2/version4"));
  ASSERT_EQ(SaveModelFile(box.Path("model").c_str(), "m.xml"), 1);
  // A shell is needed for the redirection. On Linux each write to /dev/full fails for lack of
  // space, and with buffered output that may surface only on flushing, so the program has to check
  // there as well.
  r = box.Run("sh", {"-c", "ostrel-file model > /dev/full"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "failed to write the output\n");

  r = box.Run("ostrel-file", {"-h"});
  EXPECT_NE(r.err.find("Input file name"), std::string::npos);
}

TEST(OstrelConcat, Copies) {
  Sandbox box;
  box.Write("a", "first\n");
  // The explicit length is needed because the literal would otherwise end at its leading NUL; the
  // copy must be byte for byte.
  box.Write("b", std::string("\0\1\2", 3));
  box.Write("c", std::string(10000, 'c'));
  // Existing content has to be replaced, not appended to.
  box.Write("out", "old content");
  Result r = box.Run("ostrel-concat", {"a", "b", "c", "out"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(box.Read("out"), "first\n" + std::string("\0\1\2", 3) + std::string(10000, 'c'));

  // One argument leaves an empty file, also where one existed.
  r = box.Run("ostrel-concat", {"out"});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(box.Exists("out"));
  EXPECT_EQ(box.Read("out"), "");

  // "--help" among several arguments is a file name.
  box.Write("--help", "help file");
  r = box.Run("ostrel-concat", {"--help", "out"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(box.Read("out"), "help file");
}

TEST(OstrelConcat, Failures) {
  Sandbox box;
  // Help alone leaves no file of that name.
  Result r;
  // As the only argument, help would otherwise be taken for the output and created as an empty
  // file.
  for (const char* help : {"-h", "--help"}) {
    r = box.Run("ostrel-concat", {help});
    EXPECT_FALSE(box.Exists(help));
  }

  // A missing input fails after the output has been truncated, keeping what came before.
  box.Write("a", "aaa");
  box.Write("out", "old");
  // "old" and "aaa" are equally long, so it is the content that shows the output was truncated and
  // the first input copied before the second failed.
  r = box.Run("ostrel-concat", {"a", "missing", "out"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "missing: No such file or directory\n");
  EXPECT_EQ(box.Read("out"), "aaa");

  // Here the output cannot be opened, and the message names it instead of an input.
  r = box.Run("ostrel-concat", {"a", "no/such/dir/out"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "no/such/dir/out: No such file or directory\n");
}

TEST(OstrelConcat, RefusesAnInputThatIsTheOutput) {
  Sandbox box;
  box.Write("a", "keep me");
  box.Write("b", "b");
  // The link's target is resolved from the folder the link is in, so plain "a" is enough; the hard
  // link below needs both full paths.
  ASSERT_EQ(symlink("a", box.Path("link").c_str()), 0);
  ASSERT_EQ(link(box.Path("a").c_str(), box.Path("hard").c_str()), 0);
  // The names differ in most cases, so the check must compare the files themselves. It also has to
  // cover inputs after the first, as in b, a, a.
  const std::vector<std::string> cases[] = {
      {"a", "a"}, {"b", "a", "a"}, {"link", "a"}, {"a", "link"}, {"b", "hard", "./a"}};
  for (const std::vector<std::string>& args : cases) {
    Result r = box.Run("ostrel-concat", args);
    EXPECT_EQ(r.status, 1) << args[1];
    EXPECT_EQ(r.err.rfind("input is the same file as the output: ", 0), 0u) << r.err;
    // All cases share one sandbox: the refusal must come before the output is truncated, or a
    // would be lost for the following cases too.
    EXPECT_EQ(box.Read("a"), "keep me");
  }
}

}  // namespace
