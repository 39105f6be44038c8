// Port-connection resolution. The walk from an input port against the direction of the
// spans is iterative, refuses a port already on its current path (a cycle of spans) and
// remembers the terminal ports found below every port it has finished, so that each port is
// walked once however many routes lead to it.
#include "reach.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <boost/uuid/uuid.hpp>

#include "db/column.h"
#include "db/input-port-loader.h"
#include "db/output-port-loader.h"
#include "db/reach-driver.h"
#include "db/scope-loader.h"
#include "db/span-loader.h"

namespace {

using boost::uuids::uuid;

// One port of one scope (or of one module).
struct Node {
  uuid uuid_;
  int port_id_;

  bool operator<(const Node& o) const {
    return std::tie(uuid_, port_id_) < std::tie(o.uuid_, o.port_id_);
  }
  bool operator==(const Node& o) const { return uuid_ == o.uuid_ && port_id_ == o.port_id_; }
};

struct UuidHash {
  std::size_t operator()(const uuid& u) const {
    std::uint64_t a, b;
    std::memcpy(&a, u.data, 8);
    std::memcpy(&b, u.data + 8, 8);
    return static_cast<std::size_t>((a * 0x9E3779B97F4A7C15ull) ^ b);
  }
};

struct NodeHash {
  std::size_t operator()(const Node& n) const {
    return UuidHash()(n.uuid_) * 31u + static_cast<std::size_t>(static_cast<unsigned>(n.port_id_));
  }
};

struct Port {
  uuid module_id_;
  int port_id_;
  int physical_quantity_id_;
};

struct Scope {
  uuid uuid_;
  uuid module_id_;  // space_id
  std::string label_;
};

using InputPorts = std::multimap<uuid, Port>;
using OutputPorts = std::map<Node, Port>;
using Edges = std::unordered_map<Node, std::vector<Node>, NodeHash>;  // head -> tails
using NodeSet = std::set<Node>;

struct InputPortHandler {
  InputPorts* ports_;
  bool Handle(const uuid& module, int pq_id, int port_id) {
    ports_->emplace(module, Port{module, port_id, pq_id});
    return true;
  }
};

struct OutputPortHandler {
  OutputPorts* ports_;
  bool Handle(const uuid& module, int port_id, int ref_pq_id) {
    ports_->emplace(Node{module, port_id}, Port{module, port_id, ref_pq_id});
    return true;
  }
};

struct SpanHandler {
  Edges* spans_;
  bool Handle(const uuid& tail, int tail_port, const uuid& head, int head_port) {
    (*spans_)[Node{head, head_port}].push_back(Node{tail, tail_port});
    return true;
  }
};

class ScopeHandler {
 public:
  bool Handle(const uuid& id, const uuid& space_id, std::string label) {
    if (!keys_.insert(Key{space_id, id}).second) {
      std::cerr << "duplicate entry of scope: " << UuidText(id) << std::endl;
      return false;
    }
    scopes_.push_back(Scope{id, space_id, std::move(label)});
    const Scope* scope = &scopes_.back();
    mmap_[space_id].push_back(scope);
    umap_.emplace(id, scope);
    return true;
  }

  // The scopes of module in row order, or null.
  const std::vector<const Scope*>* OfModule(const uuid& module) const {
    auto it = mmap_.find(module);
    return it == mmap_.end() ? nullptr : &it->second;
  }
  const Scope* Find(const uuid& id) const {
    auto it = umap_.find(id);
    return it == umap_.end() ? nullptr : it->second;
  }

 private:
  struct Key {
    uuid module_id_, uuid_;
    bool operator==(const Key& o) const { return module_id_ == o.module_id_ && uuid_ == o.uuid_; }
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return UuidHash()(k.module_id_) * 31u + UuidHash()(k.uuid_);
    }
  };

  std::deque<Scope> scopes_;  // in row order
  std::unordered_set<Key, KeyHash> keys_;  // (space_id, uuid) of every scope
  std::unordered_map<uuid, std::vector<const Scope*>, UuidHash> mmap_;  // by module
  std::unordered_map<uuid, const Scope*, UuidHash> umap_;  // by UUID, the first of each
};

// The terminal ports reached from each port walked so far. A port with one distinct tail
// shares that tail's set. The memo also marks the ports on the current path: their entry is
// there but still empty.
class Walker {
 public:
  // edges must hold every list of tails sorted and without repeats.
  explicit Walker(const Edges& edges) : edges_(edges) {}

