// Helpers of the import tests: model databases built with SQL (the input table naming the
// model file, the loader's schema and the rows a test needs) and a temporary directory for
// the children.
#ifndef OSTREL_TESTS_IMPORTS_FIXTURES_H_
#define OSTREL_TESTS_IMPORTS_FIXTURES_H_

#include <string>

namespace imports_test {

// The module ids of the fixture model.phml: the outer module, whose import is external, and
// the inner one, whose import is internal.
constexpr char kOuter[] = "0f6a1c2e-1111-4a5b-8c9d-000000000001";
constexpr char kInner[] = "0f6a1c2e-2222-4a5b-8c9d-000000000002";

// Creates db_file with an input table naming model_file and the model database schema,
// then runs rows (SQL inserts).
void CreateModelDb(const std::string& db_file, const std::string& model_file,
                   const std::string& rows);

// The model file named by the input table of db_file.
std::string StoredModelFile(const std::string& db_file);

// Points TMPDIR at a fresh directory "tmp a$b" (a blank and a $ in its name) inside dir for
// the children started while the object lives, and restores TMPDIR afterwards.
class ScopedTmpdir {
 public:
  explicit ScopedTmpdir(const std::string& dir);
  ~ScopedTmpdir();
  ScopedTmpdir(const ScopedTmpdir&) = delete;
  ScopedTmpdir& operator=(const ScopedTmpdir&) = delete;
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_, old_;
  bool had_old_ = false;
};

}  // namespace imports_test

#endif
