/*
 * Tests TRegistry against hive files in the fixture's directory: typed values, names and paths,
 * deletion, the separate roots, and several threads or processes writing at once. Many tests write
 * through one object and read through another, so the result has to pass through the hive. An
 * object has one current key, which a successful OpenKey replaces and on which reads, writes and
 * relative paths work. Failure to open or delete is answered with false, while typed writes and
 * mismatched reads raise ERegistryException, whose text RegistryError returns for comparison.
 */
#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <cstring>
#include <thread>

#include "platform/registry/Registry.h"
#include "tests/platform/registry/RegistryTestSupport.h"

namespace {

// The leading backslash makes the path absolute. Its seven levels do not exist at first, so
// opening it with true has to create them all.
const QString kClientKey = QStringLiteral("\\Software\\Drevikon\\Fennmoor\\Fennmoor Quorvin\\Quorvin\\2.0\\Client");

// The message of the ERegistryException that body raises; fails the test when
// it raises none.
QString RegistryError(const std::function<void()>& body) {
  try {
    body();
  } catch (const ERegistryException& e) {
    return e.Message();
  }
  // The test goes on after this, and the empty text returned then fails the caller's comparison as
  // well.
  ADD_FAILURE() << "no ERegistryException";
  return {};
}

class TRegistryTest : public RegistryFixture {};

TEST_F(TRegistryTest, TypedValuesRoundTripThroughTheFile) {
  // The last character lies outside the basic plane and takes two UTF-16 units, which text.size()
  // counts as two in the size expected below.
  const QString text = QString::fromUtf8("Größe ✓ 日本 \xF0\x9F\x98\x80");
  const double date = 45123.75;
  // Zero bytes at the start and the end show that binary data is kept by length; the 4 is needed
  // because the literal would otherwise end at once.
  const QByteArray bytes("\x00\x01\xFF\x00", 4);
  {
    // The block ends this object's life before the reading one is made.
    TRegistry r;
    ASSERT_TRUE(r.OpenKey(kClientKey, true));
    r.WriteString("Text", text);
    r.WriteString("Empty", QString());
    r.WriteExpandString("Expand", "%HOME%/x");
    r.WriteInteger("Int", -123456789);
    r.WriteBool("Flag", true);
    r.WriteBinaryData("Date", &date, sizeof date);
    r.WriteBinaryData("Bytes", bytes);
  }
  // A registry object of its own opens the hive again from its file.
  TRegistry r;
  ASSERT_TRUE(r.OpenKeyReadOnly(kClientKey));
  EXPECT_EQ(r.ReadString("Text"), text);
  EXPECT_EQ(r.ReadString("Empty"), QString());
  EXPECT_EQ(r.ReadString("Expand"), "%HOME%/x");
  EXPECT_EQ(r.ReadInteger("Int"), -123456789);
  EXPECT_TRUE(r.ReadBool("Flag"));
  // A bool is stored as an integer, so it can be read as 1.
  EXPECT_EQ(r.ReadInteger("Flag"), 1);
  double back = 0;
  EXPECT_EQ(r.ReadBinaryData("Date", &back, sizeof back), int(sizeof back));
  EXPECT_EQ(back, date);
  EXPECT_EQ(r.ReadBinaryData("Bytes"), bytes);

  struct Case {
    const char* name;
    TRegDataType type;
    int size;
  };
  // String sizes are in bytes and include the terminator: "%HOME%/x" has 8 characters, so (8 + 1)
  // * 2 = 18, and an empty string still takes 2. A missing value has size -1, which also serves
  // below as the sign that it must not exist.
  const Case cases[] = {
      {"Text", rdString, int(text.size() + 1) * 2}, {"Empty", rdString, 2}, {"Expand", rdExpandString, 18},
      {"Int", rdInteger, 4}, {"Date", rdBinary, 8}, {"Bytes", rdBinary, 4}, {"Missing", rdUnknown, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(r.GetDataType(c.name), c.type) << c.name;
    EXPECT_EQ(r.GetDataSize(c.name), c.size) << c.name;
    EXPECT_EQ(r.ValueExists(c.name), c.size >= 0) << c.name;
  }
}

TEST_F(TRegistryTest, ReadingAsAnotherTypeRaisesThePlatformText) {
  TRegistry r;
  ASSERT_TRUE(r.OpenKey(kClientKey, true));
  r.WriteString("S", "12");
  r.WriteInteger("I", 12);
  // Eight bytes, twice the size of the buffer used below: reading them into it must raise, not cut
  // the data short.
  r.WriteBinaryData("B", QByteArray(8, 'x'));

  struct Case {
    const char* what;
    std::function<void()> read;
    QString message;
  };
  char small[4];
  const Case cases[] = {
      {"string of an integer", [&] { r.ReadString("I"); }, "Invalid data type for 'I'"},
      {"integer of a string", [&] { r.ReadInteger("S"); }, "Invalid data type for 'S'"},
      {"bool of binary data", [&] { r.ReadBool("B"); }, "Invalid data type for 'B'"},
      {"binary of a string", [&] { r.ReadBinaryData("S"); }, "Invalid data type for 'S'"},
      {"binary into a small buffer", [&] { r.ReadBinaryData("B", small, sizeof small); }, "Invalid data type for 'B'"},
      {"missing integer", [&] { r.ReadInteger("Nothing"); }, "Failed to get data for 'Nothing'"},
  };
  for (const Case& c : cases) EXPECT_EQ(RegistryError(c.read), c.message) << c.what;

  // Missing strings and binary data read as nothing.
  EXPECT_EQ(r.ReadString("Nothing"), QString());
  EXPECT_EQ(r.ReadBinaryData("Nothing", small, sizeof small), 0);
}

TEST_F(TRegistryTest, NamesMatchWithoutCaseAndKeepTheirFirstSpelling) {
  TRegistry r;
  ASSERT_TRUE(r.OpenKey("\\Software\\MixedCase\\Ünïcode", true));
  // The three writes go to one value. Its name stays "Value" as first written, while its data and
  // its type change from string to integer.
  r.WriteString("Value", "one");
  r.WriteString("VALUE", "two");
  r.WriteInteger("value", 3);
  EXPECT_EQ(r.GetValueNames(), QStringList{"Value"});
  EXPECT_EQ(r.ReadInteger("vAlUe"), 3);

  TRegistry other;
  EXPECT_TRUE(other.KeyExists("\\SOFTWARE\\mixedcase\\üNÏCODE"));
  ASSERT_TRUE(other.OpenKey("\\software\\MIXEDCASE", false));
  EXPECT_EQ(other.GetKeyNames(), QStringList{"Ünïcode"});
  // Opening with true must find the existing key despite the other spelling. A second key made
  // here would have no subkeys to list.
  ASSERT_TRUE(other.OpenKey("\\SOFTWARE", true));
  EXPECT_EQ(other.GetKeyNames(), QStringList{"MixedCase"});
  EXPECT_TRUE(other.DeleteKey("mixedCASE"));
  EXPECT_FALSE(other.KeyExists("MixedCase"));
}

TEST_F(TRegistryTest, EnumerationIsSortedWithoutRegardToCase) {
  TRegistry r;
  ASSERT_TRUE(r.OpenKey("\\Software\\Sorted", true));
  for (const char* name : {"delta", "Bravo", "alpha", "Charlie", "echo10", "echo2"}) {
    r.WriteInteger(name, 1);
    ASSERT_TRUE(r.OpenKey(name, true));
    // Opening the subkey made it the current key. Without going back, the next name would be
    // created inside it.
    ASSERT_TRUE(r.OpenKey("\\Software\\Sorted", false));
  }
  // Case is ignored, so "Bravo" follows "alpha". Digits compare as characters, not as numbers:
  // "echo10" comes before "echo2" because "1" is less than "2".
  const QStringList sorted{"alpha", "Bravo", "Charlie", "delta", "echo10", "echo2"};
  EXPECT_EQ(r.GetValueNames(), sorted);
  EXPECT_EQ(r.GetKeyNames(), sorted);
  EXPECT_TRUE(r.HasSubKeys());
}

TEST_F(TRegistryTest, PathsAreAbsoluteWithABackslashElseBelowTheCurrentKey) {
  TRegistry r;
  EXPECT_EQ(r.RootKey(), HKEY_CURRENT_USER);
  EXPECT_FALSE(r.OpenKey("\\Software\\Missing", false));
  ASSERT_TRUE(r.OpenKey("\\Software\\A\\", true));
  // The path is given without its leading and trailing backslash.
  EXPECT_EQ(r.CurrentPath(), "Software\\A");
  ASSERT_TRUE(r.OpenKey("B\\C", true));
  EXPECT_EQ(r.CurrentPath(), "Software\\A\\B\\C");
  EXPECT_TRUE(r.KeyExists("\\Software\\A\\B"));
  EXPECT_FALSE(r.KeyExists("B"));  // below the current key C
  ASSERT_TRUE(r.OpenKey("\\Software", false));
  EXPECT_TRUE(r.KeyExists("A\\B\\C"));
  EXPECT_EQ(r.GetKeyNames(), QStringList{"A"});

  r.CloseKey();
  EXPECT_EQ(r.CurrentPath(), QString());
  // Without a current key, listing gives nothing, but writing raises.
  EXPECT_EQ(r.GetValueNames(), QStringList());
  EXPECT_EQ(RegistryError([&] { r.WriteString("x", "y"); }), "Failed to set data for 'x'");
  // A relative path without a current key starts at the root.
  ASSERT_TRUE(r.OpenKey("Software\\A", false));
  EXPECT_EQ(r.CurrentPath(), "Software\\A");

  // Another root closes the current key and reads the other hive.
  r.SetRootKey(HKEY_LOCAL_MACHINE);
  EXPECT_EQ(r.CurrentPath(), QString());
  EXPECT_FALSE(r.KeyExists("\\Software\\A"));
}

TEST_F(TRegistryTest, AKeyOpenedReadOnlyRefusesChanges) {
  // This object keeps the key open for writing throughout, so the refusals below come from how r
  // opened it, not from the key.
  TRegistry writer;
  ASSERT_TRUE(writer.OpenKey(kClientKey, true));
  writer.WriteString("Kept", "yes");

  TRegistry r;
  EXPECT_FALSE(r.OpenKeyReadOnly(kClientKey + "\\Missing"));
  ASSERT_TRUE(r.OpenKeyReadOnly(kClientKey));
  EXPECT_EQ(RegistryError([&] { r.WriteInteger("New", 1); }), "Failed to set data for 'New'");
  // A refused deletion answers false, where a refused write raises.
  EXPECT_FALSE(r.DeleteValue("Kept"));
  EXPECT_EQ(r.ReadString("Kept"), "yes");
  EXPECT_FALSE(r.ValueExists("New"));
}

TEST_F(TRegistryTest, DeleteKeyRemovesTheSubtreeAndNothingElse) {
  TRegistry r;
  // "\\T\\AB" differs from "\\T\\A\\B" by one separator, so it would suffer if paths were matched
  // loosely.
  for (const char* key : {"\\T\\A\\B\\C", "\\T\\A\\B\\D", "\\T\\A\\Other", "\\T\\AB"}) {
    ASSERT_TRUE(r.OpenKey(key, true));
    r.WriteString("v", key);
  }
  ASSERT_TRUE(r.OpenKey("\\T\\A", false));
  r.WriteInteger("onA", 1);

  TRegistry deleter;
  EXPECT_TRUE(deleter.DeleteKey("\\T\\A\\B"));
  // The second deletion finds nothing and answers false.
  EXPECT_FALSE(deleter.DeleteKey("\\T\\A\\B"));
  EXPECT_FALSE(deleter.DeleteKey("\\"));  // never the root
  for (const char* gone : {"\\T\\A\\B", "\\T\\A\\B\\C", "\\T\\A\\B\\D"}) EXPECT_FALSE(r.KeyExists(gone)) << gone;
  EXPECT_EQ(r.GetKeyNames(), QStringList{"Other"});
  EXPECT_EQ(r.ReadInteger("onA"), 1);
  ASSERT_TRUE(r.OpenKey("\\T\\AB", false));
  EXPECT_EQ(r.ReadString("v"), "\\T\\AB");

  // A key made again under the same name starts empty.
  ASSERT_TRUE(r.OpenKey("\\T\\A\\B\\C", true));
  EXPECT_EQ(r.GetValueNames(), QStringList());

  // A key deleted under an open registry object is gone for it too.
  EXPECT_TRUE(deleter.DeleteKey("\\T"));
  EXPECT_EQ(r.ReadString("v"), QString());
  EXPECT_EQ(RegistryError([&] { r.WriteString("v", "again"); }), "Failed to set data for 'v'");
  // Even with true, nothing is created below a key that has been deleted; the lost path is not
  // built up again.
  EXPECT_FALSE(r.OpenKey("Sub", true));
}

TEST_F(TRegistryTest, EachRootHasItsHive) {
  TRegistry user;
  ASSERT_TRUE(user.OpenKey("\\Software\\Shared", true));
  user.WriteString("where", "user");
  TRegistry machine;
  machine.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(machine.OpenKey("\\Software\\Shared", true));
  machine.WriteString("where", "machine");
  EXPECT_EQ(user.ReadString("where"), "user");

  // The classes root is the machine hive's Software\Classes.
  TRegistry classes;
  classes.SetRootKey(HKEY_CLASSES_ROOT);
  ASSERT_TRUE(classes.OpenKey("\\OV.Thing\\CLSID", true));
  classes.WriteString("", "{23702BD8-938E-11D2-9BD8-00805F4955AC}");
  // The path is relative to the classes root and does not show the Software\Classes that lies
  // above it in the machine hive.
  EXPECT_EQ(classes.CurrentPath(), "OV.Thing\\CLSID");
  ASSERT_TRUE(machine.OpenKey("\\SOFTWARE\\Classes\\ov.thing\\clsid", false));
  EXPECT_EQ(machine.ReadString(""), "{23702BD8-938E-11D2-9BD8-00805F4955AC}");

  EXPECT_TRUE(QFile::exists(DirPath() + "/machine.db"));
  EXPECT_TRUE(QFile::exists(DirPath() + "/user.db"));
}

TEST_F(TRegistryTest, AFileThatIsNoHiveOpensNoKey) {
  QFile file(DirPath() + "/user.db");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // Written before any registry object opens the hive, so the first open meets this text.
  file.write("this is not a database, just text that fills more than a header would need to..........");
  file.close();
  TRegistry r;
  EXPECT_FALSE(r.OpenKey("\\Software", true));
  EXPECT_FALSE(r.KeyExists("\\Software"));
  // The hive itself raises; TRegistry turns the same failure into false.
  EXPECT_THROW(TRegistryHive::Open(DirPath() + "/user.db"), ERegistryException);
}

TEST_F(TRegistryTest, ThreadsSharingAHiveLoseNothing) {
  constexpr int kThreads = 4, kValues = 50;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      for (int n = 0; n < kValues; ++n) {
        // A new object for every value makes the threads race in opening the hive and creating the
        // key, not just in writing. A failed open is skipped here and shows as a missing value in
        // the count, which must be 4 * 50 = 200.
        TRegistry r;
        if (r.OpenKey("\\Software\\Threads", true)) r.WriteInteger(QStringLiteral("t%1_%2").arg(t).arg(n), n);
      }
    });
  for (auto& thread : threads) thread.join();
  TRegistry r;
  ASSERT_TRUE(r.OpenKey("\\Software\\Threads", false));
  EXPECT_EQ(r.GetValueNames().size(), kThreads * kValues);
  EXPECT_EQ(r.ReadInteger("t3_49"), 49);
}

