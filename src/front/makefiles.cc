// The front ends' makefiles, block by block.
#include "front/makefiles.h"

#include <string>

namespace front {

namespace {

// The two rules that end run.mk and open.mk: the model's language, and its load rules.
void AppendLoadRules(jobs::Blocks* blocks) {
  jobs::Append({{"load.mk: file.txt model", {"ostrel-loadconfig run < $< > $@"}},
                {"file.txt: model", {"ostrel-file $< > $@"}}},
               blocks);
}

}  // namespace

jobs::Blocks RunMakefile(std::optional<int32_t> granularity) {
  jobs::Blocks blocks = {
      {".PHONY: all", {}},
      {"all: Makefile", {"$(MAKE)"}},
      {"Makefile: load.mk conf.txt",
       {"echo JOBS = 0 > $@", "echo include load.mk >> $@",
        "ostrel-taskconfig run conf.txt >> $@"}},
      {"conf.txt: load.mk",
       {"$(MAKE) -f load.mk $@", "echo " + std::to_string(granularity.value_or(1)) + " >> $@"}},
  };
  AppendLoadRules(&blocks);
  return blocks;
}

jobs::Blocks OpenMakefile() {
  jobs::Blocks blocks = {
      {".PHONY: all", {}},
      {"all: load.mk", {"$(MAKE) -f load.mk load"}},
  };
  AppendLoadRules(&blocks);
  return blocks;
}

jobs::Blocks ExecMakefile() {
  return {
      {".PHONY: all", {}},
      {"all: x.mk", {"$(MAKE) -f $<"}},
      {"x.mk: x.db", {"ostrel-sedml $<", "ostrel-phsp $< > $@"}},
  };
}

}  // namespace front
