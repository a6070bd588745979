// Every message id and bitmap name that the program's code asks for is found
// among the resources of the modules the default profile loads. The names are
// read from the sources: message ids as the first argument of the calls that
// fetch a text (a number, or a constant defined with one) and the constants of
// the message-id headers, bitmap names as the texts named like bitmaps.

#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <algorithm>
#include <map>
#include <set>

#include "foundation/OVResMsgsUtils_UNT.h"
#include "foundation/OVUtilFunctions_UNT.h"
#include "platform/vcl/Panels.h"
#include "tests/plugins/ProgramStartFixture.h"

namespace {

// The program's own sources: the product folders, not the tests, samples or
// the object server, nor the debug and demo plug-ins, which only the developer
// profile loads.
std::map<QString, QString> ProgramSources() {
  std::map<QString, QString> sources;
  const QStringList developerOnly = {QStringLiteral(OV_SOURCE_DIR "/plugins/debug/"), QStringLiteral(OV_SOURCE_DIR "/plugins/osdebug/"),
                                     QStringLiteral(OV_SOURCE_DIR "/plugins/demo/"), QStringLiteral(OV_SOURCE_DIR "/plugins/osdemo/")};
  for (const char* folder : {"charts", "controls", "data", "foundation", "framework", "grids", "osframework",
                             "pickers", "platform", "plugins", "services", "shell"}) {
    QDirIterator it(QStringLiteral(OV_SOURCE_DIR "/") + QLatin1String(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      if (std::any_of(developerOnly.begin(), developerOnly.end(), [&](const QString& folder) { return path.startsWith(folder); }))
        continue;
      QFile file(path);
      if (file.open(QIODevice::ReadOnly)) sources[path] = QString::fromUtf8(file.readAll());
    }
  }
  return sources;
}

// Ids passed to the calls that fetch a message text, each with a place that asks for it.
std::map<int32_t, QString> AskedMessageIds(const std::map<QString, QString>& sources) {
  static const QRegularExpression constant(QStringLiteral(R"re(\b(?:constexpr|const)\s+int(?:32_t)?\s+(\w+)\s*=\s*(\d{4,6})\s*;)re"));
  static const QRegularExpression call(
      QStringLiteral(R"re(\b(?:GetResMsg|FmtMsg|ResMsg|ShellMsg|Message|Text|AppMsg|Msg)\(\s*(\w+)\s*[,)])re"));
  std::map<QString, int32_t> constants;
  for (const auto& [path, text] : sources)
    for (const auto& m : constant.globalMatch(text)) constants[m.captured(1)] = m.captured(2).toInt();
  std::map<int32_t, QString> ids;
  for (const auto& [path, text] : sources) {
    for (const auto& m : call.globalMatch(text)) {
      const QString argument = m.captured(1);
      bool number = false;
      int32_t id = argument.toInt(&number);
      if (!number) {
        const auto found = constants.find(argument);
        if (found == constants.end()) continue;  // a variable: its ids are asked for elsewhere
        id = found->second;
      }
      if (id >= 1000) ids.try_emplace(id, QFileInfo(path).fileName() + QStringLiteral(": ") + m.captured(0));
    }
    // The headers of message ids declare each for a use (a table of buttons, say).
    const QString file = QFileInfo(path).fileName();
    if (file.endsWith(QLatin1String(".h")) && (file.contains(QLatin1String("Msg")) || file.contains(QLatin1String("Consts"))))
      for (const auto& m : constant.globalMatch(text)) ids.try_emplace(m.captured(2).toInt(), file + QStringLiteral(": ") + m.captured(1));
  }
  return ids;
}

// Texts named like bitmaps ("COVBMP_...", "OVAPPLETCAPTIONBAR_...", ...),
// without the environment variables that share the form.
std::map<QString, QString> AskedBitmapNames(const std::map<QString, QString>& sources) {
  static const QRegularExpression name(QStringLiteral(R"re("((?:COVBMP|OVAPPLETCAPTIONBAR|OVCC|OVDBN|OV)_[A-Z0-9_]+)")re"));
  static const QRegularExpression environment(
      QStringLiteral(R"re((?:(?:qgetenv|qputenv|qunsetenv|qEnvironmentVariable\w*|getenv)\(\s*|Variable\s*=\s*)"(\w+)")re"));
  std::set<QString> variables;
  for (const auto& [path, text] : sources)
    for (const auto& m : environment.globalMatch(text)) variables.insert(m.captured(1));
  std::map<QString, QString> names;
  for (const auto& [path, text] : sources)
    for (const auto& m : name.globalMatch(text))
      if (!variables.count(m.captured(1))) names.try_emplace(m.captured(1), QFileInfo(path).fileName());
  return names;
}

}  // namespace

TEST_F(ProgramStartTest, EveryMessageIdTheCodeAsksForIsInTheStringTables) {
  const std::map<int32_t, QString> ids = AskedMessageIds(ProgramSources());
  ASSERT_GT(ids.size(), 50u);  // the walk found the program's calls
  ASSERT_TRUE(ids.count(10017) && ids.count(11045));
  // A missing id reads as message 14680 with the id after it.
  const QString missing = QStringLiteral("Requested message ID not found in application resources. (%1)");
  for (const auto& [id, place] : ids) EXPECT_NE(GetResMsg(id), missing.arg(id)) << "asked by " << place.toStdString();
}

// Ids the code computes, which the walk above cannot see, with their texts.
TEST_F(ProgramStartTest, TheMessagesOfComputedIdsAreInTheStringTables) {
  const struct {
    int32_t id;
    const char* text;
    const char* use;
  } cases[] = {
      {201, "Within planning horizon", "Master Plan: constraint time fence of constraint type 1"},
      {202, "Never", "Master Plan: constraint time fence of constraint type 2"},
  };
  for (const auto& c : cases) EXPECT_EQ(GetResMsg(c.id), QString::fromLatin1(c.text)) << c.use;
}

TEST_F(ProgramStartTest, EveryBitmapTheCodeAsksForIsInTheResources) {
  const std::map<QString, QString> names = AskedBitmapNames(ProgramSources());
  ASSERT_GT(names.size(), 50u);
  ASSERT_TRUE(names.count(QStringLiteral("COVBMP_CMN_PLANNED")) && names.count(QStringLiteral("COVBMP_APPLICATION_LOGO")));
  for (const auto& [name, place] : names)
    EXPECT_NE(FindNLoadBitmapFromRsrcName(name), nullptr) << name.toStdString() << " asked by " << place.toStdString();
}

TEST_F(ProgramStartTest, TheStatusBarShowsTheApplicationLogo) {
  TImage* image = browser->ApplicationImage;
  ASSERT_TRUE(image->isVisibleTo(browser));
  const std::unique_ptr<QImage> logo = FindNLoadBitmapFromRsrcName(QStringLiteral("COVBMP_APPLICATION_LOGO"));
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(image->Picture(), *logo);
  EXPECT_EQ(image->Width(), logo->width() + 8);
}
