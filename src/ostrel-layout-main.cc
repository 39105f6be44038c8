// ostrel-layout: decides the layer of a model. Every module with quantities and occurrences
// becomes a track, its quantities (the view names, then the physical-quantity file) its
// data and its occurrences (the table scopes) its sectors; the layout stream is written in
// ascending order of the modules' UUID bytes.
#include <sqlite3.h>

#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include <boost/uuid/uuid.hpp>

#include "bc/pack.h"
#include "db/column.h"
#include "db/driver.h"
#include "db/name_loader.h"
#include "db/space_loader.h"
#include "fail.h"
#include "lo.pb.h"
#include "options.h"
#include "text/physical_quantity_loader.h"
#include "uuid_text.h"

namespace {

typedef boost::uuids::uuid Uuid;  // ordered by its 16 bytes compared unsigned

// One quantity of a module.
struct Name {
  lo::Data::Type type_;
  int id_;
  std::string name_;
  std::string unit_;  // empty for the quantities of the file
  double capacity_;   // 0 when there is none
};

// One occurrence of a module.
struct Node {
  Uuid uuid_;
  std::string label_;  // empty when there is none
};

typedef std::map<Uuid, std::string> ModuleMap;
typedef std::map<Uuid, std::vector<Name>> NameMap;
typedef std::map<Uuid, std::vector<Node>> TMap;

// The Data.Type of a type letter; false for another letter.
bool DataType(char letter, lo::Data::Type* type) {
  switch (letter) {
    case 's': *type = lo::Data::S; return true;
    case 't': *type = lo::Data::T; return true;
    case 'v': *type = lo::Data::V; return true;
    case 'x': *type = lo::Data::X; return true;
    default: return false;
  }
}

class ModuleHandler {
 public:
  explicit ModuleHandler(ModuleMap* mm) : mm_(mm) {}

  bool Handle(const Uuid& uuid, const char* name) {
    mm_->emplace(uuid, name);  // the first name of a module stays
    return true;
  }

 private:
  ModuleMap* mm_;
};

class NameHandler {
 public:
  explicit NameHandler(NameMap* nm) : nm_(nm) {}

  bool Handle(const Uuid& uuid, char type, int id, const char* name, const char* unit,
              double capacity) {
    lo::Data::Type t = lo::Data::X;
    if (!DataType(type, &t)) {
      std::cerr << "invalid type of physical-quantity: " << UuidText(uuid) << ":" << id
                << std::endl;
      return false;
    }
    (*nm_)[uuid].push_back(Name{t, id, name, unit, capacity});
    return true;
  }

 private:
  NameMap* nm_;
};

class PhysicalQuantityHandler {
 public:
  explicit PhysicalQuantityHandler(NameMap* nm) : nm_(nm) {}

  bool Handle(const Uuid& uuid, char type, int id, const char* name, double capacity) {
    lo::Data::Type t = lo::Data::X;
    DataType(type, &t);  // the loader lets only s, t, v and x through
    (*nm_)[uuid].push_back(Name{t, id, name, std::string(), capacity});
    return true;
  }

 private:
  NameMap* nm_;
};

// The occurrences of the modules, row by row from the table scopes: the occurrence's UUID
// text (its first 36 characters), the module's UUID text and the label, a column that may
// be NULL or missing.
class TreeLoader : db::SelectLoader {
 public:
  explicit TreeLoader(sqlite3* db) : SelectLoader(db, "SELECT * FROM scopes") {}

  bool Load(TMap* tm) {
    return EachRow([tm](sqlite3_stmt* s) {
      boost::uuids::uuid module;
      if (!db::ModuleUuid(db::ColumnChars(s, 1), &module)) return false;
      const char* text = db::ColumnChars(s, 0);
      Node node;
      if (!text || static_cast<std::size_t>(sqlite3_column_bytes(s, 0)) < kUuidTextSize ||
          !ParseUuidText(text, kUuidTextSize, &node.uuid_)) {
        std::cerr << "invalid UUID: " << (text ? text : "NULL") << std::endl;
        return false;
      }
      if (sqlite3_column_count(s) > 2 && !db::IsNull(s, 2)) node.label_ = db::ColumnText(s, 2);
      (*tm)[module].push_back(std::move(node));
      return true;
    });
  }
};

std::string Bytes(const Uuid& uuid) {
  return std::string(reinterpret_cast<const char*>(uuid.data), kUuidBytesSize);
}

// Writes one track per module of tm that has quantities; false at the first record that
// cannot be written.
bool WriteLayout(const ModuleMap& mm, const NameMap& nm, const TMap& tm, std::ostream* os) {
  lo::Track track;
  lo::Data data;
  lo::Sector sector;
  for (const auto& [module, nodes] : tm) {
    auto names = nm.find(module);
    if (names == nm.end()) continue;
    track.Clear();
    track.set_id(Bytes(module));
    track.set_nos(static_cast<int>(nodes.size()));
    track.set_nod(static_cast<int>(names->second.size()));
    auto name = mm.find(module);
    if (name != mm.end()) track.set_name(name->second);
    if (!PackToOstream(track, os)) return false;
    for (const Name& n : names->second) {
      data.Clear();
      data.set_id(n.id_);
      data.set_name(n.name_);
      data.set_size(1);
      data.set_type(n.type_);
      data.set_unit(n.unit_);
      if (n.capacity_ > 0) data.set_capacity(n.capacity_);
      if (!PackToOstream(data, os)) return false;
    }
    for (const Node& node : nodes) {
      sector.Clear();
      sector.set_id(Bytes(node.uuid_));
      if (!node.label_.empty()) sector.set_label(node.label_);
      if (!PackToOstream(sector, os)) return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  GOOGLE_PROTOBUF_VERIFY_VERSION;
  OptionsTable table(" DB PQ OUTPUT");
  table.AddOperand("db", "Input database file");
  table.AddOperand("pq", "Input physical-quantity file");
  table.AddOperand("output", "Output file");
  po::variables_map vm;
  table.ParseOperandsOrExit(argc, argv, &vm);
  const std::string& output = vm["output"].as<std::string>();

  ModuleMap mm;
  NameMap nm;
  TMap tm;
  {
    // Only read: a mistyped path fails to open instead of leaving an empty database behind.
    db::Driver driver(vm["db"].as<std::string>(), db::Driver::kReadOnly);
    {
      ModuleHandler handler(&mm);
      if (!db::SpaceLoader(driver.db()).Load(&handler)) return 1;
    }
    {
      NameHandler handler(&nm);
      if (!db::NameLoader(driver.db()).Load(&handler)) return 1;
    }
    {
      PhysicalQuantityHandler handler(&nm);
      if (!text::PhysicalQuantityLoader(vm["pq"].as<std::string>()).Load(&handler)) return 1;
    }
    if (!TreeLoader(driver.db()).Load(&tm)) return 1;
  }

  std::ofstream ofs(output, std::ios::binary | std::ios::trunc);
  if (!ofs.is_open()) Fail("could not open output file: " + output);
  bool written = WriteLayout(mm, nm, tm, &ofs);
  if (written) ofs.close();
  if (!written || !ofs) Fail("failed to write output file: " + output);
  google::protobuf::ShutdownProtobufLibrary();
  return 0;
}
