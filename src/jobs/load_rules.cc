// The rule tables of load.mk: one part per language, the run-mode rules and the shared part.
#include "jobs/load_rules.h"

#include "nul.h"

namespace jobs {

namespace {

// Recipes and rules that several languages share.
const char kJoin[] = "ostrel-concat $^ $@";
const char kCopy[] = "ostrel-concat $< $@";
const char kLayout[] = "ostrel-layout $^ $@";
const Block kLayoutOfNames{"layout: modeldb name.txt", {kLayout}};
const Block kFlow{"flow.txt: modeldb layout", {"ostrel-flow $^ > $@"}};
const Block kStatementOfOdes{"statement.txt: function.txt ode.txt", {kJoin}};
const Block kOverwriteCopy{"overwrite: init", {kCopy}};
const Block kParam{"param: layout", {"ostrel-param $^ > $@"}};
const Block kVar{"var: layout", {"ostrel-var $^ > $@"}};

// The side products of ostrel-combineall, named in its recipe and in the rule that says
// they come with combineall.txt.
const std::string kCombineFiles =
    "combine-name.txt combine-value.txt combine-function.txt combine-ode.txt";

Blocks PhmlPart() {
  Blocks part = {
      {"MODEL_LANG = phml", {}},
      {"modeldb: model", {kCopy, "ostrel-phml $@"}},
      {"extra-a.txt: model", {"ostrel-extra -a $< > $@"}},
      {"extra-b.txt: model", {"ostrel-extra -b $< > $@"}},
      {"impl-sv.txt: model", {"ostrel-impl -s -v $< > $@"}},
      {"impl-vx.txt: model", {"ostrel-impl -v -x $< > $@"}},
      {"iv.txt: model", {"ostrel-iv $< > $@"}},
      {"nc: modeldb", {"ostrel-nc $< method.txt > $@"}},
      {"method.txt: nc", {}},
      {"unit: modeldb", {"ostrel-unit $< > $@"}},
      {"tsc.txt: modeldb", {"ostrel-tsc $< tsc.bin > $@"}},
      {"tsc.bin: tsc.txt", {}},
      {"importdumpall.txt: modeldb", {"ostrel-importdumpall $< > $@"}},
      {"sbmlall.txt: importdumpall.txt", {"ostrel-sbmlall $^ > $@"}},
      {"combineall.txt: sbmlall.txt modeldb",
       {"ostrel-combineall $^ " + kCombineFiles + " > $@"}},
      {kCombineFiles + ": combineall.txt", {}},
      {"value.txt: impl-sv.txt iv.txt tsc.txt combine-value.txt combine-function.txt", {kJoin}},
      {"layout: modeldb combine-name.txt", {kLayout}},
      kFlow,
  };
  Append(CompileRules("value.txt", "ostrel-assign", StemNames("const"), "$"), &part);
  Append(CompileRules("extra-a.txt", "ostrel-event", StemNames("after"), "$"), &part);
  Append(CompileRules("extra-b.txt", "ostrel-event", StemNames("before"), "$"), &part);
  Append({
             {"statement.txt: impl-vx.txt tsc.txt combine-function.txt combine-ode.txt", {kJoin}},
             {"init: tsc.bin layout const-bc flow.txt", {"ostrel-init --input-timeseries $^ $@"}},
             {"overwrite: modeldb layout init", {"ostrel-overwrite $^ $@"}},
             kParam,
             {"unitoftime: unit", {"ostrel-unitoftime < $^ > $@"}},
             kVar,
             {"lands.txt: nc unitoftime", {"ostrel-lands $^ > $@"}},
             {"load: nc overwrite param unitoftime var", {}},
         },
         &part);
  return part;
}

Blocks SbmlPart() {
  Blocks part = {
      {"MODEL_LANG = sbml", {}},
      {"sbml.txt: model", {"ostrel-sbml $< > $@"}},
      {"name.txt: sbml.txt", {"ostrel-sbmlenc $< $@ value.txt function.txt ode.txt"}},
      {"value.txt function.txt ode.txt: name.txt", {}},
      {"modeldb:", {"ostrel-singleton $@"}},
      kLayoutOfNames,
      {"flow.txt:", {"ostrel-concat $@"}},
      {"input.txt: value.txt function.txt", {kJoin}},
  };
  Append(CompileRules("input.txt", "ostrel-assign", StemNames("output"), "$"), &part);
  Append({
             kStatementOfOdes,
             // An SBML model has no flows: the initial values get the null device.
             {"init: layout output-bc", {std::string("ostrel-init $^ ") + kNullDevice + " $@"}},
             kOverwriteCopy,
             kParam,
             kVar,
             {"load: overwrite param var", {}},
         },
         &part);
  return part;
}

Blocks CellmlPart() {
  Blocks part = {
      {"MODEL_LANG = cellml", {}},
      {"modeldb: model",
       {kCopy, "ostrel-cellmlpp $@", "ostrel-cellmltr $@ name.txt iv.txt function.txt ode.txt"}},
      {"name.txt iv.txt function.txt ode.txt: modeldb", {}},
      kLayoutOfNames,
      kFlow,
      {"value.txt: iv.txt function.txt", {kJoin}},
  };
  Append(CompileRules("value.txt", "ostrel-assign", StemNames("const"), "$"), &part);
  Append({kStatementOfOdes, {"init: layout const-bc flow.txt", {"ostrel-init $^ $@"}},
          kOverwriteCopy, kVar},
         &part);
  return part;
}

// In the run mode conf.txt holds the method, the run length and the step: a PHML model's
// own, fixed ones for the others. The front end appends the granularity.
Block ConfRule(Language language) {
  switch (language) {
    case Language::kPhml:
      return {"conf.txt: method.txt lands.txt", {kJoin}};
    case Language::kSbml:
      return {"conf.txt:", {"echo rk4 100 0.01 > $@"}};
    case Language::kCellml:
      break;
  }
  return {"conf.txt:", {"echo rk4 2000 0.01 > $@"}};
}

const Blocks kCommonPart = {
    {"filter: modeldb spec.txt layout", {"ostrel-filter $^ $@"}},
    {"track: filter", {"ostrel-track $< > $@"}},
    {"isdh: filter", {"ostrel-isdh $< $@"}},
    {"form.txt: db", {"ostrel-form $^ > $@"}},
    {"generated:", {"ostrel-singleton $@"}},
    {"generated-layout: generated form.txt", {kLayout}},
};

// The full output selection, made only when spec.txt is missing: layout is an order-only
// prerequisite, so a selection that the front end copied in before the make run is kept
// although layout is made after it.
const Block kSpecRule{"spec.txt: | layout", {"ostrel-spec layout > $@"}};

}  // namespace

bool LanguageOfLine(const std::string& line, Language* language) {
  static const struct {
    const char* prefix;
    Language language;
  } kPrefixes[] = {{"isml", Language::kPhml},
                   {"phml", Language::kPhml},
                   {"cellml", Language::kCellml},
                   {"sbml", Language::kSbml}};
  for (const auto& p : kPrefixes) {
    if (line.compare(0, std::char_traits<char>::length(p.prefix), p.prefix) == 0) {
      *language = p.language;
      return true;
    }
  }
  return false;
}

Blocks LoadRules(Language language, bool run_mode) {
  Blocks blocks;
  switch (language) {
    case Language::kPhml:
      blocks = PhmlPart();
      break;
    case Language::kSbml:
      blocks = SbmlPart();
      break;
    case Language::kCellml:
      blocks = CellmlPart();
      break;
  }
  if (run_mode) blocks.push_back(ConfRule(language));
  Append(kCommonPart, &blocks);
  if (run_mode) blocks.push_back(kSpecRule);
  return blocks;
}

}  // namespace jobs
