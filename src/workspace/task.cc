// Writing a task's model file.
#include "workspace/task.h"

#include <cstdio>

#include "database.h"

namespace workspace {

int Task::Setup() const {
  // The longest name, "-2147483648/model", takes 18 bytes with its terminator, so the buffer holds
  // every int32_t task number without truncation.
  char name[32];
  if (task_id_ == 0) {
    std::snprintf(name, sizeof name, "model");
  } else {
    std::snprintf(name, sizeof name, "%d/model", static_cast<int>(task_id_));
  }
  return SaveModelFile(name, model_file_.c_str());
}

}  // namespace workspace
