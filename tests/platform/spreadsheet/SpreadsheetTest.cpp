// The spreadsheet layer's calls: a failed write says why, each export path
// lies in a folder of its own, and the desktop seam answers availability and
// opening (asked each time through the seam).

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include "platform/spreadsheet/Spreadsheet.h"

TEST(Spreadsheet, AWriteThatCannotBeDoneSaysWhy) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QString error;
  // The parent folders do not exist, and the write fails rather than creating them.
  EXPECT_FALSE(WriteSpreadsheet(folder.filePath(QStringLiteral("no/such/folder/x.xlsx")),
                                {{QStringLiteral("A")}, {{QStringLiteral("a")}}}, &error));
  EXPECT_FALSE(error.isEmpty());
  // Emptied so that a message printed below can come only from the second write.
  error.clear();
  const QString path = folder.filePath(QStringLiteral("x.xlsx"));
  // The second row holds a null variant: an empty cell does not stop the write.
  EXPECT_TRUE(WriteSpreadsheet(path, {{QStringLiteral("A")}, {{QStringLiteral("a")}, {QVariant()}}}, &error))
      << error.toStdString();
  EXPECT_GT(QFileInfo(path).size(), 0);
}

TEST(Spreadsheet, EachPathIsInAFreshFolderAndNamesAFile) {
  // Characters such as "/" and ":" become "_". An empty base is replaced by "export", and ".."
  // gets "export" put before it, so with the extension it reads "export...xlsx".
  const struct {
    const char* base;
    const char* file;
  } cases[] = {{"BOSite", "BOSite.xlsx"}, {"a/b:c", "a_b_c.xlsx"}, {"", "export.xlsx"}, {"..", "export...xlsx"}};
  QStringList folders;
  for (const auto& c : cases) {
    const QString path = NewSpreadsheetPath(QLatin1String(c.base));
    ASSERT_FALSE(path.isEmpty());
    const QFileInfo info(path);
    EXPECT_EQ(info.fileName(), QLatin1String(c.file)) << c.base;
    EXPECT_TRUE(info.dir().exists());
    // The call makes the folder but not the file, which is left to the later write.
    EXPECT_TRUE(info.dir().entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    EXPECT_FALSE(folders.contains(info.absolutePath()));
    folders << info.absolutePath();
  }
  // The folders outlive the call that made them, so the test removes them itself.
  for (const QString& f : folders) QDir(f).removeRecursively();
}

TEST(Spreadsheet, TheDesktopSeamAnswersAvailabilityAndOpens) {
  int asked = 0;
  QStringList opened;
  bool available = false;
  // The lambdas capture by reference, so changing available later changes the answer without
  // setting the desktop again.
  const TSpreadsheetDesktop desktop{[&] {
                                      ++asked;
                                      return available;
                                    },
                                    [&](const QString& path) {
                                      opened << path;
                                      return true;
                                    }};
  SetSpreadsheetDesktop(&desktop);
  EXPECT_FALSE(SpreadsheetProgramAvailable());
  available = true;
  EXPECT_TRUE(SpreadsheetProgramAvailable());
  // Two questions reached the desktop, so the first answer was not cached.
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(OpenSpreadsheet(QStringLiteral("/tmp/x.xlsx")));
  EXPECT_EQ(opened, QStringList({QStringLiteral("/tmp/x.xlsx")}));
  // The desktop and the locals its lambdas refer to end with this test, so it is taken out before
  // they go.
  SetSpreadsheetDesktop(nullptr);
}
