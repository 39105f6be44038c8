// Reproducible UUIDs for the copies of template modules: a Mersenne twister seeded from a
// checksum of the model file's bytes, so that loading the same file again gives the same
// UUIDs in the same places.
#ifndef OSTREL_UUIDGEN_H_
#define OSTREL_UUIDGEN_H_

#include <cstdint>
#include <random>
#include <string>

// The checksum that seeds the generator: Adler-32 over the bytes taken as signed 8-bit
// values. For a file whose bytes are all below 0x80 it is the file's Adler-32.
class Adler32Loader {
 public:
  static constexpr std::uint32_t kMod = 65521;

  // Maps the file read-only. A file that cannot be opened or mapped prints one line and
  // ends the program with status 1, as does an empty file ("mapped region is of size 0").
  explicit Adler32Loader(const std::string& path);
  ~Adler32Loader();
  Adler32Loader(const Adler32Loader&) = delete;
  Adler32Loader& operator=(const Adler32Loader&) = delete;

  std::uint32_t Checksum() const;

  // The checksum of size bytes at data.
  static std::uint32_t Compute(const void* data, std::size_t size);

 private:
  struct Mapping;
  Mapping* mapping_ = nullptr;
};

class UuidGenerator {
 public:
  // Seeds the engine from the checksum of the file at path (see Adler32Loader).
  explicit UuidGenerator(const std::string& path);
  UuidGenerator(const UuidGenerator&) = delete;
  UuidGenerator& operator=(const UuidGenerator&) = delete;

  // The next UUID as 36 lower-case characters. Draws four 32-bit outputs of the engine.
  std::string operator()();

 private:
  std::mt19937 ran_;  // MT19937, 32-bit outputs
};

#endif
