// The storage of a split message: reserved once from what the first piece
// announces, never beyond the message limit whatever a peer claims, and the
// message comes out the same however it was cut.
#include <cstdint>
#include <string>
#include <vector>

#include "core/aio/pdu_header.h"
#include "core/aio/pdu_reassembler.h"
#include "gtest/gtest.h"

namespace aio {
namespace {

using Status = PduReassembler::Status;

// One piece: header (with its checksum) and body.
std::string StoragePiece(uint16_t cmd,
                         const std::string& body,
                         uint8_t count,
                         uint8_t mask) {
  uint8_t header[kPduHeaderSize];
  WritePduHeader(header,
                 {cmd, static_cast<uint16_t>(body.size()), count, mask});
  return std::string(reinterpret_cast<const char*>(header), sizeof(header)) +
         body;
}

// |body| cut into pieces of |piece_body| bytes (the last takes the rest).
std::vector<std::string> StoragePieces(uint16_t cmd,
                                       const std::string& body,
                                       size_t piece_body) {
  const size_t count = (body.size() + piece_body - 1) / piece_body;
  std::vector<std::string> pieces;
  for (size_t i = 0; i < count; ++i) {
    uint8_t mask = 0;
    if (i == 0)
      mask |= kPduFlagFirst;
    if (i + 1 == count)
      mask |= kPduFlagLast;
    pieces.push_back(StoragePiece(cmd, body.substr(i * piece_body, piece_body),
                                  static_cast<uint8_t>(count), mask));
  }
  return pieces;
}

std::string StorageBody(size_t n, uint32_t seed) {
  std::string body(n, '\0');
  uint32_t x = seed * 2654435761u + 1;
  for (char& c : body) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = static_cast<char>(x);
  }
  return body;
}

PduReassembler::Result Feed(PduReassembler& reassembler,
                            const std::string& piece,
                            bool datagram) {
  return reassembler.ProcessPdu(datagram,
                                reinterpret_cast<const uint8_t*>(piece.data()),
                                static_cast<uint32_t>(piece.size()));
}

// Besides a split message's storage, the reassembler holds up to two empty
// strings (the delivery and the spare).
const size_t kEmptyStrings = 2 * std::string().capacity();

TEST(PduReassemblerStorage, ManyPiecesReassembleWithOneReservation) {
  struct Case {
    const char* name;
    size_t size;
    size_t piece_body;
    bool datagram;
    // What the first piece reserves.
    size_t reserved;
  } kCases[] = {
      {"two pieces", kMaxPduPieceBody + 1, kMaxPduPieceBody, false,
       2 * kMaxPduPieceBody},
      {"1 MiB in full pieces", 1 << 20, kMaxPduPieceBody, false,
       17 * kMaxPduPieceBody},
      {"1 MiB as datagrams", 1 << 20, kMaxPduPieceBody, true,
       17 * kMaxPduPieceBody},
      {"exactly full pieces", 5 * kMaxPduPieceBody, kMaxPduPieceBody, false,
       5 * kMaxPduPieceBody},
      {"many small pieces", 200 * 1000 - 7, 1000, false, 200 * 1000},
      {"the limit itself", kMaxReassembledPdu, kMaxPduPieceBody, false,
       kMaxReassembledPdu},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string body = StorageBody(c.size, 3);
    const std::vector<std::string> pieces =
        StoragePieces(590, body, c.piece_body);
    PduReassembler reassembler;
    ASSERT_EQ(Status::kNeedMore,
              Feed(reassembler, pieces[0], c.datagram).status);
    const size_t reserved = reassembler.retained_bytes();
    EXPECT_GE(reserved, c.reserved);
    EXPECT_LE(reserved, c.reserved + kEmptyStrings);
    for (size_t i = 1; i + 1 < pieces.size(); ++i) {
      ASSERT_EQ(Status::kNeedMore,
                Feed(reassembler, pieces[i], c.datagram).status);
      // Taken once with the first piece, never grown after it.
      ASSERT_EQ(reserved, reassembler.retained_bytes()) << "piece " << i;
    }
    const PduReassembler::Result r =
        Feed(reassembler, pieces.back(), c.datagram);
    ASSERT_EQ(Status::kDelivered, r.status);
    EXPECT_EQ(590, r.cmd);
    ASSERT_EQ(body.size(), r.body_length);
    EXPECT_EQ(body, std::string(reinterpret_cast<const char*>(r.body),
                                r.body_length));
    EXPECT_FALSE(reassembler.has_split_package());
  }
}

TEST(PduReassemblerStorage, AMessageAfterAnotherReusesTheStorage) {
  PduReassembler reassembler;
  size_t held = 0;
  for (uint32_t seed = 1; seed <= 3; ++seed) {
    SCOPED_TRACE(seed);
    const std::string body = StorageBody(1 << 20, seed);
    const std::vector<std::string> pieces =
        StoragePieces(7, body, kMaxPduPieceBody);
    PduReassembler::Result r;
    for (const std::string& piece : pieces)
      r = Feed(reassembler, piece, false);
    ASSERT_EQ(Status::kDelivered, r.status);
    EXPECT_EQ(body, std::string(reinterpret_cast<const char*>(r.body),
                                r.body_length));
    reassembler.ReleaseDelivery();
    // The storage waits as the spare for the next message, the same block
    // each time.
    EXPECT_GE(reassembler.retained_bytes(), 17 * kMaxPduPieceBody);
    EXPECT_LE(reassembler.retained_bytes(),
              17 * kMaxPduPieceBody + kEmptyStrings);
    if (seed > 1) {
      EXPECT_EQ(held, reassembler.retained_bytes());
    }
    held = reassembler.retained_bytes();
  }
}

TEST(PduReassemblerStorage, ClaimsNeverReserveBeyondTheLimit) {
  struct Case {
    const char* name;
    uint8_t count;
    size_t first_body;
    // Bytes held once the first piece is in.
    size_t reserved;
  } kCases[] = {
      {"most pieces, full first piece", 255, kMaxPduPieceBody,
       kMaxReassembledPdu},
      {"most pieces, one byte each", 255, 1, 255},
      {"most pieces, short first piece", 255, 100, 255 * 100},
      {"two pieces", 2, kMaxPduPieceBody, 2 * kMaxPduPieceBody},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    PduReassembler reassembler;
    ASSERT_EQ(Status::kNeedMore,
              Feed(reassembler,
                   StoragePiece(9, std::string(c.first_body, 'a'), c.count,
                                kPduFlagFirst),
                   true)
                  .status);
    EXPECT_GE(reassembler.retained_bytes(), c.reserved);
    EXPECT_LE(reassembler.retained_bytes(), c.reserved + kEmptyStrings);

    // The peer then sends full pieces whatever it announced: the storage
    // grows with them, never past the limit, until the message is refused.
    Status status = Status::kNeedMore;
    const std::string full(kMaxPduPieceBody, 'b');
    for (int i = 1; i + 1 < c.count && status == Status::kNeedMore; ++i) {
      status =
          Feed(reassembler, StoragePiece(9, full, c.count, 0), true).status;
      ASSERT_LE(reassembler.retained_bytes(),
                size_t{kMaxReassembledPdu} + kEmptyStrings);
    }
    if (c.count == 255) {
      EXPECT_EQ(Status::kFailed, status);
      EXPECT_FALSE(reassembler.has_split_package());
      // A refused message's storage is not kept beyond the spare.
      EXPECT_LE(reassembler.retained_bytes(), PduReassembler::kSpareCapacity);
    }
  }
}

TEST(PduReassemblerStorage, TheLimitHoldsAtItsEdge) {
  struct Case {
    const char* name;
    size_t size;
    Status last;
    const char* error;
  } kCases[] = {
      {"at the limit", kMaxReassembledPdu, Status::kDelivered, nullptr},
      {"one byte over", kMaxReassembledPdu + 1, Status::kFailed,
       "IsLastPdu(mask) total_size > 15 * 1024 * 1024"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> pieces =
        StoragePieces(11, std::string(c.size, 'z'), kMaxPduPieceBody);
    PduReassembler reassembler;
    PduReassembler::Result r;
    for (const std::string& piece : pieces) {
      r = Feed(reassembler, piece, false);
      ASSERT_LE(reassembler.retained_bytes(),
                size_t{kMaxReassembledPdu} + kEmptyStrings);
    }
    EXPECT_EQ(c.last, r.status);
    if (c.error)
      EXPECT_STREQ(c.error, r.error);
    else
      EXPECT_EQ(c.size, r.body_length);
  }
}

}  // namespace
}  // namespace aio
