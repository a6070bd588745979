// Data protection for the machine: sealed values open only with the
// machine's key, which is made on first use readable by its owner alone.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include "platform/os/OVDataProtection_O.h"

namespace {

// Points OV_REGISTRY_DIR at a folder inside a new temporary directory. The folder does not exist
// yet, so each test starts without a machine key and the first sealing has to make one.
class DataProtectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    qputenv("OV_REGISTRY_DIR", QFile::encodeName(m_dir.filePath(QStringLiteral("machine"))));
  }
  void TearDown() override { qunsetenv("OV_REGISTRY_DIR"); }

  // Compares the start of the message, so callers can leave out a varying end such as a path. An
  // exception of another type is not caught here and fails the test.
  static void ExpectError(const QByteArray& value, const QString& message) {
    try {
      UnprotectMachineData(value);
      ADD_FAILURE() << "opened";
    } catch (const EOVDataProtectionError& e) {
      EXPECT_TRUE(e.Message().startsWith(message)) << e.Message().toStdString();
    }
  }

  QTemporaryDir m_dir;
};

TEST_F(DataProtectionTest, ValuesOpenWithTheKeyMadeOnFirstUse) {
  EXPECT_FALSE(QFile::exists(MachineKeyFileName()));
  const QByteArray plain = QByteArrayLiteral("Pl4nner#");
  const QByteArray sealed = ProtectMachineData(plain);
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(MachineKeyFileName()).constData(), &info), 0);
  // The mask drops the file type bits. What is left must be read and write for the owner and
  // nothing for group or others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_FALSE(sealed.contains(plain));
  EXPECT_NE(ProtectMachineData(plain), sealed) << "a new nonce each time";
  EXPECT_EQ(UnprotectMachineData(sealed), plain);
  // An empty value can be sealed too and opens as empty, not as an error.
  EXPECT_EQ(UnprotectMachineData(ProtectMachineData({})), QByteArray());
}

TEST_F(DataProtectionTest, AValueThatDoesNotOpenIsAClearError) {
  QByteArray sealed = ProtectMachineData(QByteArrayLiteral("secret"));
  ExpectError(sealed.left(10), QStringLiteral("The protected value is too short"));
  // A single flipped bit must be noticed, rather than open as altered data.
  sealed[30] = char(sealed[30] ^ 0x01);
  ExpectError(sealed, QStringLiteral("The protected value does not open with this machine's key"));

  const QByteArray other = ProtectMachineData(QByteArrayLiteral("secret"));
  // With its key file gone, the value sealed just before cannot be opened by whatever key comes
  // next.
  ASSERT_TRUE(QFile::remove(MachineKeyFileName()));
  ExpectError(other, QStringLiteral("The protected value does not open"));  // another machine's key

  QFile key(MachineKeyFileName());
  ASSERT_TRUE(key.open(QIODevice::WriteOnly | QIODevice::Truncate));
  // A key file of the wrong length is reported as a fault of the key file, not of the value.
  key.write("short");
  key.close();
  ExpectError(other, QStringLiteral("The machine key file"));
}

TEST_F(DataProtectionTest, AKeyThatCannotBeMadeIsAnError) {
  QFile blocker(m_dir.filePath(QStringLiteral("machine")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the key's folder should be
  blocker.close();
  EXPECT_THROW(ProtectMachineData(QByteArrayLiteral("x")), EOVDataProtectionError);
}

}  // namespace