TEST_F(TRegistryTest, ProcessesWritingAtOnceLoseNothing) {
  constexpr int kProcesses = 4, kValues = 60;
  std::vector<std::unique_ptr<QProcess>> writers;
  // All writers are started before the first wait, so that they can overlap. Separate processes
  // share no lock in memory; what keeps their writes apart has to work across processes.
  for (int p = 0; p < kProcesses; ++p) {
    writers.push_back(std::make_unique<QProcess>());
    writers.back()->start(OV_REGISTRY_TEST_WRITER, {"\\Software\\Race", QStringLiteral("p%1_").arg(p),
                                                    QString::number(kValues)});
  }
  for (auto& writer : writers) {
    ASSERT_TRUE(writer->waitForFinished(120000));
    EXPECT_EQ(writer->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(writer->exitCode(), 0) << writer->readAllStandardError().constData();
  }
  TRegistry r;
  ASSERT_TRUE(r.OpenKey("\\Software\\Race", false));
  // Each process has its own name prefix, so no value replaces another and the count must be
  // exactly 4 * 60 = 240.
  EXPECT_EQ(r.GetValueNames().size(), kProcesses * kValues);
  for (int p = 0; p < kProcesses; ++p)
    for (int n = 0; n < kValues; ++n) ASSERT_EQ(r.ReadInteger(QStringLiteral("p%1_%2").arg(p).arg(n)), n);
}

}  // namespace
