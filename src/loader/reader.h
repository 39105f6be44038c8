// The model loader's document walk: a flat, forward-only walk with the XML cursor that hands
// each recognised element to its reader and writes rows through the DatabaseDriver.
//
// Status convention of every reading member, the cursor's: positive to go on, with the cursor
// on the node after what was consumed (which the caller examines without reading first); 0 at
// the end of the document; -1 from the XML library; -2 after the member's own one-line
// message.
//
// The members are defined by section: reader.cc (document, sections, modules),
// read_units.cc (units, numerical configuration, time discretizations), read_ports.cc
// (ports, imports, time series), read_templates.cc (templates, instances, edges) and
// read_pq.cc (physical quantities).
#ifndef OSTREL_LOADER_READER_H_
#define OSTREL_LOADER_READER_H_

#include <libxml/xmlreader.h>
#include <sqlite3.h>

#include <memory>
#include <set>
#include <string>

#include <boost/filesystem/path.hpp>

#include "loader/database_driver.h"
#include "loader/records.h"
#include "phml/definition_dumper.h"
#include "xml/cursor.h"

namespace loader {

class Reader : private xml::Cursor {
 public:
  // Takes over text_reader, which the destructor frees together with the parser's global
  // state. path is the model file's path, used to resolve relative references.
  Reader(const boost::filesystem::path& path, xmlTextReaderPtr text_reader, sqlite3* db);
  ~Reader();
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  // Walks the whole document.
  int Read();

 private:
  // Walks the content of a section whose children must all be named child.
  int ReadSet(const char* set, const char* child, int (Reader::*read)());

  // Document and modules.
  int ReadHeader();
  int ReadUnitSet();
  int ReadModuleSet();
  int ReadTemplateSet();
  int ReadInstanceSet();
  int ReadEdgeSet();
  int ReadModule();
  int ReadProperty();
  int ReadModuleName();
  int ReadCapsulation();
  int ReadCapsulatedBy();
  int ReadModuleTemplate();

  // Units, numerical configuration and time discretizations.
  int ReadUnit();
  int ReadUnitName(Unit* unit);
  int ReadElement(const Unit* unit);
  int ReadNumericalConfiguration();
  int ReadAlgorithm(NumericalConfiguration* nc);
  int ReadRandomGenerator(NumericalConfiguration* nc);
  int ReadIntegration(NumericalConfiguration* nc);
  int ReadSimulationTimeSpan(NumericalConfiguration* nc);
  // module_id: the module whose property holds the element, or null for the model's own.
  int ReadTimeDiscretization(const Text* module_id);
  int ReadStep(TimeDiscretization* td);

  // Ports, imports and time series of the current module.
  int ReadPort();
  int ReadImport();
  int ReadTimeseries();

  // Templates, instances and edges.
  int ReadTemplate();
  int ReadInstance();
  int ReadInstanceOf();
  int ReadTargetModule();
  int ReadTargetPq(const TargetModule* tm);
  int ReadEdge();
  int ReadTail();
  int ReadHead();
  // The module-id and port-id of the edge's side at the cursor.
  int ReadEdgeSide(const char* side, Text* module_id, Text* port_id);

  // Physical quantities of the current module.
  int ReadPQ();
  int SavePqRows();
  int ReadPqName();
  int ReadMaxDelay();
  int ReadValueTypeSet();
  int ReadValueType();
  int ReadInitialValue();
  int ReadImplementation();
  int ReadDefinitionOfImplementation();
  int ReadReference();
  int ReadExtraImplementation();
  int ReadBridge();
  int ReadConnector();
  // The current module's id, or nothing before the first module, for messages.
  std::string ModuleIdText() const;

  const boost::filesystem::path& path_;
  xmlTextReaderPtr text_reader_;  // the cursor's reader, for the dumpers that share it
  std::unique_ptr<DatabaseDriver> dd_;
  std::unique_ptr<Module> module_;  // the last module met; kept after it ends
  std::unique_ptr<PQ> pq_;
  std::unique_ptr<InitialValue> iv_;
  std::unique_ptr<Implementation> impl_;
  std::unique_ptr<Reference> ref_;
  std::unique_ptr<ExtraImplementation> extra_;
  std::unique_ptr<Edge> edge_;
  std::unique_ptr<Bridge> bridge_;
  std::unique_ptr<Instance> instance_;
  std::unique_ptr<phml::DefinitionDumper<InitialValue>> iv_dumper_;
  std::unique_ptr<phml::DefinitionDumper<Implementation>> impl_dumper_;
  std::unique_ptr<phml::DefinitionDumper<ExtraImplementation>> extra_dumper_;
  std::set<int> unit_ids_;  // the unit ids that have a units row
};

// Number conversions of attribute values: an integer as atoi reads it (clamped to the range
// of int) and a real as strtod reads it; text without a number gives 0.
int ToInt(const std::string& text);
double ToReal(const std::string& text);
// True when every byte is a printable ASCII character (0x20 to 0x7E).
bool IsPrintable(const std::string& text);
// Prints message and returns -2, the status of a reported failure.
int Report(const std::string& message);

}  // namespace loader

#endif
