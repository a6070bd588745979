// Every message id and bitmap name that the program's code asks for is found
// among the resources of the modules the default profile loads. The names are
// read from the sources: message ids as the first argument of the calls that
// fetch a text (a number, or a constant defined with one) and the constants of
// the message-id headers, bitmap names as the texts named like bitmaps.

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <algorithm>
#include <map>
#include <set>
#include <vector>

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

// The string table of the module a source belongs to: the nearest
// resources/strings.txt above it, or none.
QString ModuleStringTable(const QString& path) {
  QDir dir = QFileInfo(path).dir();
  const QString root = QDir(QStringLiteral(OV_SOURCE_DIR)).absolutePath();
  while (dir.absolutePath().startsWith(root)) {
    if (dir.exists(QStringLiteral("resources/strings.txt"))) return dir.filePath(QStringLiteral("resources/strings.txt"));
    if (dir.absolutePath() == root || !dir.cdUp()) break;
  }
  return {};
}

// The ids a string table ("id<TAB>text" lines) holds.
std::set<int32_t> TableIds(const QString& table) {
  std::set<int32_t> ids;
  QFile file(table);
  if (!file.open(QIODevice::ReadOnly)) return ids;
  for (const QByteArray& line : file.readAll().split('\n')) {
    bool number = false;
    const int32_t id = line.left(line.indexOf('\t')).trimmed().toInt(&number);
    if (number) ids.insert(id);
  }
  return ids;
}

// An id the code asks for: ids below 1000 are a module's own and are looked
// up in the string table of the module that asks for them.
struct AskedId {
  int32_t id;
  QString table;  // the asking module's table, for ids below 1000
  QString place;
};

// Ids passed to the calls that fetch a message text, each with a place that asks for it.
std::vector<AskedId> AskedMessageIds(const std::map<QString, QString>& sources) {
  static const QRegularExpression constant(QStringLiteral(R"re(\b(?:constexpr|const)\s+int(?:32_t)?\s+(\w+)\s*=\s*(\d{1,6})\s*;)re"));
  static const QRegularExpression call(QStringLiteral(
      R"re((?:\b(\w+)\s*(?:\.|->)\s*)?\b(?:GetResMsg|FmtMsg|ResMsg|ShellMsg|Message|Text|AppMsg|Msg)\(\s*(\w+)\s*[,)])re"));
  // A constant is taken from the asking file first: some names are defined in several.
  std::map<QString, int32_t> constants;
  std::map<QString, std::map<QString, int32_t>> fileConstants;
  for (const auto& [path, text] : sources)
    for (const auto& m : constant.globalMatch(text)) constants[m.captured(1)] = fileConstants[path][m.captured(1)] = m.captured(2).toInt();
  std::map<std::pair<int32_t, QString>, QString> ids;
  const auto ask = [&](int32_t id, const QString& path, const QString& place) {
    ids.try_emplace({id, id < 1000 ? ModuleStringTable(path) : QString()}, place);
  };
  for (const auto& [path, text] : sources) {
    for (const auto& m : call.globalMatch(text)) {
      // A column read from a database query row (q.Text(0)) is no message.
      const QString receiver = m.captured(1);
      if (!receiver.isEmpty() && text.contains(QRegularExpression(QStringLiteral(R"re(\bQuery\s+%1\b)re").arg(receiver))))
        continue;
      const QString argument = m.captured(2);
      bool number = false;
      int32_t id = argument.toInt(&number);
      if (!number) {
        const std::map<QString, int32_t>& own = fileConstants[path];
        if (const auto found = own.find(argument); found != own.end())
          id = found->second;
        else if (const auto found = constants.find(argument); found != constants.end())
          id = found->second;
        else
          continue;  // a variable: its ids are asked for elsewhere
      }
      ask(id, path, QFileInfo(path).fileName() + QStringLiteral(": ") + m.captured(0));
    }
    // The headers of message ids declare each for a use (a table of buttons, say).
    const QString file = QFileInfo(path).fileName();
    if (file.endsWith(QLatin1String(".h")) && (file.contains(QLatin1String("Msg")) || file.contains(QLatin1String("Consts"))))
      for (const auto& m : constant.globalMatch(text)) ask(m.captured(2).toInt(), path, file + QStringLiteral(": ") + m.captured(1));
  }
  std::vector<AskedId> asked;
  for (const auto& [key, place] : ids) asked.push_back({key.first, key.second, place});
  return asked;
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
  const std::vector<AskedId> ids = AskedMessageIds(ProgramSources());
  ASSERT_GT(ids.size(), 50u);  // the walk found the program's calls
  const auto asked = [&](int32_t id) { return std::any_of(ids.begin(), ids.end(), [&](const AskedId& a) { return a.id == id; }); };
  ASSERT_TRUE(asked(10017) && asked(11045));
  // A missing id reads as message 14680 with the id after it.
  const QString missing = QStringLiteral("Requested message ID not found in application resources. (%1)");
  std::map<QString, std::set<int32_t>> tables;
  for (const AskedId& a : ids) {
    EXPECT_NE(GetResMsg(a.id), missing.arg(a.id)) << "asked by " << a.place.toStdString();
    if (a.id >= 1000) continue;
    ASSERT_FALSE(a.table.isEmpty()) << a.id << " asked by " << a.place.toStdString() << " from a module without a string table";
    if (!tables.count(a.table)) tables[a.table] = TableIds(a.table);
    EXPECT_TRUE(tables[a.table].count(a.id)) << a.id << " asked by " << a.place.toStdString() << " is not in " << a.table.toStdString();
  }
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
