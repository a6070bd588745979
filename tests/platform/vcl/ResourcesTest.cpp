/*
 * Looks up version blocks, module handles and resources, using libraries found under
 * OV_TEST_MODULE_DIR. Version blocks are read by file path, and the first test checks that this
 * leaves the library unloaded. Lookups that find nothing give an empty optional, an empty string
 * or a zero handle, while a bitmap that is not found raises EResNotFound.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include "platform/vcl/Resources.h"

namespace {
const QString kModuleC = QStringLiteral(OV_TEST_MODULE_DIR "/libOVTestModuleC.so");
}

TEST(VersionBlockTest, ReadsByPathWithoutLoading) {
  const std::optional<TVersionBlock> block = ReadVersionBlock(kModuleC);
  ASSERT_TRUE(block);
  EXPECT_EQ(block->value(QStringLiteral("InternalName")), QStringLiteral("OVTestModuleC"));
  EXPECT_EQ(block->value(QStringLiteral("FileDescription")), QStringLiteral("Test module C"));
  EXPECT_EQ(block->value(QStringLiteral("OriginalFilename")), QStringLiteral("libOVTestModuleC.so"));
  EXPECT_EQ(block->value(QStringLiteral("ProductName")), QStringLiteral("Fennmoor Quorvin"));
  EXPECT_EQ(block->value(QStringLiteral("FileVersion")), QStringLiteral("2.0.3.0"));
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{11}$")).match(block->value(QStringLiteral("BuildNumber"))).hasMatch())
      << block->value(QStringLiteral("BuildNumber")).toStdString();
  // Reading it did not load the module.
  EXPECT_EQ(dlopen(kModuleC.toLocal8Bit().constData(), RTLD_NOW | RTLD_NOLOAD), nullptr);
  // RTLD_NOLOAD gives a handle just for a library that is already resident, so null above means
  // the loader does not have it. The registry is asked separately. Both checks hold only while
  // nothing else in this process loads module C.
  for (HMODULE module : EnumModules()) EXPECT_NE(ModuleFilePath(module), kModuleC);
}

TEST(VersionBlockTest, FilesWithoutABlockGiveNothing) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile text(dir.filePath(QStringLiteral("plain.txt")));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  // The literal is split because \x takes every hex digit that follows: joined up, the E of ELF
  // would become part of the escape.
  text.write("\x7f" "ELF but nothing more");
  // Closing flushes the buffered bytes, so the reader below sees them on disk.
  text.close();
  // The core library carries no resources, so no version block.
  const QString core = QStringLiteral(OV_TEST_MODULE_DIR "/libOVCore.so");
  for (const QString& path : {text.fileName(), dir.filePath(QStringLiteral("missing.so")), core})
    EXPECT_FALSE(ReadVersionBlock(path)) << path.toStdString();
  // The same reader finds the block of a module it could have loaded.
  const std::optional<TVersionBlock> block = ReadVersionBlock(QStringLiteral(OV_TEST_MODULE_DIR "/libOVTestModuleA.so"));
  ASSERT_TRUE(block);
  EXPECT_EQ(block->value(QStringLiteral("InternalName")), QStringLiteral("OVTestModuleA"));
}

TEST(ModuleRegistryTest, TheProgramAlwaysHasAModule) {
  const HMODULE program = MainInstance();
  ASSERT_NE(program, 0u);
  // The program itself comes first in the list of modules.
  EXPECT_EQ(EnumModules().front(), program);
  EXPECT_EQ(FindResourceHInstance(program), program);
  EXPECT_TRUE(ModuleFilePath(program).endsWith(QStringLiteral("/test_platform_vcl")));
  // No resources of its own: nothing found, and the error names the bitmap.
  EXPECT_EQ(LoadResourceString(program, 1), QString());
  try {
    LoadBitmapResource(program, QStringLiteral("COVBMP_X"));
    ADD_FAILURE() << "no error";
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Resource COVBMP_X not found"));
  }
  EXPECT_EQ(FindResourceHInstance(0), 0u);
  EXPECT_EQ(ModuleFilePath(0), QString());
}
