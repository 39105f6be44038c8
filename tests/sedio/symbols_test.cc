// The library's dynamic interface: exactly the sedml_ functions and the four name tables,
// and a run path relative to $ORIGIN in what links it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

namespace {

// The lines a command prints.
std::string Output(const std::string& command) {
  std::string out;
  // popen hands the command to the shell, so quotes and pipes in it work. Only standard output is
  // collected and the exit status is dropped, so a tool that fails shows up as text missing from
  // the result.
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

TEST(Symbols, TheLibraryExportsExactlyItsInterface) {
  const std::set<std::string> expected = {
      "D change_elements", "D output_elements", "D sedml_elements", "D simulation_elements",
      "T sedml_create_document", "T sedml_create_sedml", "T sedml_document_add_namespace",
      "T sedml_sedbase_add_xml_attribute", "T sedml_destroy_document", "T sedml_destroy_sedml",
      "T sedml_destroy_model", "T sedml_destroy_change", "T sedml_destroy_algorithm",
      "T sedml_destroy_simulation", "T sedml_destroy_task", "T sedml_destroy_datagenerator",
      "T sedml_destroy_variable", "T sedml_destroy_parameter", "T sedml_destroy_output",
      "T sedml_destroy_curve", "T sedml_destroy_surface", "T sedml_destroy_dataset",
      "T sedml_destroy_xml_attribute", "T sedml_destroy_sedbase", "T sedml_document_compare",
      "T sedml_create_mathml_element", "T sedml_mathml_node_add_child",
      "T sedml_mathml_element_name", "T sedml_mathml_element_compare",
      "T sedml_destroy_mathml_element", "T sedml_create_xhtml", "T sedml_xhtml_add_element",
      "T sedml_create_xhtml_element", "T sedml_xhtml_node_add_attribute",
      "T sedml_xhtml_node_add_child", "T sedml_xhtml_compare", "T sedml_destroy_xhtml",
      "T sedml_create_reader", "T sedml_reader_set_xsd", "T sedml_reader_read",
      "T sedml_destroy_reader", "T sedml_read_file", "T sedml_create_writer",
      "T sedml_writer_write", "T sedml_destroy_writer", "T sedml_write_file"};
  // nm prints address, type letter and name, and cut drops the address: "0000000000001139 T
  // sedml_read_file" becomes "T sedml_read_file". T marks code and D initialized data. Comparing
  // whole sets catches an extra symbol as well as a missing one.
  std::istringstream lines(
      Output("nm -D --defined-only '" SEDIO_LIBRARY "' | cut -d' ' -f2-"));
  std::set<std::string> found;
  for (std::string line; std::getline(lines, line);) found.insert(line);
  EXPECT_EQ(found, expected);

  const std::string dynamic = Output("readelf -d '" SEDIO_LIBRARY "'");
  // This also proves that readelf printed something; on empty output the SYMBOLIC check below
  // would pass by itself.
  EXPECT_NE(dynamic.find("Library soname: [libsedio.so.0]"), std::string::npos) << dynamic;
  EXPECT_EQ(dynamic.find("SYMBOLIC"), std::string::npos) << dynamic;
}

TEST(Symbols, WhatLinksTheLibraryFindsItRelativeToItself) {
  char self[4096];
  // readlink writes no terminator, so one byte of the buffer is kept free for it.
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  self[n] = '\0';
  const std::string dynamic = Output(std::string("readelf -d '") + self + "'");
  EXPECT_NE(dynamic.find("Shared library: [libsedio.so.0]"), std::string::npos) << dynamic;
  // The loader replaces $ORIGIN with the directory of the running program, so a program in bin
  // finds the library in the lib folder beside it, wherever the two are moved together.
  EXPECT_NE(dynamic.find("[$ORIGIN/../lib]"), std::string::npos) << dynamic;
}

}  // namespace
