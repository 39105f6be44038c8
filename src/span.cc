// Edge resolution to scopes: the edge set is indexed by tail and by head, so that each
// template family takes only its own edges out of the set and puts back one copy per
// instance.
#include "span.h"

#include <array>
#include <climits>
#include <cstring>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "db/edge-loader.h"
#include "db/journal-families.h"
#include "db/journal-loader.h"
#include "db/span-driver.h"
#include "uuid_text.h"

namespace {

// An id of 36 characters held in place, compared byte-wise.
struct Id {
  std::array<unsigned char, kUuidTextSize> bytes_{};

  static Id From(const char* text) {
    Id id;
    std::memcpy(id.bytes_.data(), text, kUuidTextSize);
    return id;
  }
  std::string str() const {
    return std::string(reinterpret_cast<const char*>(bytes_.data()), kUuidTextSize);
  }
  bool operator<(const Id& o) const {
    return std::memcmp(bytes_.data(), o.bytes_.data(), kUuidTextSize) < 0;
  }
  bool operator==(const Id& o) const {
    return std::memcmp(bytes_.data(), o.bytes_.data(), kUuidTextSize) == 0;
  }
};

std::ostream& operator<<(std::ostream& os, const Id& id) {
  return os.write(reinterpret_cast<const char*>(id.bytes_.data()), kUuidTextSize);
}

struct Edge {
  Id tail_uuid_;
  int tail_port_id_;
  Id head_uuid_;
  int head_port_id_;

  bool operator<(const Edge& o) const {
    return std::tie(tail_uuid_, tail_port_id_, head_uuid_, head_port_id_) <
           std::tie(o.tail_uuid_, o.tail_port_id_, o.head_uuid_, o.head_port_id_);
  }
};

struct HeadOrder {
  bool operator()(const Edge* a, const Edge* b) const {
    return std::tie(a->head_uuid_, a->head_port_id_, a->tail_uuid_, a->tail_port_id_) <
           std::tie(b->head_uuid_, b->head_port_id_, b->tail_uuid_, b->tail_port_id_);
  }
};

// The set of edges in edge order, without duplicates, with an index by head.
class EdgeSet {
 public:
  using Set = std::set<Edge>;

  // Inserts edge unless an equal one is there, which prints the duplicate warning instead.
  void AddEdge(Edge edge) {
    auto inserted = edges_.insert(std::move(edge));
    if (!inserted.second) {
      const Edge& e = *inserted.first;
      std::cerr << "warning: duplicate edge entry: " << e.tail_uuid_ << ':' << e.tail_port_id_
                << " -> " << e.head_uuid_ << ':' << e.head_port_id_ << std::endl;
      return;
    }
    by_head_.insert(&*inserted.first);
  }

  void Remove(const Edge& edge) {
    auto it = edges_.find(edge);
    if (it == edges_.end()) return;
    by_head_.erase(&*it);
    edges_.erase(it);
  }

  // Copies every edge whose tail is uuid into out.
  void CopyByTail(const Id& uuid, Set* out) const {
    for (auto it = edges_.lower_bound(Edge{uuid, INT_MIN, Id(), INT_MIN});
         it != edges_.end() && it->tail_uuid_ == uuid; ++it)
      out->insert(*it);
  }

  // Copies every edge whose head is uuid into out.
  void CopyByHead(const Id& uuid, Set* out) const {
    Edge probe{Id(), INT_MIN, uuid, INT_MIN};
    for (auto it = by_head_.lower_bound(&probe); it != by_head_.end() && (*it)->head_uuid_ == uuid;
         ++it)
      out->insert(**it);
  }

  const Set& edges() const { return edges_; }

 private:
  Set edges_;
  std::set<const Edge*, HeadOrder> by_head_;
};

struct InstanceEdge {
  std::size_t tail_index_;
  int tail_port_id_;
  std::size_t head_index_;
  int head_port_id_;

  bool operator<(const InstanceEdge& o) const {
    return std::tie(tail_index_, tail_port_id_, head_index_, head_port_id_) <
           std::tie(o.tail_index_, o.tail_port_id_, o.head_index_, o.head_port_id_);
  }
};

class JournalHandler {
 public:
  explicit JournalHandler(EdgeSet* edge_set) : edge_set_(edge_set) {}

