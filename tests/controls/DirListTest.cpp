/*
 * Lists a small real directory tree and compares the paths, sizes and attribute bits found. The
 * fixture writes the tree and sets the start directory; a test then adjusts the settings, calls
 * Refresh and reads the result through a map, so the order of entries does not matter. Tests that
 * depend on file permissions first drop the capabilities that let a root user pass them, and get
 * them back when the scope ends.
 */
#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <map>

#include "controls/OVDirList_CMP.h"

namespace {

// Takes away, from this thread, the rights to read and write past file
// permissions (a root user's), so that permissions hold in the test.
class TFilePermissionsHoldScope {
 public:
  // Version 3 of the Linux interface passes capabilities as two 32-bit words per set, hence the
  // arrays of two. If either call fails, nothing has changed and the destructor has nothing to
  // undo.
  TFilePermissionsHoldScope() {
    if (syscall(SYS_capget, &m_header, m_saved) != 0) return;
    __user_cap_data_struct dropped[2] = {m_saved[0], m_saved[1]};
    // Clears the two bits in the effective set and leaves the permitted set alone, which is what
    // allows the destructor to raise them again. Both capability numbers are below 32, so they lie
    // in the first word.
    dropped[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    m_dropped = syscall(SYS_capset, &m_header, dropped) == 0;
  }
  ~TFilePermissionsHoldScope() {
    if (m_dropped) syscall(SYS_capset, &m_header, m_saved);
  }
  // A copy would restore the capabilities a second time, perhaps while the first scope still needs
  // them dropped.
  TFilePermissionsHoldScope(const TFilePermissionsHoldScope&) = delete;
  TFilePermissionsHoldScope& operator=(const TFilePermissionsHoldScope&) = delete;

 private:
  // A process id of 0 means the calling thread.
  __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct m_saved[2]{};
  bool m_dropped = false;
};

struct TListed {
  int64_t size;
  int attributes;
  friend bool operator==(const TListed&, const TListed&) = default;
};

// Lets a failed comparison print the sizes and attributes instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const TListed& listed) {
  return out << "{" << listed.size << ", " << listed.attributes << "}";
}

// The listing by path, below root.
std::map<QString, TListed> Listing(const TOVDirList& list, const QString& root) {
  std::map<QString, TListed> listed;
  for (int i = 0; i < list.GetCount(); ++i) {
    EXPECT_TRUE(list.GetFileList(i).startsWith(root)) << list.GetFileList(i).toStdString();
    // A path listed twice would collapse into one map entry, so the full listing test compares
    // GetCount() as well.
    listed[list.GetFileList(i).mid(root.size())] = {list.GetSizeList(i), list.GetAttrList(i)};
  }
  return listed;
}

// root/ a.txt (10 bytes), B.dat (20), .dotfile (4), Sub/ (c.txt (5), deeper/ (d.txt (7))),
// .hidden/ (e.txt (3)) and link, a link to Sub.
class OVDirListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp.isValid());
    // Ends in the separator, so that names can be appended to it directly.
    root = temp.path() + "/";
    Write("a.txt", 10);
    Write("B.dat", 20);
    Write(".dotfile", 4);
    // Creates Sub on the way to deeper.
    ASSERT_TRUE(QDir().mkpath(root + "Sub/deeper"));
    ASSERT_TRUE(QDir().mkpath(root + ".hidden"));
    Write("Sub/c.txt", 5);
    Write("Sub/deeper/d.txt", 7);
    Write(".hidden/e.txt", 3);
    ASSERT_TRUE(QFile::link(root + "Sub", root + "link"));
    list.SetStartDir(root);
  }
  void Write(const QString& name, int size) {
    QFile file(root + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(size, 'x'));
  }

  QTemporaryDir temp;
  QString root;
  TOVDirList list{nullptr};
};

TEST_F(OVDirListTest, ListsEveryEntryBelowTheStartDirectoryWithTheDotEntriesAndDirectoriesAtSizeZero) {
  list.Refresh();
  // Attributes are sums of bits, 2 for hidden and 16 for a directory, so .hidden has 18. The dot
  // entries appear once for each directory that is entered: the root, Sub and Sub/deeper.
  const std::map<QString, TListed> expected = {
      {".", {0, 16}},          {"..", {0, 16}},          {"a.txt", {10, 0}},     {"B.dat", {20, 0}},
      {".dotfile", {4, 2}},    {".hidden", {0, 18}},     {"Sub", {0, 16}},       {"link", {0, 16}},
      {"Sub/.", {0, 16}},      {"Sub/..", {0, 16}},      {"Sub/c.txt", {5, 0}},  {"Sub/deeper", {0, 16}},
      {"Sub/deeper/.", {0, 16}}, {"Sub/deeper/..", {0, 16}}, {"Sub/deeper/d.txt", {7, 0}}};
  // Hidden directories and links are not descended into.
  EXPECT_EQ(Listing(list, root), expected);
  // Makes 46. Entering .hidden would add 3, and following the link would count the files of Sub
  // twice.
  EXPECT_EQ(list.TotalSize(), 10 + 20 + 4 + 5 + 7);
  EXPECT_EQ(list.GetCount(), int(expected.size()));

  // A second refresh starts anew.
  list.Refresh();
  EXPECT_EQ(list.GetCount(), int(expected.size()));
  EXPECT_EQ(list.TotalSize(), 46);
}

