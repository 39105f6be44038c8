// The grammar of a target value: "(eq %name number)" after leading spaces.
#include "db/target-loader.h"

#include <boost/spirit/include/qi.hpp>

namespace db {

bool TargetLoader::Parse(const std::string& math, double* value) {
  namespace qi = boost::spirit::qi;
  auto first = math.begin();
  const auto last = math.end();
  bool ok = qi::parse(first, last,
                      *qi::lit(' ') >> qi::lit("(eq %") >> qi::omit[*qi::char_("a-zA-Z0-9:_")] >>
                          qi::lit(' ') >> qi::double_ >> qi::lit(')'),
                      *value);
  return ok && first == last;
}

}  // namespace db
