// Conversion between file-system paths and the UTF-8 text under which paths are stored in
// databases. Paths here are narrow UTF-8 already, so the conversions are checked copies.
#ifndef OSTREL_UTF8PATH_H_
#define OSTREL_UTF8PATH_H_

#include <cstddef>
#include <string>

#include <boost/filesystem/path.hpp>

// The path as NUL-terminated UTF-8, allocated with new[]; the caller releases it with
// delete[]. Ends the program with status 1 for the empty path.
char* GetUtf8FromPath(const boost::filesystem::path& path);

// The path named by NUL-terminated UTF-8 text; the empty text gives the empty path. Ends the
// program with status 1 when the text is not valid UTF-8.
boost::filesystem::path GetPathFromUtf8(const char* utf8);

// The same conversions for shared code that passes a failure on to its caller: false after
// the same line on standard error, and the program goes on.
bool ConvertPathToUtf8(const boost::filesystem::path& path, std::string* utf8);
bool ConvertUtf8ToPath(const char* utf8, boost::filesystem::path* path);

// True when the n bytes at s are well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool IsValidUtf8(const char* s, std::size_t n);

#endif
