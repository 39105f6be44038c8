// Loading documents for the loader's program tests.
#include "loader/loader_support.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>

#include "database.h"
#include "support/model_db.h"

namespace loader_test {

Load::Load(const std::string& document) {
  box_.Write("model.phml", document);
  EXPECT_EQ(SaveModelFile(box_.Path("modeldb").c_str(), box_.Path("model.phml").c_str()), 1);
  result_ = box_.Run("ostrel-phml", {"modeldb"});
}

std::vector<std::string> Load::Rows(const std::string& sql) const {
  return loader_test::Rows(box_.Path("modeldb"), sql);
}

std::vector<std::string> Load::LoadedObjects() const {
  return Rows("SELECT name FROM sqlite_master WHERE name <> 'input' ORDER BY rowid");
}

std::vector<std::string> Rows(const std::string& db_file, const std::string& sql) {
  return testing_support::QueryRows(db_file, sql);
}

std::string Document(const std::string& content) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<insilico-model xmlns=\"http://www.physiome.jp/ns/insilicoml\">\n" +
         content + "\n</insilico-model>\n";
}

std::string U(const std::string& text) {
  std::string result;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '@' && i + 1 < text.size() && std::isalpha(static_cast<unsigned char>(text[i + 1]))) {
      char uuid[40];
      std::snprintf(uuid, sizeof uuid, "00000000-0000-4000-8000-%012x",
                    static_cast<unsigned>(static_cast<unsigned char>(text[++i])));
      result += uuid;
    } else {
      result += text[i];
    }
  }
  return result;
}

std::vector<std::string> U(const std::vector<std::string>& rows) {
  std::vector<std::string> result;
  for (const std::string& row : rows) result.push_back(U(row));
  return result;
}

}  // namespace loader_test
