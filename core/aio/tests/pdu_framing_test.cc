/*
 * Checks PDU framing and reassembly against each other and against a second framer written out in
 * this test. A body is placed behind 8 bytes of header room, framed into pieces and flattened to
 * strings, which are then fed back either as whole datagrams or as a byte stream cut at arbitrary
 * places. Other tests build pieces by hand with wrong fields but a correct checksum, to reach the
 * rules behind the checksum test. The last group bounds what a reassembler stores and inflates for
 * a message, and covers truncated input and echo requests.
 */
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "compression/compression_utils.h"
#include "core/aio/buffer_pools.h"
#include "core/aio/packet_buffer.h"
#include "core/aio/pdu_framer.h"
#include "core/aio/pdu_header.h"
#include "core/aio/pdu_reassembler.h"
#include "gtest/gtest.h"

namespace aio {
namespace {

using Status = PduReassembler::Status;

// An independent framer built from the wire tables: big-endian fields, the
// checksum as the complement of the folded sum of big-endian words.
std::string RefHeader(uint16_t cmd, uint16_t len, uint8_t count, uint8_t mask) {
  uint8_t h[8] = {uint8_t(cmd >> 8),
                  uint8_t(cmd),
                  uint8_t(len >> 8),
                  uint8_t(len),
                  count,
                  mask,
                  0,
                  0};
  // The sum runs while bytes 6 and 7 are still zero, so the checksum field adds nothing to its own
  // value.
  uint32_t sum = 0;
  for (int i = 0; i < 8; i += 2)
    sum += (h[i] << 8) | h[i + 1];
  // Carries above 16 bits are added back in until none is left, for example 0x1FFFE becomes
  // 0xFFFF.
  while (sum >> 16)
    sum = (sum & 0xFFFF) + (sum >> 16);
  const uint16_t check = static_cast<uint16_t>(~sum);
  h[6] = uint8_t(check >> 8);
  h[7] = uint8_t(check);
  return std::string(reinterpret_cast<char*>(h), 8);
}

std::vector<std::string> RefFrame(uint16_t cmd,
                                  const std::string& body,
                                  uint8_t extra) {
  std::vector<std::string> out;
  // An empty body still needs one piece, marked both first and last (0x0C), because the loop below
  // would produce none.
  if (body.empty()) {
    out.push_back(RefHeader(cmd, 0, 1, 0x0C | extra));
    return out;
  }
  // Rounds up: 65528 bytes give 131055 / 65528 = 1 piece, and 65529 bytes give 131056 / 65528 = 2.
  const size_t count = (body.size() + 65527) / 65528;
  for (size_t i = 0; i < count; ++i) {
    const std::string part = body.substr(i * 65528, 65528);
    // Bit 4 marks the first piece and bit 8 the last. A lone piece gets both, and a middle piece
    // just the extra flags.
    uint8_t mask = extra;
    if (i == 0)
      mask |= 4;
    if (i == count - 1)
      mask |= 8;
    out.push_back(RefHeader(cmd, uint16_t(part.size()), uint8_t(count), mask) +
                  part);
  }
  return out;
}

std::string PieceBytes(BufferData* piece) {
  std::string bytes(reinterpret_cast<const char*>(piece->data()),
                    piece->length());
  // Chunks exist just on a buffer with a stream, which is also what makes the downcast valid.
  if (piece->HasStream()) {
    for (const auto& chunk : static_cast<PacketBuffer*>(piece)->chunks()) {
      base::ReleasableMemory data = chunk->data();
      bytes.append(reinterpret_cast<const char*>(data.data()), chunk->size());
    }
  }
  return bytes;
}

std::string Body(size_t n, uint32_t seed) {
  // A fixed seed gives the same body on each run, so a failure can be repeated.
  std::mt19937 rng(seed);
  std::string body(n, '\0');
  for (auto& c : body)
    c = static_cast<char>(rng() % 7);  // Compressible but not trivial.
  return body;
}

scoped_refptr<PacketBuffer> Message(const std::string& body) {
  auto buffer = base::MakeRefCounted<PacketBuffer>(
      static_cast<uint32_t>(body.size() + 8));
  // Leaves the first 8 bytes free for the header that FramePdu writes; the body starts right
  // behind them.
  buffer->GetStream()->Skip(8);
  buffer->GetStream()->WriteAll(body.data(), body.size(), nullptr, nullptr);
  return buffer;
}

// Flattens each piece to a string, so tests can compare and alter wire bytes without touching
// buffers. On a framing error the result is whatever pieces were produced, and the code goes to
// |result| if one is given.
std::vector<std::string> Frame(const std::string& body,
                               uint16_t cmd,
                               int options,
                               int* result = nullptr) {
  std::vector<scoped_refptr<BufferData>> pieces;
  const int rv = FramePdu(Message(body), cmd, options, &pieces);
  if (result)
    *result = rv;
  std::vector<std::string> wire;
  for (auto& piece : pieces)
    wire.push_back(PieceBytes(piece.get()));
  return wire;
}

class PduFramingTest : public ::testing::Test {
 protected:
  ScopedBufferPools pools_;
};

TEST_F(PduFramingTest, HeaderExample) {
  uint8_t header[8];
  // Worked by hand: 0x0241 + 0x0005 + 0x010C = 0x0352, whose complement is 0xFCAD, the last two
  // bytes.
  WritePduHeader(header, {0x0241, 5, 1, 0x0C});
  const uint8_t expected[8] = {0x02, 0x41, 0x00, 0x05, 0x01, 0x0C, 0xFC, 0xAD};
  EXPECT_EQ(0, std::memcmp(header, expected, 8));
  EXPECT_EQ(RefHeader(0x0241, 5, 1, 0x0C),
            std::string(reinterpret_cast<char*>(header), 8));
}

struct SizeCase {
  size_t size;
  size_t pieces;
};

class PduSizeTest : public PduFramingTest,
                    public ::testing::WithParamInterface<SizeCase> {};

TEST_P(PduSizeTest, MatchesReferenceAndRoundTrips) {
  const std::string body = Body(GetParam().size, 7);
  const auto wire = Frame(body, 590, 0);
  ASSERT_EQ(GetParam().pieces, wire.size());
  EXPECT_EQ(RefFrame(590, body, 0), wire);

  // Whole datagrams.
  PduReassembler datagrams;
  int delivered = 0;
  // Every piece but the last must ask for more. The body is compared inside the loop, before
  // another call can reuse the storage it points to.
  for (const auto& piece : wire) {
    auto r = datagrams.ProcessPdu(
        true, reinterpret_cast<const uint8_t*>(piece.data()),
        static_cast<uint32_t>(piece.size()));
    if (r.status == Status::kDelivered) {
      ++delivered;
      EXPECT_EQ(590, r.cmd);
      EXPECT_EQ(body, std::string(reinterpret_cast<const char*>(r.body),
                                  r.body_length));
    } else {
      EXPECT_EQ(Status::kNeedMore, r.status);
    }
  }
  EXPECT_EQ(1, delivered);

  // A stream in random chunk sizes, the message twice.
  std::string stream;
  // Sending the message twice shows that the reader starts afresh after a delivery and leaves no
  // bytes behind.
  for (int i = 0; i < 2; ++i)
    for (const auto& piece : wire)
      stream += piece;
  std::vector<std::string> got;
  PduStreamReader reader(
      [&](Status s, uint16_t cmd, const uint8_t* b, uint32_t n) {
        EXPECT_EQ(Status::kDelivered, s);
        EXPECT_EQ(590, cmd);
        got.emplace_back(reinterpret_cast<const char*>(b), n);
      });
  std::mt19937 rng(GetParam().size);
  size_t at = 0;
  while (at < stream.size()) {
    // Chunks run from 1 to 70000 bytes. A full piece is 65536, so cuts can fall inside a header or
    // a body, and one chunk can also span two pieces.
    const size_t n = std::min<size_t>(1 + rng() % 70000, stream.size() - at);
    ASSERT_TRUE(
        reader.Feed(reinterpret_cast<const uint8_t*>(stream.data()) + at, n));
    at += n;
  }
  ASSERT_EQ(2u, got.size());
  EXPECT_EQ(body, got[0]);
  EXPECT_EQ(body, got[1]);
  EXPECT_EQ(0u, reader.pending());
}

// The sizes sit on the edges of the piece limit. The largest, 15 MiB, is 240 full pieces (15726720
// bytes) and 1920 bytes more, hence 241.
INSTANTIATE_TEST_SUITE_P(Sizes,
                         PduSizeTest,
                         ::testing::Values(SizeCase{0, 1},
                                           SizeCase{1, 1},
                                           SizeCase{65528, 1},
                                           SizeCase{65529, 2},
                                           SizeCase{3 * 65528 + 17, 4},
                                           SizeCase{kMaxReassembledPdu, 241}));

TEST_F(PduFramingTest, GzipRoundTripsInEveryPiece) {
  // Seven byte values need about 2.8 bits each, so 70000 bytes shrink into one piece while 3000000
  // still take over 1 MB and many pieces.
  for (size_t size : {size_t{1}, size_t{70000}, size_t{3000000}}) {
    const std::string body = Body(size, 3);
    const auto wire = Frame(body, 12, kPduOptionGzip);
    std::string compressed;
    ASSERT_TRUE(compression::GzipCompress(body, &compressed));
    // The body is compressed as a whole and then split, so the piece count follows the compressed
    // size.
    EXPECT_EQ(RefFrame(12, compressed, kPduFlagGzip).size(), wire.size());
    std::string stream;
    for (const auto& piece : wire) {
      // Byte 5 is the flag byte; the gzip flag must be on each piece, not just the first.
      EXPECT_TRUE(piece[5] & kPduFlagGzip);
      stream += piece;
    }
    std::string got;
    PduStreamReader reader([&](Status, uint16_t, const uint8_t* b, uint32_t n) {
      got.assign(reinterpret_cast<const char*>(b), n);
    });
    ASSERT_TRUE(reader.Feed(reinterpret_cast<const uint8_t*>(stream.data()),
                            stream.size()));
    EXPECT_EQ(body, got);
  }
}

TEST_F(PduFramingTest, EmptyBodyIsNeverCompressedAndEchoFlag) {
  // The gzip flag must be absent here, since the receiving side rejects a gzip piece that has no
  // body.
  EXPECT_EQ(RefFrame(1, "", 0), Frame("", 1, kPduOptionGzip));
  EXPECT_EQ(RefFrame(1, "", kPduFlagEcho), Frame("", 1, kPduOptionEcho));
}

TEST_F(PduFramingTest, SendLimits) {
  int rv = 0;
  // An echo must fit one piece, so a body of 65529 bytes, which would need two, is refused.
  EXPECT_TRUE(Frame(Body(65529, 1), 1, kPduOptionEcho, &rv).empty());
  EXPECT_EQ(-142, rv);
  EXPECT_TRUE(Frame(Body(kMaxReassembledPdu + 1, 1), 1, 0, &rv).empty());
  EXPECT_EQ(-142, rv);
  std::vector<scoped_refptr<BufferData>> pieces;
  // This buffer has room for 8 bytes but nothing was written to it, not even the header space, so
  // it fails with a different code.
  EXPECT_EQ(-9, FramePdu(base::MakeRefCounted<PacketBuffer>(8), 1, 0, &pieces));
  EXPECT_TRUE(pieces.empty());
}

// Takes the piece by value, so the caller's frame stays intact for the other cases.
std::string Corrupt(std::string piece, int at, uint8_t value) {
  piece[at] = static_cast<char>(value);
  return piece;
}

// A header with fields set freely and a correct checksum.
std::string Raw(uint16_t cmd,
                uint16_t len,
                uint8_t count,
                uint8_t mask,
                size_t body) {
  // |len| and |body| are separate, so the header can claim a length that the bytes behind it do
  // not have.
  return RefHeader(cmd, len, count, mask) + std::string(body, 'x');
}

// On a stream each case must fail. As datagrams, a case marked true may be dropped or fail, while
// one marked false must fail.
struct ErrorCase {
  const char* name;
  std::vector<std::string> pieces;
  bool datagram_dropped;  // Header rules only drop a datagram.
};

TEST_F(PduFramingTest, BrokenInputFailsAndDeliversNothing) {
  // The two valid messages supply real pieces, in two and three parts, to be reordered or mixed
  // below.
  const auto two = Frame(Body(65529, 2), 5, 0);
  const auto three = Frame(Body(2 * 65528 + 1, 2), 5, 0);
  // In the masks 0x04 is first, 0x08 last, 0x0C a whole message and 0x0D a whole message with
  // gzip. The checksum case flips a single bit of byte 7. In "last piece too early" the third
  // piece arrives where the second of three is due.
  const std::vector<ErrorCase> cases = {
      {"checksum", {Corrupt(two[0], 7, uint8_t(two[0][7]) ^ 1)}, false},
      {"unsplit with pack_size 2", {Raw(1, 1, 2, 0x0C, 1)}, true},
      {"split piece cmdlen 0", {Raw(1, 0, 2, 0x04, 0)}, true},
      {"split pack_size 1", {Raw(1, 1, 1, 0x04, 1)}, true},
      {"gzip without body", {Raw(1, 0, 1, 0x0D, 0)}, true},
      {"cmdlen over piece limit", {Raw(1, 65529, 1, 0x0C, 65529)}, true},
      {"second first piece", {two[0], two[0]}, false},
      {"middle without first", {three[1]}, false},
      {"whole message inside split",
       {two[0], Raw(1, 1, 1, 0x0C, 1), two[1]},
       false},
      {"other command in middle", {two[0], Raw(6, 1, 2, 0x08, 1)}, false},
      {"last piece too early", {three[0], three[2]}, false},
      {"bad gzip", {Raw(1, 4, 1, 0x0D, 4)}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string stream;
    for (const auto& p : c.pieces)
      stream += p;
    int delivered = 0;
    PduStreamReader reader(
        [&](Status, uint16_t, const uint8_t*, uint32_t) { ++delivered; });
    EXPECT_FALSE(reader.Feed(reinterpret_cast<const uint8_t*>(stream.data()),
                             stream.size()));
    EXPECT_EQ(0, delivered);
    EXPECT_TRUE(reader.failed());

    PduReassembler datagrams;
    bool any_fail_or_drop = false;
    for (const auto& p : c.pieces) {
      auto r =
          datagrams.ProcessPdu(true, reinterpret_cast<const uint8_t*>(p.data()),
                               static_cast<uint32_t>(p.size()));
      // Leading pieces of a case may be accepted and ask for more, so the loop only forbids a
      // delivery and the check after it requires one refusal.
      EXPECT_NE(Status::kDelivered, r.status);
      if (r.status == Status::kDropped) {
        EXPECT_TRUE(c.datagram_dropped);
        any_fail_or_drop = true;
      }
      if (r.status == Status::kFailed)
        any_fail_or_drop = true;
    }
    EXPECT_TRUE(any_fail_or_drop);
  }
}

// One reassembler reuses the storage of earlier messages: a run of split
// messages that grow and shrink, with a dropped half message between them,
// must each come out exactly, with nothing left over from the one before.
TEST_F(PduFramingTest, ReusedStorageNeverLeaksEarlierBytes) {
  // These take 4, 2, 5, 2 and 2 pieces, so short messages follow long ones in the same storage.
  const size_t sizes[] = {3 * 65528 + 5, 65529, 5 * 65528, 70000, 65529};
  PduReassembler reassembler;
  uint32_t seed = 40;
  for (size_t size : sizes) {
    SCOPED_TRACE(size);
    // Half of another message first, dropped when its session resets.
    const auto half = Frame(Body(2 * 65528 + 9, seed), 9, 0);
    auto r = reassembler.ProcessPdu(
        true, reinterpret_cast<const uint8_t*>(half[0].data()),
        static_cast<uint32_t>(half[0].size()));
    ASSERT_EQ(Status::kNeedMore, r.status);
    // Without the reset the next message's first piece would meet an open split message, which is
    // an error.
    reassembler.Reset();

    // A new seed makes this body differ from the abandoned half, so any byte left over from it
    // would show up in the comparison.
    const std::string body = Body(size, ++seed);
    int delivered = 0;
    for (const auto& piece : Frame(body, 77, 0)) {
      r = reassembler.ProcessPdu(true,
                                 reinterpret_cast<const uint8_t*>(piece.data()),
                                 static_cast<uint32_t>(piece.size()));
      if (r.status != Status::kDelivered) {
        ASSERT_EQ(Status::kNeedMore, r.status);
        continue;
      }
      ++delivered;
      EXPECT_EQ(77, r.cmd);
      ASSERT_EQ(body.size(), r.body_length);
      EXPECT_EQ(body, std::string(reinterpret_cast<const char*>(r.body),
                                  r.body_length));
    }
    EXPECT_EQ(1, delivered);
  }
}

TEST_F(PduFramingTest, OverLongMessageIsRefusedAsItArrives) {
  // 255 announced pieces of 65528 bytes: the limit stops it after 241 or so,
  // long before the last piece, and nothing is held afterwards.
  const std::string full(65528, 'a');
  PduReassembler reassembler;
  Status last = Status::kNeedMore;
  int stored = 0;
  for (int i = 0; i < 255 && last == Status::kNeedMore; ++i) {
    // The first piece carries 0x04, the 255th would carry 0x08, and those between carry neither.
    const std::string piece =
        RefHeader(9, 65528, 255, i == 0 ? 0x04 : (i == 254 ? 0x08 : 0)) + full;
    last =
        reassembler
            .ProcessPdu(false, reinterpret_cast<const uint8_t*>(piece.data()),
                        static_cast<uint32_t>(piece.size()))
            .status;
    if (last == Status::kNeedMore)
      ++stored;
  }
  EXPECT_EQ(Status::kFailed, last);
  // 15728640 / 65528 rounds down to 240. Those pieces hold 15726720 bytes, and the 241st would
  // bring the total to 15792248, over the limit.
  EXPECT_EQ(int(kMaxReassembledPdu / 65528), stored);
  EXPECT_FALSE(reassembler.has_split_package());
}

TEST_F(PduFramingTest, InflationIsBoundedByTheMessageLimit) {
  // The two sizes differ by one byte: the limit itself must be delivered, and one more must fail.
  for (size_t size :
       {size_t{kMaxReassembledPdu}, size_t{kMaxReassembledPdu} + 1}) {
    std::string compressed;
    ASSERT_TRUE(
        compression::GzipCompress(std::string(size, '\0'), &compressed));
    // The compressed length goes into a 16-bit field of a single piece, so it must stay below the
    // piece limit. Zeros shrink far enough for that.
    ASSERT_LT(compressed.size(), 65528u);
    const std::string piece =
        RefHeader(3, uint16_t(compressed.size()), 1, 0x0D) + compressed;
    PduReassembler reassembler;
    auto r = reassembler.ProcessPdu(
        true, reinterpret_cast<const uint8_t*>(piece.data()),
        static_cast<uint32_t>(piece.size()));
    EXPECT_EQ(size == kMaxReassembledPdu ? Status::kDelivered : Status::kFailed,
              r.status);
  }
}

TEST_F(PduFramingTest, ReleasedDeliveryKeepsAtMostTheSpare) {
  std::string compressed;
  ASSERT_TRUE(
      compression::GzipCompress(std::string(10 << 20, 'q'), &compressed));
  const std::string inflated =
      RefHeader(3, uint16_t(compressed.size()), 1, 0x0D) + compressed;
  struct Case {
    const char* name;
    std::vector<std::string> pieces;
  };
  // One reassembler handles these in order, and the 2 MiB case must stay last: the check after the
  // loop expects its storage to be the one still held.
  const Case kCases[] = {
      {"inflated", {inflated}},
      {"joined", Frame(Body(5 << 20, 8), 4, 0)},
      {"joined within the spare", Frame(Body(2 << 20, 9), 4, 0)},
  };
  PduReassembler reassembler;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Status last = Status::kNeedMore;
    for (const auto& piece : c.pieces) {
      last =
          reassembler
              .ProcessPdu(true, reinterpret_cast<const uint8_t*>(piece.data()),
                          static_cast<uint32_t>(piece.size()))
              .status;
    }
    ASSERT_EQ(Status::kDelivered, last);
    // The delivered body takes up storage until this call, so the bound is tested after it and not
    // before.
    reassembler.ReleaseDelivery();
    EXPECT_LE(reassembler.retained_bytes(), PduReassembler::kSpareCapacity);
  }
  // The spare is used again: the small joined message kept its storage.
  EXPECT_GE(reassembler.retained_bytes(), size_t{2} << 20);

  // A joined body whose gzip does not inflate is let go as well.
  std::vector<std::string> pieces = Frame(Body(6 << 20, 10), 4, 0);
  std::string& last = pieces.back();
  // Rewrites the 8 header bytes with the gzip flag added and a matching checksum. The 97 pieces
  // join normally, and the failure comes when the joined plain bytes turn out not to be gzip.
  last.replace(0, 8,
               RefHeader(4, uint16_t(last.size() - 8), uint8_t(pieces.size()),
                         0x08 | kPduFlagGzip));
  Status status = Status::kNeedMore;
  for (const auto& piece : pieces) {
    status =
        reassembler
            .ProcessPdu(true, reinterpret_cast<const uint8_t*>(piece.data()),
                        static_cast<uint32_t>(piece.size()))
            .status;
  }
  EXPECT_EQ(Status::kFailed, status);
  EXPECT_LE(reassembler.retained_bytes(), PduReassembler::kSpareCapacity);
}

// The gzip trailer's stated size is checked before inflating, and
// inflation stops once it passes that size.
TEST_F(PduFramingTest, DecompressionBombsCostNoMoreThanTheyClaim) {
  const auto gzip_piece = [](const std::string& compressed) {
    return RefHeader(3, uint16_t(compressed.size()), 1, 0x0D) + compressed;
  };
  // The last four bytes of a gzip stream hold the uncompressed size, lowest byte first, so 1000 is
  // stored as E8 03 00 00. The compressed data itself is left as it was.
  const auto with_stated_size = [](std::string compressed, uint32_t size) {
    for (int i = 0; i < 4; ++i)
      compressed[compressed.size() - 4 + i] =
          static_cast<char>(size >> (8 * i));
    return compressed;
  };
  std::string over, lying, honest;
  ASSERT_TRUE(compression::GzipCompress(std::string(16 << 20, '\0'), &over));
  ASSERT_TRUE(compression::GzipCompress(std::string(4 << 20, '\0'), &lying));
  ASSERT_TRUE(compression::GzipCompress(std::string(1 << 20, '\0'), &honest));
  struct Case {
    const char* name;
    std::string piece;
    Status status;
    // An upper bound on the bytes inflated. For a delivered case it is also the exact body length.
    uint64_t max_inflated;
  };
  // A claim over the limit costs nothing, as it is refused before inflating. A claim of 1000 is
  // disproved by byte 1001. A claim of 15 MiB for 4 MiB of data can be disproved only when the
  // data ends, so up to 4 MiB may be inflated.
  const Case kCases[] = {
      {"states over the limit", gzip_piece(over), Status::kFailed, 0},
      {"states 1000 bytes, holds 4 MiB",
       gzip_piece(with_stated_size(lying, 1000)), Status::kFailed, 1001},
      {"states 15 MiB, holds 4 MiB",
       gzip_piece(with_stated_size(lying, kMaxReassembledPdu)), Status::kFailed,
       4 << 20},
      {"honest", gzip_piece(honest), Status::kDelivered, 1 << 20},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new reassembler for each case, so that inflated_bytes() counts this piece alone.
    PduReassembler reassembler;
    const auto r = reassembler.ProcessPdu(
        true, reinterpret_cast<const uint8_t*>(c.piece.data()),
        static_cast<uint32_t>(c.piece.size()));
    EXPECT_EQ(c.status, r.status);
    EXPECT_LE(reassembler.inflated_bytes(), c.max_inflated);
    if (c.status == Status::kDelivered) {
      EXPECT_EQ(c.max_inflated, r.body_length);
    }
  }
}

TEST_F(PduFramingTest, StreamWaitsAndDatagramDropsTruncated) {
  // The header announces 100 body bytes but 50 follow, so 58 of the 108 bytes are there.
  const std::string piece = Raw(1, 100, 1, 0x0C, 50);
  PduReassembler reassembler;
  auto r = reassembler.ProcessPdu(
      false, reinterpret_cast<const uint8_t*>(piece.data()), 58);
  EXPECT_EQ(Status::kNeedMore, r.status);
  // Nothing is consumed, so a stream caller keeps the 58 bytes and calls again once it has the
  // wanted 8 + 100.
  EXPECT_EQ(0u, r.consumed);
  EXPECT_EQ(108u, r.wanted);
  // The rest of a datagram cannot arrive later, so a short one is dropped instead of waited for.
  r = reassembler.ProcessPdu(
      true, reinterpret_cast<const uint8_t*>(piece.data()), 20);
  EXPECT_EQ(Status::kDropped, r.status);
}

TEST_F(PduFramingTest, EchoRequestIsHandedBackNotDelivered) {
  const auto wire = Frame(Body(40, 4), 77, kPduOptionEcho);
  ASSERT_EQ(1u, wire.size());
  int echoes = 0;
  PduStreamReader reader(
      [&](Status s, uint16_t cmd, const uint8_t*, uint32_t n) {
        // The echo reaches the same callback as a message but under its own status, so a handler
        // must check the status before treating the body as a delivery.
        EXPECT_EQ(Status::kEchoRequest, s);
        EXPECT_EQ(77, cmd);
        EXPECT_EQ(40u, n);
        ++echoes;
      });
  ASSERT_TRUE(reader.Feed(reinterpret_cast<const uint8_t*>(wire[0].data()),
                          wire[0].size()));
  EXPECT_EQ(1, echoes);
}

}  // namespace
}  // namespace aio