  // The terminal nodes that the walk reaches from node: the ports that no span feeds. Null
  // after "cycle of spans through <uuid>:<port>" when the walk comes back to a port on its
  // current path.
  std::shared_ptr<const NodeSet> Lookup(const Node& node) {
    auto known = memo_.find(node);
    if (known != memo_.end()) return known->second;
    stack_.clear();
    Push(node);
    while (!stack_.empty()) {
      Frame& top = stack_.back();
      if (top.next < top.tails->size()) {
        const Node tail = (*top.tails)[top.next++];
        auto it = memo_.find(tail);
        if (it == memo_.end()) {
          Push(tail);
        } else if (!it->second) {
          std::cerr << "cycle of spans through " << UuidText(tail.uuid_) << ':' << tail.port_id_
                    << std::endl;
          return nullptr;
        }
        continue;
      }
      std::shared_ptr<const NodeSet> result;
      if (top.tails->empty()) {
        result = std::make_shared<const NodeSet>(NodeSet{top.node});
      } else if (top.tails->size() == 1) {
        result = memo_[top.tails->front()];
      } else {
        auto merged = std::make_shared<NodeSet>();
        for (const Node& tail : *top.tails) {
          const NodeSet& part = *memo_[tail];
          merged->insert(part.begin(), part.end());
        }
        result = std::move(merged);
      }
      memo_[top.node] = std::move(result);
      stack_.pop_back();
    }
    return memo_[node];
  }

 private:
  struct Frame {
    Node node;
    const std::vector<Node>* tails;  // distinct, in Node order
    std::size_t next;
  };

  void Push(const Node& node) {
    auto it = edges_.find(node);
    memo_.emplace(node, nullptr);  // on the path
    stack_.push_back(Frame{node, it == edges_.end() ? &kNoTails : &it->second, 0});
  }

  static const std::vector<Node> kNoTails;
  const Edges& edges_;
  std::unordered_map<Node, std::shared_ptr<const NodeSet>, NodeHash> memo_;
  std::vector<Frame> stack_;
};

const std::vector<Node> Walker::kNoTails;

void ReportLost(const Node& terminal, const Scope& scope) {
  std::cerr << "lost without corresponding edge or output-port\n"
            << "  port-id: " << terminal.port_id_ << '\n'
            << "  module-id: " << UuidText(scope.module_id_) << '\n'
            << "  uuid: " << UuidText(scope.uuid_) << '\n';
  if (!scope.label_.empty()) std::cerr << "  label: " << scope.label_ << '\n';
  std::cerr.flush();
}

bool LoadInputPorts(sqlite3* db, InputPorts* inports) {
  db::InputPortLoader loader(db);
  InputPortHandler handler{inports};
  return loader.Load(&handler);
}

bool LoadOutputPorts(sqlite3* db, OutputPorts* outports) {
  db::OutputPortLoader loader(db);
  OutputPortHandler handler{outports};
  return loader.Load(&handler);
}

bool LoadEdges(sqlite3* db, Edges* edges) {
  db::SpanLoader loader(db);
  SpanHandler handler{edges};
  return loader.Load(&handler);
}

}  // namespace

bool Reach(sqlite3* db) {
  InputPorts inports;
  if (!LoadInputPorts(db, &inports)) return false;
  OutputPorts outports;
  if (!LoadOutputPorts(db, &outports)) return false;
  ScopeHandler scopes;
  {
    db::ScopeLoader loader(db);
    if (!loader.Load(&scopes)) return false;
  }
  Edges edges;
  if (!LoadEdges(db, &edges)) return false;
  for (auto& entry : edges) {  // several spans between the same two ports are one
    std::vector<Node>& tails = entry.second;
    std::sort(tails.begin(), tails.end());
    tails.erase(std::unique(tails.begin(), tails.end()), tails.end());
  }

  db::ReachDriver driver(db);
  Walker walker(edges);
  for (const auto& input : inports) {
    const Port& port = input.second;
    const std::vector<const Scope*>* occurrences = scopes.OfModule(input.first);
    if (!occurrences) continue;  // a module without scopes contributes nothing
    for (const Scope* occurrence : *occurrences) {
      const Scope& scope = *occurrence;
      std::shared_ptr<const NodeSet> terminals = walker.Lookup(Node{scope.uuid_, port.port_id_});
      if (!terminals) return false;
      for (const Node& terminal : *terminals) {
        if (terminal.port_id_ <= 0) {
          std::cerr << "invalid port-id of edge: " << terminal.port_id_ << std::endl;
          return false;
        }
        const Scope* output = scopes.Find(terminal.uuid_);
        if (!output) {
          std::cerr << "missing node with uuid: " << UuidText(terminal.uuid_) << std::endl;
          return false;
        }
        auto out = outports.find(Node{output->module_id_, terminal.port_id_});
        if (out == outports.end()) {
          ReportLost(terminal, *output);
          return false;
        }
        if (!driver.Save(terminal.uuid_, out->second.physical_quantity_id_, scope.uuid_,
                         port.physical_quantity_id_))
          return false;
      }
    }
  }
  return true;
}
