// Files of 512-byte records: sequential transfer through the unit buffer,
// the end of the file, skipping, rewinding and how input files are opened.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "scanlib/dialog/textio.h"
#include "support/scratch.h"

namespace {

using namespace scanlib;
using Record = std::array<std::uint8_t, RECORD_BYTES>;

Record record_of(int k) {
  Record r;
  for (int i = 0; i < RECORD_BYTES; ++i) r[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(k * 7 + i);
  return r;
}

std::string bytes_of(int from, int count) {
  std::string s;
  for (int k = from; k < from + count; ++k) {
    Record r = record_of(k);
    s.append(reinterpret_cast<const char*>(r.data()), r.size());
  }
  return s;
}

class Records : public testing::Test {
 protected:
  std::string path = scratch::shared().fresh("records.bin");
  void TearDown() override {
    close_unit(3);
    close_unit(4);
  }
};

// More records than one buffer holds, so the transfer crosses refills.
TEST_F(Records, WrittenRecordsReadBackInOrder) {
  ASSERT_EQ(open_unit(3, path, FileKind::Records, true), 0);
  for (int k = 0; k < 300; ++k) write_record(3, record_of(k));
  close_unit(3);
  EXPECT_EQ(scratch::read_text(path), bytes_of(0, 300));

  ASSERT_EQ(open_unit(4, path, FileKind::Records, false), 0);
  Record r;
  for (int k = 0; k < 300; ++k) {
    ASSERT_EQ(read_record_status(4, r), 0);
    ASSERT_EQ(r, record_of(k)) << "record " << k + 1;
  }
  EXPECT_EQ(read_record_status(4, r), IOS_EOF);  // a clean end at a record boundary
}

TEST_F(Records, SkipAndRewind) {
  scratch::write_text(path, bytes_of(0, 200));
  ASSERT_EQ(open_unit(4, path, FileKind::Records, false), 0);
  Record r;
  skip_records(4, 150);
  read_record(4, r);
  EXPECT_EQ(r, record_of(150));
  rewind_unit(4);
  read_record(4, r);
  EXPECT_EQ(r, record_of(0));
  skip_records(4, 0);
  read_record(4, r);
  EXPECT_EQ(r, record_of(1));
}

// A unit that reads ahead and then writes must write at the record after
// the last one read, not after the bytes it had buffered.
TEST_F(Records, WritingAfterReadingContinuesAtTheNextRecord) {
  ASSERT_EQ(open_unit(3, path, FileKind::Records, true), 0);
  for (int k = 0; k < 4; ++k) write_record(3, record_of(k));
  rewind_unit(3);
  Record r;
  read_record(3, r);
  EXPECT_EQ(r, record_of(0));
  write_record(3, record_of(9));
  close_unit(3);
  EXPECT_EQ(scratch::read_text(path), bytes_of(0, 1) + bytes_of(9, 1) + bytes_of(2, 2));
}

TEST_F(Records, ReconnectingAUnitLeavesTheOldFileComplete) {
  std::string other = scratch::shared().fresh("other.bin");
  ASSERT_EQ(open_unit(3, path, FileKind::Records, true), 0);
  write_record(3, record_of(1));
  ASSERT_EQ(open_unit(3, other, FileKind::Records, true), 0);
  write_record(3, record_of(2));
  close_unit(3);
  EXPECT_EQ(scratch::read_text(path), bytes_of(1, 1));
  EXPECT_EQ(scratch::read_text(other), bytes_of(2, 1));
}

TEST_F(Records, OpenStatuses) {
  scratch::write_text(path, bytes_of(0, 1));
  EXPECT_EQ(open_unit(3, path, FileKind::Records, true), IOS_FILE_EXISTS);
  EXPECT_EQ(scratch::read_text(path), bytes_of(0, 1));  // left untouched
  EXPECT_EQ(open_unit(3, "   ", FileKind::Records, false), IOS_BLANK_NAME);
  EXPECT_EQ(open_unit(3, "", FileKind::Records, true), IOS_BLANK_NAME);
  EXPECT_EQ(open_unit(3, scratch::shared().fresh("missing.bin"), FileKind::Records, false), 2);
  EXPECT_EQ(open_unit(3, scratch::shared().path() + "/no/such/dir.bin", FileKind::Records, true), 2);
  EXPECT_FALSE(unit_is_open(3));
  // Blanks around the name are not part of it.
  EXPECT_EQ(open_unit(3, "  " + path + "  ", FileKind::Records, false), 0);
  EXPECT_TRUE(unit_is_open(3));
}

using RecordsDeathTest = Records;

TEST_F(RecordsDeathTest, AFileEndingInsideARecordIsAFailureNotTheEnd) {
  scratch::write_text(path, bytes_of(0, 129).substr(0, 129 * 512 - 100));
  ASSERT_EQ(open_unit(4, path, FileKind::Records, false), 0);
  EXPECT_EXIT(
      {
        Record r;
        for (int k = 0; k < 129; ++k) read_record_status(4, r);
      },
      testing::ExitedWithCode(255), "\\? File ends inside a 512-byte record");
}

TEST_F(RecordsDeathTest, SkippingPastTheEndIsAFailure) {
  scratch::write_text(path, bytes_of(0, 3));
  ASSERT_EQ(open_unit(4, path, FileKind::Records, false), 0);
  EXPECT_EXIT(skip_records(4, 4), testing::ExitedWithCode(255), "\\? Attempt to read past end of file");
}

TEST_F(RecordsDeathTest, ReadingAMissingRecordWithoutAStatusIsAFailure) {
  scratch::write_text(path, bytes_of(0, 1));
  ASSERT_EQ(open_unit(4, path, FileKind::Records, false), 0);
  EXPECT_EXIT(
      {
        Record r;
        read_record(4, r);
        read_record(4, r);
      },
      testing::ExitedWithCode(255), "\\? Attempt to read past end of file");
}

// Input files are opened for reading only: data the operator protects
// cannot be changed through an input unit.
TEST_F(RecordsDeathTest, AnInputFileIsOpenedForReadingOnly) {
  scratch::write_text(path, bytes_of(0, 1));
  ASSERT_EQ(open_unit(4, path, FileKind::Records, false), 0);
  EXPECT_EXIT(
      {
        write_record(4, record_of(5));
        close_unit(4);
      },
      testing::ExitedWithCode(255), "\\? ");
  EXPECT_EQ(scratch::read_text(path), bytes_of(0, 1));
}

}  // namespace
