// Parsing UUID text from the model database into 16 bytes: digits of either case, with or
// without the four dashes, optionally in braces.
#ifndef OSTREL_DB_UUID_PARSER_H_
#define OSTREL_DB_UUID_PARSER_H_

#include <exception>

#include <boost/uuid/string_generator.hpp>
#include <boost/uuid/uuid.hpp>

namespace db {

// False when text is not UUID text; *uuid is then unchanged.
inline bool ParseUuid(const char* text, boost::uuids::uuid* uuid) {
  try {
    *uuid = boost::uuids::string_generator()(text);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

}  // namespace db

#endif
