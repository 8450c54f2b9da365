// The four records the windows pass around as values (votes, discussion
// groups, shared files, download states): copies never change under their
// holder, and each goes through a byte stream and back unchanged.
#include <string>

#include <gtest/gtest.h>

#include "core/jbase/byte_stream.h"
#include "core/jbase/memory_stream.h"
#include "meeting/conference/common/conf_records.h"

namespace conf {
namespace {

// Gives a record a recognisable message, different for each `mark`.
void Fill(QConfVote* record, int mark) {
  ConfVote* vote = record->Mutable();
  vote->set_vote_id(1000 + mark);
  vote->set_topic("topic " + std::to_string(mark));
  vote->add_option_list("yes");
  vote->add_result_list()->set_account("voter");
}
void Fill(QConfGroup* record, int mark) {
  ConfGroup* group = record->Mutable();
  group->set_allow_self_select(true);
  ConfGroup_Grouping* grouping = group->add_grouping_list();
  grouping->set_group_id(mark);
  grouping->set_name("group " + std::to_string(mark));
  grouping->add_attendee_list()->set_account("member");
}
void Fill(QFileStore* record, int mark) {
  FileStore* file = record->Mutable();
  file->set_file_size(1u << 20 | mark);
  file->set_filename("file " + std::to_string(mark) + ".pdf");
  file->set_sharer("sharer");
}
void Fill(QFileDownloadState* record, int mark) {
  FileDownloadState* state = record->Mutable();
  state->set_flag1(true);
  state->set_value2(mark);
  state->set_downloader("downloader " + std::to_string(mark));
}

template <typename Record>
std::string Bytes(const Record& record) {
  return record.Get().SerializeAsString();
}

// Reads one record, answering whether the stream threw (its exceptions are
// thrown as pointers).
template <typename Record>
bool ReadThrows(base::ByteStream& stream, Record& record) {
  try {
    stream >> record;
  } catch (base::ByteStream::Exception* e) {
    delete e;
    return true;
  }
  return false;
}

template <typename Record>
class UiRecordValueTest : public testing::Test {};

using RecordTypes =
    testing::Types<QConfVote, QConfGroup, QFileStore, QFileDownloadState>;
TYPED_TEST_SUITE(UiRecordValueTest, RecordTypes);

TYPED_TEST(UiRecordValueTest, AChangeAfterACopyLeavesTheCopyAlone) {
  TypeParam record;
  Fill(&record, 1);
  const TypeParam copy = record;
  EXPECT_EQ(2, record.ref_count());
  const std::string before = Bytes(copy);

  Fill(&record, 2);
  EXPECT_EQ(before, Bytes(copy));
  EXPECT_NE(before, Bytes(record));
  EXPECT_TRUE(record.IsUnique());
  EXPECT_TRUE(copy.IsUnique());
}

TYPED_TEST(UiRecordValueTest, ARecordNobodySharesChangesInPlace) {
  TypeParam record;
  const auto* message = &record.Get();
  EXPECT_EQ(message, record.Mutable());
  Fill(&record, 3);
  EXPECT_EQ(message, &record.Get());
  EXPECT_EQ(1, record.ref_count());
}

TYPED_TEST(UiRecordValueTest, WriteThenReadGivesTheSameRecord) {
  struct Case {
    const char* name;
    bool filled;
  } const kCases[] = {{"filled", true}, {"empty", false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TypeParam written;
    if (c.filled)
      Fill(&written, 4);
    base::MemoryStream stream;
    stream << written;
    const std::string body = Bytes(written);
    ASSERT_EQ(4 + body.size(), static_cast<size_t>(stream.size()));
    if (!c.filled) {
      EXPECT_EQ(4u, stream.size());
    }

    // Something else in the record beforehand, shared with a bystander.
    TypeParam read;
    Fill(&read, 5);
    const TypeParam bystander = read;
    stream.Seek(0);
    stream >> read;
    EXPECT_EQ(body, Bytes(read));
    EXPECT_EQ(stream.size(), stream.Tell());
    EXPECT_NE(body, Bytes(bystander));
  }
}

TYPED_TEST(UiRecordValueTest, ALengthBeyondTheBytesFailsAndChangesNothing) {
  TypeParam source;
  Fill(&source, 6);
  base::MemoryStream full;
  full << source;
  // The length as written, with the body's last byte missing.
  const std::string truncated(reinterpret_cast<const char*>(full.buffer()),
                              full.size() - 1);
  base::ByteStream stream(reinterpret_cast<const uint8_t*>(truncated.data()),
                          truncated.size());

  TypeParam record;
  Fill(&record, 7);
  const std::string before = Bytes(record);
  const auto* message = &record.Get();
  EXPECT_TRUE(ReadThrows(stream, record));
  EXPECT_EQ(before, Bytes(record));
  EXPECT_EQ(message, &record.Get());
  EXPECT_EQ(4u, stream.Tell());
}

}  // namespace
}  // namespace conf
