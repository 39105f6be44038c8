// A task of a batch: task N's directory N/ holds the file N/model, a small database whose
// input table names the model file that the task simulates.
#ifndef OSTREL_WORKSPACE_TASK_H_
#define OSTREL_WORKSPACE_TASK_H_

#include <cstdint>
#include <string>
#include <utility>

namespace workspace {

class Task {
 public:
  // model_file is the model file's absolute path as UTF-8 text; task_id the task number N.
  Task(std::string model_file, int32_t task_id)
      : model_file_(std::move(model_file)), task_id_(task_id) {}

  // Writes the task's model file, "N/model", or "model" for task 0 (the job directory's
  // own), naming model_file. Greater than 0 on success, 0 after a message.
  int Setup() const;

 private:
  std::string model_file_;
  int32_t task_id_;
};

}  // namespace workspace

#endif
