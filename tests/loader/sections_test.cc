// ostrel-phml on the sections below the module level: units and the numerical configuration,
// ports, imports and time series, templates, instances with target values, and edges. Rows
// written, messages, and that a failure commits nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database.h"
#include "loader/loader_support.h"
#include "support/model_db.h"
#include "support/uuids.h"

using loader_test::Document;
using loader_test::Load;
using testing_support::WithUuids;
using Rows = std::vector<std::string>;

namespace {

// A module set of one saved module @M holding content after its property.
std::string ModuleM(const std::string& content) {
  // The property comes first because a port, import or timeseries can only be stored for a module
  // that is already saved; the last case of the PhmlPorts failures shows the refusal. As the only
  // module it gets rowid 1, the leading 1 in the expected rows of ports, imports and timeseries.
  return "<module-set><module module-id='@M' type='functional-unit'><property><name>m</name>"
         "</property>" +
         content + "</module></module-set>";
}

std::string Header(const std::string& content) {
  return "<header><numerical-configuration>" + content + "</numerical-configuration></header>";
}

struct Failure {
  std::string content;
  std::string message;
};

void ExpectFailures(const std::vector<Failure>& cases) {
  for (const Failure& c : cases) {
    // The same replacement runs over the document and the message, so a message may name @M and
    // match the id that was loaded.
    Load load(WithUuids(Document(c.content)));
    EXPECT_EQ(load.result().status, 1) << c.content;
    EXPECT_EQ(load.result().err, WithUuids(c.message) + "\n") << c.content;
    EXPECT_EQ(load.LoadedObjects(), Rows{}) << c.content;
  }
}

TEST(PhmlUnits, RowsOfUnitsAndElements) {
  // The unit id x is not a number and is stored as 0 without an error, whereas -1 is refused in
  // the failures below. A space in a unit name is allowed, a tab is not.
  Load load(Document(
      "<unit-set>"
      "<unit unit-id='5'><name>a b</name></unit>"
      "<unit unit-id='7'><name>km</name><element unit-id='5' prefix='kilo' exponent='0'/>"
      "<element unit-id='5' exponent='2' multiplier='1.5' offset='-3'/></unit>"
      "<unit unit-id='x'><name>none</name></unit>"
      "</unit-set>"));
  ASSERT_EQ(load.result().status, 0) << load.result().err;
  EXPECT_EQ(load.Rows("SELECT rowid, * FROM units"), (Rows{"1|5|a b", "2|7|km", "3|0|none"}));
  // Columns are unit, base unit, exponent, prefix, multiplier and offset. The prefix kilo becomes
  // 3, and exponent 0 is stored as NULL, the same as no exponent. The second element gives no
  // prefix, so its fourth column is NULL, while 2, 1.5 and -3 come back as floating-point values.
  EXPECT_EQ(load.Rows("SELECT * FROM elements"),
            (Rows{"2|5|NULL|3|NULL|NULL", "2|5|2.0|NULL|1.5|-3.0"}));
}

TEST(PhmlUnits, NumericalConfigurationAndTimeDiscretizations) {
  Load full(Document(Header(
      "<algorithm><random-generator type='t' name='mt' seed='42'/><integration name='euler'/>"
      "</algorithm><simulation-time-span unit-id='2' other='x'>10</simulation-time-span>")));
  ASSERT_EQ(full.result().status, 0) << full.result().err;
  EXPECT_EQ(full.Rows("SELECT rg_name, rg_seed, integration, typeof(sts_unit_id), sts_unit_id, "
                      "sts_value FROM ncs"),
            Rows{"mt|42|euler|integer|2|10"});

  // Time discretizations without a row: unit id below 1 and a step without text (both said
  // and passed over), no step, the empty form; the last step given counts.
  Load partial(Document(Header(
      "<time-discretization unit-id='0'><step>1</step></time-discretization>"
      "<time-discretization unit-id='1'><step/></time-discretization>"
      "<time-discretization unit-id='1'/>"
      "<time-discretization unit-id='2'><step>1</step><other><step>2</step></other>"
      "</time-discretization>")));
  ASSERT_EQ(partial.result().status, 0) << partial.result().err;
  // Status 0 with text on the error stream: these two faults are only reported, in document order,
  // and the load goes on. A bad unit id on the simulation time span, by contrast, ends the load,
  // as the failures below show.
  EXPECT_EQ(partial.result().err,
            "invalid unit-id of <time-discretization>\nmissing body of <step>\n");
  // The ncs row is written even without an algorithm or time span; the missing unit id then shows
  // as 0 and not as NULL.
  EXPECT_EQ(partial.Rows("SELECT * FROM ncs"), Rows{"NULL|NULL|NULL|0|NULL"});
  // The step nested in other replaces the direct one, so the value is 2 and not 1; a step counts
  // at more than one depth.
  EXPECT_EQ(partial.Rows("SELECT * FROM tds"), Rows{"2|2|NULL"});
  EXPECT_EQ(partial.Rows("SELECT * FROM time_unit"), Rows{});
}

TEST(PhmlUnits, Failures) {
  // Ends after the name, when the unit can already take elements, so a case adds its element and
  // both closing tags.
  const std::string unit_set = "<unit-set><unit unit-id='7'><name>u</name>";
  // The unit with id -1 has no name either, but the id is reported, so it is checked first. The
  // two bytes c3 a9 are valid UTF-8, so the document parses and it is the loader's own check of
  // unit names that refuses them. The prefix Kilo fails although kilo is known, so case counts. An
  // element with id 7 inside unit 7 would define the unit by itself.
  ExpectFailures({
      {"<unit-set><unit unit-id='-1'/></unit-set>", "invalid unit-id -1"},
      {"<unit-set><unit><name>u</name></unit></unit-set>", "missing unit-id of <unit>"},
      {"<unit-set><unit unit-id='1'><name>a\tb</name></unit></unit-set>",
       "unit name contains invalid character: \"a\tb\""},
      {"<unit-set><unit unit-id='1'><name>\xc3\xa9</name></unit></unit-set>",
       "unit name contains invalid character: \"\xc3\xa9\""},
      {"<unit-set><unit unit-id='1'><foo/></unit></unit-set>", "unknown child of <unit>: foo"},
      {"<unit-set><unit unit-id='1'></unit></unit-set>", "missing <name> of <unit>"},
      {"<unit-set><unit unit-id='1'><element unit-id='2'/><name>u</name></unit></unit-set>",
       "<element> comes before <name> of <unit>"},
      {unit_set + "<element unit-id='-2'/></unit></unit-set>", "invalid unit-id of <element>"},
      {unit_set + "<element unit-id='7'/></unit></unit-set>",
       "unit with unit-id 7 is ill-defined by <element> with its own unit-id"},
      {unit_set + "<element unit-id='2' prefix='Kilo'/></unit></unit-set>",
       "unknown prefix of <element>: Kilo"},
      {unit_set + "<element unit-id='2' foo='1'/></unit></unit-set>",
       "unknown attribute of <element>: foo"},
      {unit_set + "<element prefix='milli'/></unit></unit-set>", "missing unit-id of <element>"},
      {"<unit-set><unit unit-id='1'><name>a</name></unit><unit unit-id='1'><name>b</name>"
       "</unit></unit-set>",
       "unit-id given twice: 1"},
      {Header("<foo/>"), "unknown child of <numerical-configuration>: foo"},
      {Header("<algorithm><foo/></algorithm>"), "unknown child of <algorithm>: foo"},
      {Header("<algorithm><random-generator name='a' foo='b'/></algorithm>"),
       "unknown attribute of <random-generator>: foo"},
      {Header("<algorithm><random-generator seed='1'/></algorithm>"),
       "missing name of <random-generator>"},
      {Header("<algorithm><integration type='x'/></algorithm>"),
       "unknown attribute of <integration>: type"},
      {Header("<algorithm><integration/></algorithm>"), "missing name of <integration>"},
      {Header("<simulation-time-span unit-id='0'>1</simulation-time-span>"),
       "invalid unit-id of <simulation-time-span>: 0"},
      {Header("<simulation-time-span>1</simulation-time-span>"),
       "missing unit-id of <simulation-time-span>"},
      {Header("<simulation-time-span unit-id='1'>1\n</simulation-time-span>"),
       "<simulation-time-span> contains invalid character: \"1\n\""},
      {Header("<time-discretization unit-id='1'><step>0.1\t</step></time-discretization>"),
       "<step> contains invalid character: \"0.1\t\""},
  });
}

TEST(PhmlPorts, RowsOfPortsImportsAndTimeseries) {
  Load load(WithUuids(Document(ModuleM(
      "<port port-id='1'/>"
      "<port port-id='2' direction='in' ref-physical-quantity-id='3' multiple='true'/>"
      "<import type='external' format='sbml' iref='sub/m.xml' xref='x'/>"
      "<import type='external' format='sbml' iref='/x/m.xml'/>"
      "<import type='external' format='sbml' xref='http://example.org/m.xml' zref='z'/>"
      "<import type='external' format='sbml' zref='z'/>"
      "<import type='internal' format='sbml' iref='m.xml' xref='x'/>"
      "<timeseries timeseries-id='4' name='n' format='isd' iref='../data/\xc3\xa9.isd'/>"))));
  ASSERT_EQ(load.result().status, 0) << load.result().err;
  const std::string dir = load.box().dir();
  EXPECT_EQ(load.Rows("SELECT * FROM ports"),
            (Rows{"1|1|NULL|NULL|NULL", "1|2|in|3|true"}));
  // For an external import iref wins over xref: a relative iref is put behind the model file's
  // directory, an absolute one is kept. Without iref the xref is used unchanged, and zref alone
  // counts as a reference but leaves NULL. An internal import drops the references it has.
  EXPECT_EQ(load.Rows("SELECT * FROM imports"),
            (Rows{"1|external|" + dir + "/sub/m.xml", "1|external|/x/m.xml",
                  "1|external|http://example.org/m.xml", "1|external|NULL",
                  "1|internal|NULL"}));
  // The path is only joined to the directory, so ../ stays in it and the non-ASCII name is kept
  // byte for byte.
  EXPECT_EQ(load.Rows("SELECT module_rowid, typeof(timeseries_id), timeseries_id, format, ref "
                      "FROM timeseries"),
            Rows{"1|integer|4|isd|" + dir + "/../data/\xc3\xa9.isd"});
}

// A model file named by a relative path resolves against the directory the loader runs in.
TEST(PhmlPorts, RelativeModelFileName) {
  testing_support::Sandbox box;
  box.Write(
      "job/model.phml",
      WithUuids(Document(ModuleM("<timeseries timeseries-id='1' format='isd' iref='t.isd'/>"))));
  ASSERT_EQ(SaveModelFile(box.Path("modeldb").c_str(), "job/model.phml"), 1);
  testing_support::Result r = box.Run("ostrel-phml", {"modeldb"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The directory part job of the model file's name counts, so t.isd is placed beside the model
  // and not beside modeldb.
  EXPECT_EQ(testing_support::QueryRows(box.Path("modeldb"), "SELECT ref FROM timeseries"),
            Rows{box.dir() + "/job/t.isd"});
}

TEST(PhmlPorts, Failures) {
  // The timeseries with foo also lacks format and iref, yet the attribute is reported, so unknown
  // attributes are found before missing ones. ModuleM cannot express an import before the
  // property, so the last case spells out its own module.
  ExpectFailures({
      {ModuleM("<port port-id='1' direction='inout'/>"), "unknown direction of <port>: inout"},
      {ModuleM("<port port-id='1' foo='1'/>"), "unknown attribute of <port>: foo"},
      {ModuleM("<port direction='in'/>"), "missing port-id of <port>: @M"},
      {ModuleM("<import type='both' format='sbml'/>"), "unknown type of <import>: both"},
      {ModuleM("<import type='internal' format='cellml'/>"),
       "unknown format of <import>: cellml"},
      {ModuleM("<import type='internal' format='sbml' foo='1'/>"),
       "unknown attribute of <import>: foo"},
      {ModuleM("<import format='sbml'/>"), "missing type of <import>"},
      {ModuleM("<import type='internal'/>"), "missing format of <import>"},
      {ModuleM("<import type='external' format='sbml'/>"), "external <import> without reference"},
      {ModuleM("<timeseries timeseries-id='1' format='csv' iref='t'/>"),
       "unknown format of <timeseries>: csv"},
      {ModuleM("<timeseries timeseries-id='1' foo='1'/>"),
       "unknown attribute of <timeseries>: foo"},
      {ModuleM("<timeseries format='isd' iref='t'/>"), "missing timeseries-id of <timeseries>"},
      {ModuleM("<timeseries timeseries-id='1' iref='t'/>"), "missing format of <timeseries>"},
      {ModuleM("<timeseries timeseries-id='1' format='isd'/>"), "missing iref of <timeseries>"},
      {"<module-set><module module-id='@M' type='capsule'><import type='internal' "
       "format='sbml'/><property><name>m</name></property></module></module-set>",
       "module is not saved yet: @M"},
  });
}

TEST(PhmlTemplates, RowsOfTemplatesInstancesAndEdges) {
  auto module = [](const std::string& id, const std::string& content) {
    return "<module module-id='" + id + "' type='functional-unit'><property><name>n</name>" +
           content + "</property></module>";
  };
  // Two parts must leave no row: the instance @K, which has no instance-of, and the edge of type
  // other. That edge has an unknown attribute and an empty tail, both errors on a functional edge,
  // so an edge of such a type is passed over with its content.
  Load load(WithUuids(Document(
      "<module-set>" + module("@R", "<template state='true'/>") +
      module("@M", "<template state='true'/><capsulation><capsulated-by module-id='@R'/>"
                   "</capsulation>") +
      module("@A", "") + module("@B", "") + module("@C", "") + "</module-set>"
      "<template-set><template template-id='T' ref-module-id='@R'><x/></template></template-set>"
      "<instance-set>"
      "<instance module-id='@I' label='first'><instance-of template-id='T'/>"
      "<target-module module-id='@M'>"
      "<target-physical-quantity physical-quantity-id='2'>"
      "<definition type='ae' format='mathml'><math><apply><eq/><ci>x</ci><cn>1.5</cn></apply>"
      "</math></definition></target-physical-quantity>"
      "</target-module></instance>"
      "<instance module-id='@J'><instance-of template-id='T'/></instance>"
      "<instance module-id='@K'/>"
      "</instance-set>"
      "<edge-set>"
      "<edge type='other' foo='bar'><tail/></edge>"
      "<edge edge-id='e' type='forwarding' multiple='x'><tail module-id='@A' port-id='1'/>"
      "<tail module-id='@B' port-id='3'/><head module-id='@C' port-id='2'/></edge>"
      "</edge-set>")));
  ASSERT_EQ(load.result().status, 0) << load.result().err;
  EXPECT_EQ(load.Rows("SELECT * FROM templates"), WithUuids(Rows{"T|@R"}));
  EXPECT_EQ(load.Rows("SELECT rowid, * FROM instances"),
            WithUuids(Rows{"1|@I|T|first", "2|@J|T|NULL"}));
  // Rowids link the levels: the first 1 is the tms row's own, the second is the instance @I, and
  // the tpqs row below starts with the 1 of this target module.
  EXPECT_EQ(load.Rows("SELECT rowid, * FROM tms"), WithUuids(Rows{"1|1|@M"}));
  // The formula is stored in prefix form with a leading space, and the identifier x becomes %x.
  // The 2 is the physical-quantity-id.
  EXPECT_EQ(load.Rows("SELECT * FROM tpqs"), Rows{"1|2| (eq %x 1.5)"});
  // Of two tails the later one is kept, so the row starts from @B port 3 and @A port 1 is gone.
  EXPECT_EQ(load.Rows("SELECT typeof(tail_port_id), typeof(head_port_id), * FROM edges"),
            WithUuids(Rows{"integer|integer|@B|3|@C|2"}));
}

TEST(PhmlTemplates, Failures) {
  auto instance = [](const std::string& content) {
    return "<instance-set><instance module-id='I'>" + content + "</instance></instance-set>";
  };
  // With type functional the faults inside are looked at; the edge of type other in the test above
  // is passed over, faults and all.
  auto edge = [](const std::string& content) {
    return "<edge-set><edge type='functional'>" + content + "</edge></edge-set>";
  };
  const std::string tail = "<tail module-id='A' port-id='1'/>";
  const std::string head = "<head module-id='B' port-id='1'/>";
  ExpectFailures({
      {"<template-set><template template-id='T' ref-module-id='M' foo='1'/></template-set>",
       "unknown attribute of <template>: foo"},
      {"<template-set><template ref-module-id='M'/></template-set>",
       "missing template-id of <template>"},
      {"<template-set><template template-id='T'/></template-set>",
       "missing ref-module-id of <template>: T"},
      {"<instance-set><instance module-id='I' foo='1'/></instance-set>",
       "unknown attribute of <instance>: foo"},
      {"<instance-set><instance label='l'/></instance-set>", "missing module-id of <instance>"},
      {instance("<instance-of/>"), "missing template-id of <instance-of>: I"},
      {instance("<instance-of template-id='T'/><target-module/>"),
       "missing module-id of <target-module>: I"},
      {instance("<target-module module-id='M'/><instance-of template-id='T'/>"),
       "instance is not saved yet: I"},
      {instance("<instance-of template-id='T'/><target-module module-id='M'>"
                "<target-physical-quantity physical-quantity-id='0'/></target-module>"),
       "invalid physical-quantity-id of <target-physical-quantity>: M"},
      {instance("<instance-of template-id='T'/><target-module module-id='M'>"
                "<target-physical-quantity/></target-module>"),
       "missing physical-quantity-id of <target-physical-quantity>: M"},
      {instance("<instance-of template-id='T'/><target-module module-id='M'>"
                "<target-physical-quantity physical-quantity-id='1'><definition><math>"
                "<ci/></math></definition></target-physical-quantity></target-module>"),
       "missing body of <ci>"},
      {"<edge-set><edge type='functional' foo='1'/></edge-set>", "unknown attribute of <edge>: foo"},
      {"<edge-set><edge edge-id='1'/></edge-set>", "missing type of <edge>"},
      {edge("<tail module-id='A' port-id='1' foo='1'/>" + head), "unknown attribute of <tail>: foo"},
      {edge("<tail port-id='1'/>" + head), "missing module-id of <tail>"},
      {edge(tail + "<head module-id='B'/>"), "missing port-id of <head>"},
      {edge("<tail module-id='A'/>" + head), "missing port-id of <tail>"},
      {edge(tail + "<head port-id='1'/>"), "missing module-id of <head>"},
      {edge(tail + "<head module-id='B' port-id='1' foo='1'/>"), "unknown attribute of <head>: foo"},
      {edge(head), "missing <tail> of <edge>"},
      {edge(tail), "missing <head> of <edge>"},
  });
}

// A document that uses every element the loader reads gives exactly the reviewed rows of
// every table it fills (the rowid first; the sandbox's directory written as $DIR).
TEST(PhmlLoad, EveryElementMatchesTheReviewedDump) {
  Load load(testing_support::ReadFile(testing_support::FixturePath("loader/every-element.phml")));
  ASSERT_EQ(load.result().status, 0) << load.result().err;
  std::string dump;
  // The order of this list has to match the fixture: each table contributes a heading such as --
  // units, followed by its rows, and an empty table leaves just the heading. A table added here
  // has to be added to the fixture too.
  for (const char* table : {"units", "elements", "ncs", "tds", "modules", "pqs", "ivs", "impls",
                            "refports", "refts", "extras", "bridges", "ports", "imports",
                            "timeseries", "templates", "instances", "tms", "tpqs", "edges",
                            "trees"}) {
    dump += std::string("-- ") + table + "\n";
    for (const std::string& row : load.Rows(std::string("SELECT rowid, * FROM ") + table))
      dump += row + "\n";
  }
  const std::string dir = load.box().dir() + "/";
  // Goes on until no path is left, as several rows can hold one. For example the directory
  // followed by sub/m.xml becomes $DIR/sub/m.xml. The replacement does not contain the directory,
  // so the loop ends.
  for (size_t at; (at = dump.find(dir)) != std::string::npos;) dump.replace(at, dir.size(), "$DIR/");
  EXPECT_EQ(dump, testing_support::ReadFile(testing_support::FixturePath("loader/every-element.dump")));
}

}  // namespace