TEST_F(OVDirListTest, MaskAttributesAndSubDirectoriesNarrowTheListing) {
  list.SetMask("*.txt");
  list.Refresh();
  // Sub and deeper do not match the mask and are not listed, yet they are still searched for files
  // that do.
  EXPECT_EQ(Listing(list, root), (std::map<QString, TListed>{
                                     {"a.txt", {10, 0}}, {"Sub/c.txt", {5, 0}}, {"Sub/deeper/d.txt", {7, 0}}}));
  list.SetMask("*.TXT");  // names keep their case
  list.Refresh();
  EXPECT_EQ(list.GetCount(), 0);

  list.SetMask("*.*");
  list.SetFileAttr({ovfaReadOnly, ovfaArchive});
  list.SetIncludeSubDir(false);
  list.Refresh();
  // Plain files with attributes 0 stay although neither given flag is set on them: the set says
  // what is allowed, not what is required. The hidden file and the directories drop out.
  EXPECT_EQ(Listing(list, root), (std::map<QString, TListed>{{"a.txt", {10, 0}}, {"B.dat", {20, 0}}}));
  EXPECT_EQ(list.TotalSize(), 30);
  // 1 for read-only plus 32 for archive; the full set below adds 2, 4, 8 and 16.
  EXPECT_EQ(FileAttrMask({ovfaReadOnly, ovfaArchive}), 33);
  EXPECT_EQ(FileAttrMask({ovfaReadOnly, ovfaHidden, ovfaSysFile, ovfaVolumeId, ovfaDirectory, ovfaArchive}), 63);
}

TEST_F(OVDirListTest, WhatTheUserMayNotWriteIsReadOnly) {
  ASSERT_TRUE(QFile::setPermissions(root + "a.txt", QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
  list.SetIncludeSubDir(false);
  // Without this a root user could still write the file, and it would not be listed as read-only.
  TFilePermissionsHoldScope permissionsHold;
  list.Refresh();
  EXPECT_EQ(Listing(list, root).at("a.txt"), (TListed{10, 1}));
  EXPECT_EQ(Listing(list, root).at("B.dat"), (TListed{20, 0}));
}

TEST_F(OVDirListTest, StartDirEndsInTheSeparatorAndTheSameTextIsNotCheckedAgain) {
  EXPECT_EQ(list.StartDir(), root);
  EXPECT_EQ(TOVDirList(nullptr).StartDir(), "./");

  try {
    list.SetStartDir(root + "missing");
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Directory does not exist!");
  }
  // A refused directory leaves the earlier one in place.
  EXPECT_EQ(list.StartDir(), root);
  EXPECT_THROW(list.SetStartDir(root + "a.txt"), Exception);  // a file is no directory

  list.SetStartDir(root + "Sub/");
  // Removes the directory while it is the start directory, so that the calls below can tell a text
  // that is checked from one that is skipped.
  ASSERT_TRUE(QDir(root + "Sub").removeRecursively());
  EXPECT_NO_THROW(list.SetStartDir(root + "Sub/"));
  EXPECT_THROW(list.SetStartDir(root + "Sub"), Exception);  // another text: checked
  EXPECT_EQ(list.StartDir(), root + "Sub/");
  // Setting does not list.
  EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(OVDirListTest, AnUnreadableSubdirectoryEmptiesTheListingWithOneMessage) {
  list.Refresh();
  // There must be entries first, or the empty listing at the end would prove nothing.
  ASSERT_GT(list.GetCount(), 0);
  const QString locked = root + "Sub/deeper";
  ASSERT_TRUE(QFile::setPermissions(locked, {}));
  {
    TFilePermissionsHoldScope permissionsHold;
    try {
      list.Refresh();
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "Error parsing directories!");
    }
  }
  // Given back so that the temporary directory can be deleted afterwards.
  QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // Entries found before the locked directory are dropped too; no partial listing remains.
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.TotalSize(), 0);
}

TEST_F(OVDirListTest, SizesAreSixtyFourBitAndIndexesOutsideTheListingRaise) {
  // 3 GiB, or 3221225472 bytes, which is above the signed 32-bit limit of 2147483647.
  const int64_t big = int64_t(3) << 30;
  QFile file(root + "Sub/big.bin");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_TRUE(file.resize(big));  // sparse: takes no room
  file.close();
  list.Refresh();
  EXPECT_EQ(Listing(list, root).at("Sub/big.bin").size, big);
  EXPECT_EQ(list.TotalSize(), 46 + big);

  // Valid indexes run from 0 to the count less one; these calls step just past either end.
  EXPECT_THROW(list.GetFileList(list.GetCount()), EStringListError);
  EXPECT_THROW(list.GetSizeList(-1), EStringListError);
  EXPECT_THROW(list.GetAttrList(list.GetCount()), EStringListError);
}

}  // namespace
