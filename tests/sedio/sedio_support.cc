// Helpers for the SED-ML library's tests.
#include "sedio_support.h"

#include <clocale>
#include <cstdlib>
#include <cstring>

#include <boost/filesystem.hpp>

namespace sedio_test {

namespace fs = boost::filesystem;

// Moves SED-ML between strings and the library's file interface, and prepares a comma locale and
// heap strings. ReadText and WriteText each work in a sandbox of their own, and ReadText ends in
// ReadPath, so text and existing files take the same read call. UseCommaLocale changes state of
// the whole process, which its caller has to put back.
const char kSedmlNs[] = "http://sed-ml.org/";

std::string Sedml(const std::string& body) {
  return std::string("<sedML xmlns=\"") + kSedmlNs + "\" level=\"1\" version=\"1\">" + body +
         "</sedML>";
}

Loaded ReadPath(const std::string& path, const std::string& xsd) {
  Document document = NewDocument();
  int result = sedml_read_file(path.c_str(), xsd.empty() ? nullptr : xsd.c_str(), document.get());
  return Loaded{result, std::move(document)};
}

Loaded ReadText(const std::string& text, const std::string& xsd) {
  testing_support::Sandbox box;
  box.Write("in.xml", text);
  return ReadPath(box.Path("in.xml"), xsd);
}

Written WriteText(const sedml_document* document) {
  testing_support::Sandbox box;
  int result = sedml_write_file(box.Path("out.xml").c_str(), document);
  return Written{result, box.Read("out.xml")};
}

std::string ExamplesDir() { return testing_support::SharedDir("sedml-examples"); }

bool UseCommaLocale(const testing_support::Sandbox& box) {
  box.Write("comma.src",
            "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3\nEND LC_NUMERIC\n");
  std::string command = "localedef -c -i " + box.Path("comma.src") + " -f ANSI_X3.4-1968 " +
                        box.Path("comma") + " >/dev/null 2>&1";
  std::system(command.c_str());  // warns, and so fails, about the categories left out
  if (!fs::is_directory(box.Path("comma"))) return false;
  // setlocale looks for comma as a directory under LOCPATH, so the variable must be set before the
  // call.
  setenv("LOCPATH", box.dir().c_str(), 1);
  return setlocale(LC_NUMERIC, "comma") != nullptr;
}

char* Text(const char* text) {
  // The extra byte holds the terminator; the copy is released with free, by the caller or with the
  // tree it hangs on.
  char* copy = static_cast<char*>(calloc(std::strlen(text) + 1, 1));
  std::strcpy(copy, text);
  return copy;
}

}  // namespace sedio_test
