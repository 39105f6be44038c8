// The model file checksum and the UUID generator seeded from it.
#include "uuidgen.h"

#include <sys/stat.h>

#include <boost/interprocess/file_mapping.hpp>
#include <boost/interprocess/mapped_region.hpp>

#include "fail.h"
#include "uuid_text.h"

namespace bip = boost::interprocess;

struct Adler32Loader::Mapping {
  bip::file_mapping fm_;
  bip::mapped_region mr_;
};

Adler32Loader::Adler32Loader(const std::string& path) {
  // Mapping an empty file fails on this platform, so look at its size first.
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0)
    Fail("mapped region is of size 0");
  try {
    mapping_ = new Mapping;
    mapping_->fm_ = bip::file_mapping(path.c_str(), bip::read_only);
    mapping_->mr_ = bip::mapped_region(mapping_->fm_, bip::read_only);
  } catch (const std::exception& e) {
    delete mapping_;
    mapping_ = nullptr;
    Fail("failed to map model file: " + path + ": " + e.what());
  }
  if (mapping_->mr_.get_size() == 0) Fail("mapped region is of size 0");
}

Adler32Loader::~Adler32Loader() { delete mapping_; }

std::uint32_t Adler32Loader::Checksum() const {
  return Compute(mapping_->mr_.get_address(), mapping_->mr_.get_size());
}

std::uint32_t Adler32Loader::Compute(const void* data, std::size_t size) {
  const std::int8_t* p = static_cast<const std::int8_t*>(data);
  std::uint32_t a = 1, b = 0;
  for (std::size_t i = 0; i < size; ++i) {
    // Each byte counts as a signed value: the sum wraps modulo 2^32 before the modulus.
    a = static_cast<std::uint32_t>(a + static_cast<std::uint32_t>(p[i])) % kMod;
    b = (b + a) % kMod;
  }
  return b * 65536u + a;
}

UuidGenerator::UuidGenerator(const std::string& path) {
  std::uint32_t seed;
  {
    Adler32Loader loader(path);
    seed = loader.Checksum();
  }
  ran_.seed(seed);
}

std::string UuidGenerator::operator()() {
  unsigned char bytes[16];
  for (int j = 0; j < 4; ++j) {
    std::uint32_t v = static_cast<std::uint32_t>(ran_());
    for (int k = 0; k < 4; ++k) bytes[4 * j + k] = static_cast<unsigned char>(v >> (8 * k));
  }
  bytes[8] = (bytes[8] & 0xBF) | 0x80;  // variant
  bytes[6] = (bytes[6] & 0x4F) | 0x40;  // version 4
  return UuidText(bytes);
}
