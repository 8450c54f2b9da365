#include "plugins/onvif/http_message.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>

#include "plugins/onvif/text_util.h"

namespace onvif {
namespace {

constexpr size_t kReadPiece = 16 * 1024;

// Bytes of one connection, pulled as they are needed; everything received
// counts against the limit.
class BoundedReader {
 public:
  BoundedReader(StreamConnection& connection, Deadline deadline, size_t limit)
      : connection_(connection), deadline_(deadline), limit_(limit) {}

  // One line without its CRLF (or bare LF).
  bool ReadLine(std::string* line) {
    for (;;) {
      const size_t end = buffer_.find('\n', position_);
      if (end != std::string::npos) {
        size_t stop = end;
        if (stop > position_ && buffer_[stop - 1] == '\r')
          --stop;
        line->assign(buffer_, position_, stop - position_);
        position_ = end + 1;
        return true;
      }
      if (!Fill())
        return false;
    }
  }

  bool ReadExact(size_t count, std::string* out) {
    while (buffer_.size() - position_ < count) {
      if (!Fill())
        return false;
    }
    out->append(buffer_, position_, count);
    position_ += count;
    return true;
  }

  bool ReadToClose(std::string* out) {
    for (;;) {
      out->append(buffer_, position_, std::string::npos);
      buffer_.clear();
      position_ = 0;
      if (closed_)
        return true;
      if (!Fill() && !closed_)
        return false;
    }
  }

  // What may still be read within the limit.
  size_t Left() const { return limit_ - std::min(limit_, received_); }

 private:
  // Appends the next piece; false at the close, on an error, at the
  // deadline, or once more than the limit has come.
  bool Fill() {
    if (closed_ || received_ > limit_)
      return false;
    if (position_ > 0) {
      buffer_.erase(0, position_);
      position_ = 0;
    }
    // One byte beyond the limit tells a reply that is too long.
    const size_t want = std::min(kReadPiece, limit_ + 1 - received_);
    const size_t old_size = buffer_.size();
    buffer_.resize(old_size + want);
    const int n = connection_.Receive(buffer_.data() + old_size,
                                      static_cast<int>(want), deadline_);
    if (n <= 0) {
      buffer_.resize(old_size);
      if (n == 0)
        closed_ = true;
      return false;
    }
    buffer_.resize(old_size + static_cast<size_t>(n));
    received_ += static_cast<size_t>(n);
    return received_ <= limit_;
  }

  StreamConnection& connection_;
  const Deadline deadline_;
  const size_t limit_;
  std::string buffer_;
  size_t position_ = 0;
  size_t received_ = 0;
  bool closed_ = false;
};

bool ParseStatusLine(const std::string& line, int* status) {
  // "HTTP/1.x 200 reason"
  if (line.size() < 12 || line.compare(0, 7, "HTTP/1.") != 0 ||
      line[8] != ' ' || (line.size() > 12 && line[12] != ' ')) {
    return false;
  }
  int value = 0;
  for (size_t i = 9; i < 12; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(line[i])))
      return false;
    value = value * 10 + (line[i] - '0');
  }
  *status = value;
  return value >= 100;
}

bool ReadHeaders(BoundedReader& reader, HttpResponse* response) {
  std::string line;
  for (;;) {
    if (!reader.ReadLine(&line))
      return false;
    if (line.empty())
      return true;
    if (line[0] == ' ' || line[0] == '\t') {
      // A folded line continues the header before it.
      if (response->headers.empty())
        return false;
      response->headers.back().second += ' ';
      response->headers.back().second += TrimSpaces(line);
      continue;
    }
    const size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0)
      return false;
    response->headers.emplace_back(
        AsciiLower(std::string_view(line).substr(0, colon)),
        std::string(TrimSpaces(std::string_view(line).substr(colon + 1))));
  }
}

bool ParseSize(std::string_view text, int base, size_t* size) {
  text = TrimSpaces(text);
  if (text.empty())
    return false;
  uint64_t value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (error != std::errc() || end != text.data() + text.size())
    return false;
  *size = static_cast<size_t>(std::min<uint64_t>(value, SIZE_MAX));
  return true;
}

bool ReadChunkedBody(BoundedReader& reader, std::string* body) {
  std::string line;
  for (;;) {
    if (!reader.ReadLine(&line))
      return false;
    std::string_view size_text(line);
    size_text = size_text.substr(0, size_text.find(';'));
    size_t size = 0;
    if (!ParseSize(size_text, 16, &size) || size > reader.Left())
      return false;
    if (size == 0)
      break;
    if (!reader.ReadExact(size, body) || !reader.ReadLine(&line) ||
        !line.empty()) {
      return false;
    }
  }
  // Trailers, up to the empty line.
  do {
    if (!reader.ReadLine(&line))
      return false;
  } while (!line.empty());
  return true;
}

}  // namespace

std::vector<std::string> HttpResponse::HeaderValues(
    std::string_view lower_name) const {
  std::vector<std::string> values;
  for (const auto& [name, value] : headers) {
    if (name == lower_name)
      values.push_back(value);
  }
  return values;
}

std::string BuildHttpPost(const std::string& host_port,
                          const std::string& path,
                          const std::string& content_type,
                          const std::string& extra_headers,
                          std::string_view body) {
  std::string request = "POST " + path + " HTTP/1.1\r\nHost: " + host_port +
                        "\r\nContent-Type: " + content_type +
                        "\r\nContent-Length: " + std::to_string(body.size()) +
                        "\r\nConnection: close\r\n" + extra_headers + "\r\n";
  request.append(body);
  return request;
}

bool ReadHttpResponse(StreamConnection& connection,
                      Deadline deadline,
                      size_t limit,
                      HttpResponse* response) {
  BoundedReader reader(connection, deadline, limit);
  std::string line;
  for (;;) {
    *response = HttpResponse();
    if (!reader.ReadLine(&line) || !ParseStatusLine(line, &response->status) ||
        !ReadHeaders(reader, response)) {
      return false;
    }
    if (response->status >= 200)
      break;
  }
  if (response->status == 204 || response->status == 304)
    return true;
  for (const std::string& coding :
       response->HeaderValues("transfer-encoding")) {
    if (AsciiLower(coding).find("chunked") != std::string::npos)
      return ReadChunkedBody(reader, &response->body);
  }
  const std::vector<std::string> lengths =
      response->HeaderValues("content-length");
  if (!lengths.empty()) {
    size_t length = 0;
    for (size_t i = 0; i < lengths.size(); ++i) {
      size_t value = 0;
      // Differing lengths leave the body's end unknown.
      if (!ParseSize(lengths[i], 10, &value) || (i > 0 && value != length))
        return false;
      length = value;
    }
    // Refused before a byte of it is read.
    if (length > reader.Left())
      return false;
    return reader.ReadExact(length, &response->body);
  }
  return reader.ReadToClose(&response->body);
}

}  // namespace onvif
