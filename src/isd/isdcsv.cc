// isdcsv's conversion: the reader's handler that writes the CSV lines and sends the
// progress datagrams.
#include "isd/isdcsv.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <boost/asio/ip/udp.hpp>
#include <boost/asio/io_context.hpp>

#include "isdf/reader.h"

namespace isd {

namespace {

using boost::asio::ip::udp;

// The longest text of one value in "%g" form ("-1.23457e+308") fits with room to spare.
constexpr std::size_t kValueRoom = 32;

// The reader's handler: keeps the descriptions and units, writes the CSV lines and sends
// the progress datagrams.
class Converter {
 public:
  Converter(std::ostream* os, uint32_t num_objs, uint64_t length, const udp::endpoint* endpoint,
            udp::socket* socket)
      : length_(length), endpoint_(endpoint), socket_(socket), os_(os), num_objs_(num_objs) {
    if (socket_) socket_->open(udp::v4(), error_);
  }
  ~Converter() {
    if (socket_ && socket_->is_open()) {
      boost::system::error_code ignored;
      socket_->close(ignored);
    }
  }

  // Why the socket could not be opened, if it could not.
  const boost::system::error_code& socket_error() const { return error_; }

  // Closes the socket; false after a message when that fails.
  bool CloseSocket() {
    if (!socket_ || !socket_->is_open()) return true;
    socket_->close(error_);
    if (!error_) return true;
    std::fprintf(stderr, "could not close progress socket: %s\n", error_.message().c_str());
    return false;
  }

  // The reader hands the columns over in order, once it has checked the block, so the
  // tables grow with the entries that are there rather than with the header's count.
  void GetDescription(uint32_t, uint32_t bytes, const char* desc) {
    descriptions_.emplace_back(desc, bytes);
  }
  void GetUnit(uint32_t, uint32_t bytes, const char* unit) { units_.emplace_back(unit, bytes); }

  // Writes the header line and makes room for the longest step line.
  void WriteFirstLine() {
    std::string line;
    for (uint32_t i = 0; i < num_objs_; ++i) {
      if (i > 0) line += ',';
      line += descriptions_[i];
      if (i < units_.size() && !units_[i].empty()) line += " (" + units_[i] + ")";
    }
    line += "\r\n";
    os_->write(line.data(), static_cast<std::streamsize>(line.size()));
    line_.resize(size_t(num_objs_) * (kValueRoom + 1) + 2);
  }

  // One line of the step's values, each as "%g" prints it (std::to_chars with precision 6
  // gives the same bytes, NaN and infinities included, much faster); then the progress.
  // 0 stops the reading once the output has failed (the close reports it) or a datagram
  // could not be sent.
  int GetStep(size_t buf_size, const char* buf) {
    char* p = line_.data();
    for (uint32_t i = 0; i < num_objs_; ++i) {
      if (i > 0) *p++ = ',';
      double value;
      std::memcpy(&value, buf + i * sizeof(double), sizeof(double));
      p = std::to_chars(p, p + kValueRoom, value, std::chars_format::general, 6).ptr;
    }
    *p++ = '\r';
    *p++ = '\n';
    os_->write(line_.data(), p - line_.data());
    if (!*os_) return 0;
    if (endpoint_ && socket_) {
      position_ += buf_size;
      uint64_t percentage = 100 * uint64_t(position_) / length_;
      if (percentage <= 100 && static_cast<int>(percentage) > progress_) {
        progress_ = static_cast<int8_t>(percentage);
        unsigned char datagram = static_cast<unsigned char>(percentage);
        boost::system::error_code error;
        socket_->send_to(boost::asio::buffer(&datagram, 1), *endpoint_, 0, error);
        if (error) {
          std::fprintf(stderr, "could not send progress: %s\n", error.message().c_str());
          return 0;
        }
      }
    }
    return 1;
  }

 private:
  uint64_t length_;    // input bytes after the header; 0 without progress
  uint64_t position_ = 0;
  const udp::endpoint* endpoint_;
  udp::socket* socket_;
  boost::system::error_code error_;
  int8_t progress_ = -1;  // last percentage sent
  std::ostream* os_;
  uint32_t num_objs_;
  std::vector<std::string> descriptions_;  // filled by the reader, one per column
  std::vector<std::string> units_;         // empty when the file has no units block
  std::vector<char> line_;
};

// The blocks and steps of a file whose header has been read: 0, or 1 after a message.
int Read(isdf::Reader* reader, Converter* converter, std::istream* is) {
  if (!reader->SkipComment(is) || !reader->ReadDescriptions(converter, is) ||
      !reader->ReadUnits(converter, is))
    return 1;
  converter->WriteFirstLine();
  if (!reader->ReadSteps(converter, is)) return 1;
  return converter->CloseSocket() ? 0 : 1;
}

// True unless port is a number outside 1 to 65535, which the resolver would take modulo
// 65536 as another port. Names of services are left to the resolver.
bool IsPortNumberInRange(const std::string& port) {
  if (port.find_first_not_of("0123456789") != std::string::npos) return true;
  std::size_t digits = port.find_first_not_of('0');
  return digits != std::string::npos && port.size() - digits <= 5 &&
         std::stoul(port.substr(digits)) <= 65535;
}

}  // namespace

int ConvertToCsv(const std::string& port, std::istream* is, std::ostream* os) {
  isdf::Reader reader;
  if (!reader.ReadHeader(is)) return 1;
  if (port.empty()) {
    Converter converter(os, reader.num_objs(), 0, nullptr, nullptr);
    return Read(&reader, &converter, is);
  }
  // The progress counts every byte after the header, blocks included.
  int64_t length = isdf::RemainingBytes(is);
  if (length <= 0) return 1;
  if (!IsPortNumberInRange(port)) {
    std::fprintf(stderr, "could not resolve progress port: %s: not a port number\n", port.c_str());
    return 1;
  }
  boost::asio::io_context io;
  udp::resolver resolver(io);
  boost::system::error_code error;
  udp::resolver::results_type endpoints = resolver.resolve(udp::v4(), "127.0.0.1", port, error);
  if (error || endpoints.empty()) {
    std::fprintf(stderr, "could not resolve progress port: %s: %s\n", port.c_str(),
                 error ? error.message().c_str() : "no address");
    return 1;
  }
  udp::endpoint endpoint = *endpoints.begin();
  udp::socket socket(io);
  Converter converter(os, reader.num_objs(), static_cast<uint64_t>(length), &endpoint, &socket);
  if (converter.socket_error()) {
    std::fprintf(stderr, "could not open progress socket: %s\n",
                 converter.socket_error().message().c_str());
    return 1;
  }
  return Read(&reader, &converter, is);
}


}  // namespace isd
