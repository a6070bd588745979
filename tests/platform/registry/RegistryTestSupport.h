#pragma once
// The registry tests' fixture: hives of their own in a temporary folder, and
// the whole content of both hives as lines to compare.

#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>
#include <functional>

#include "platform/registry/RegistryFile.h"
#include "platform/registry/RegistryHive.h"

class RegistryFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    qputenv("OV_REGISTRY_DIR", m_dir.path().toLocal8Bit());
  }
  void TearDown() override { qunsetenv("OV_REGISTRY_DIR"); }

  QString DirPath() const { return m_dir.path(); }

 private:
  QTemporaryDir m_dir;
};

// "<key>" for each key and "<key> | <name> | <type> | <data>" for each value of
// both hives, in enumeration order; strings as text, dwords in decimal, other
// data in hex.
inline QStringList DumpHives() {
  QStringList lines;
  std::function<void(TRegistryHive&, TRegistryHive::KeyId, const QString&)> walk =
      [&](TRegistryHive& hive, TRegistryHive::KeyId key, const QString& path) {
        lines << path;
        for (const TRegistryValue& v : hive.Values(key)) {
          QString data = QString::fromLatin1(v.Data.toHex());
          if ((v.Type == REG_SZ || v.Type == REG_EXPAND_SZ) && v.Data.endsWith(QByteArray(2, '\0')))
            data = RegDataString(v.Data);
          else if (v.Type == REG_MULTI_SZ)
            data = RegDataMultiString(v.Data).join(QLatin1Char('|'));
          else if (v.Type == REG_DWORD && v.Data.size() == 4)
            data = QString::number(RegDataDword(v.Data));
          lines << QStringList{path, v.Name, RegTypeName(v.Type), data}.join(QLatin1String(" | "));
        }
        for (const QString& name : hive.SubKeyNames(key))
          walk(hive, *hive.FindKey(key, {name}), path + QLatin1Char('\\') + name);
      };
  for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
    auto location = FindRegistryKey(RootKeyName(root));
    walk(*location->Hive, location->Id, location->Path);
  }
  return lines;
}