  bool Handle(sqlite3_int64 indent, const char* text, int size) {
    if (!text) {
      std::cerr << "uuid is null" << std::endl;
      return false;
    }
    if (size < static_cast<int>(kUuidTextSize)) {
      std::cerr << "invalid uuid of journal: " << text << std::endl;
      return false;
    }
    return families_.Row(indent, Id::From(text),
                         [this](const Id& root, const std::vector<Id>& descendants,
                                const Families::InstanceMap& instances) {
                           return Instantiate(root, descendants, instances);
                         });
  }

 private:
  using Families = db::JournalFamilies<Id>;

  // Replaces the edges of the family of root by their copies for every instance.
  bool Instantiate(const Id& root, const std::vector<Id>& descendants,
                   const Families::InstanceMap& instances) {
    const std::size_t k = descendants.size();
    EdgeSet::Set inner, outgoing, incoming;
    for (const Id& d : descendants) {
      edge_set_->CopyByTail(d, &inner);
      edge_set_->CopyByHead(d, &inner);
    }
    {
      EdgeSet::Set all;
      edge_set_->CopyByTail(root, &all);
      for (const Edge& e : all)
        if (!inner.count(e)) outgoing.insert(e);
      all.clear();
      edge_set_->CopyByHead(root, &all);
      for (const Edge& e : all)
        if (!inner.count(e)) incoming.insert(e);
    }
    for (const EdgeSet::Set* s : {&inner, &outgoing, &incoming})
      for (const Edge& e : *s) edge_set_->Remove(e);

    // Each end of an inner edge by its place in the family: the first equal descendant,
    // or the root (place k).
    std::map<Id, std::size_t> place;
    for (std::size_t i = k; i-- > 0;) place[descendants[i]] = i;
    auto place_of = [&](const Id& uuid) {
      auto it = place.find(uuid);
      return it == place.end() ? k : it->second;
    };
    std::set<InstanceEdge> instance_edges;
    for (const Edge& e : inner)
      instance_edges.insert(InstanceEdge{place_of(e.tail_uuid_), e.tail_port_id_,
                                         place_of(e.head_uuid_), e.head_port_id_});

    for (const auto& entry : instances) {
      const std::vector<Id>& copies = entry.second;
      if (copies.size() != k) {
        std::cerr << "invalid instance descendants: " << entry.first << std::endl;
        return false;
      }
      // Place k, the root's, is the instance itself.
      auto at = [&](std::size_t i) -> const Id& { return i == k ? entry.first : copies[i]; };
      for (const InstanceEdge& ie : instance_edges)
        edge_set_->AddEdge(
            Edge{at(ie.tail_index_), ie.tail_port_id_, at(ie.head_index_), ie.head_port_id_});
    }
    for (const Edge& e : outgoing)
      for (const auto& entry : instances)
        edge_set_->AddEdge(Edge{entry.first, e.tail_port_id_, e.head_uuid_, e.head_port_id_});
    for (const Edge& e : incoming)
      for (const auto& entry : instances)
        edge_set_->AddEdge(Edge{e.tail_uuid_, e.tail_port_id_, entry.first, e.head_port_id_});
    return true;
  }

  EdgeSet* edge_set_;
  Families families_;
};

struct EdgeHandler {
  EdgeSet* edge_set;
  bool Handle(std::string tail, int tail_port, std::string head, int head_port) {
    edge_set->AddEdge(Edge{Id::From(tail.data()), tail_port, Id::From(head.data()), head_port});
    return true;
  }
};

}  // namespace

bool Span(sqlite3* db) {
  EdgeSet edge_set;
  {
    db::EdgeLoader loader(db);
    EdgeHandler handler{&edge_set};
    if (!loader.Load(&handler)) return false;
  }
  {
    db::JournalLoader loader(db);
    JournalHandler handler(&edge_set);
    if (!loader.Load(&handler)) return false;
  }
  db::SpanDriver driver(db);
  for (const Edge& e : edge_set.edges())
    if (!driver.Save(e.tail_uuid_.str(), e.tail_port_id_, e.head_uuid_.str(), e.head_port_id_))
      return false;
  return true;
}
