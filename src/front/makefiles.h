// The makefiles the front ends write before they start the make program: run.mk of a single
// run, open.mk of opening a model and exec.mk of a batch.
#ifndef OSTREL_FRONT_MAKEFILES_H_
#define OSTREL_FRONT_MAKEFILES_H_

#include <cstdint>
#include <optional>

#include "jobs/makefile.h"

namespace front {

// run.mk: file.txt and load.mk of the model, conf.txt from the load rules with the
// granularity appended (the request's value as given, 1 without one), the job makefile
// Makefile of the single job 0, and a sub-make on it.
jobs::Blocks RunMakefile(std::optional<int32_t> granularity);

// open.mk: file.txt and load.mk of the model, then the load rules' target load.
jobs::Blocks OpenMakefile();

// exec.mk: the batch rules x.mk from the batch database, then a sub-make on them. It is
// written without the empty line after its last block.
jobs::Blocks ExecMakefile();

}  // namespace front

#endif
