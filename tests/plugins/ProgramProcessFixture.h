#pragma once
// The program itself on a fresh small demo database, in a home, data folder
// and registry of the test's own, for the tests that start it: the database
// with the planner's password sealed for the default profile's auto logon,
// the profile's modules registered, and a start that waits for the grid the
// program's dump hook writes (OV_TEST_GRID_DUMP).

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>

#include "orvane/demo/DemoData.h"
#include "shell/OVShellConsts_UNT.h"
#include "tests/plugins/ProfileModules.h"

// OV_BIN_DIR: the folder of the build's programs; OV_MODULE_DIR: of its modules.
class TProgramProcessFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    for (const char* sub : {"home", "registry"}) ASSERT_TRUE(QDir(m_dir.path()).mkpath(QLatin1String(sub)));
    m_env.insert(QStringLiteral("HOME"), Path("home"));
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "ORVANE_DATA_DIR",
                             "ORVANE_PASSWORDS_FILE", "OV_PROGRAM_DIR", "DISPLAY", "WAYLAND_DISPLAY"})
      m_env.remove(QLatin1String(name));
    m_env.insert(QStringLiteral("OV_REGISTRY_DIR"), Path("registry"));
    m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  }
  void TearDown() override {
    if (m_program.state() != QProcess::NotRunning) {
      m_program.kill();
      m_program.waitForFinished(5000);
    }
    qunsetenv("ORVANE_DATA_DIR");
  }

  QString Path(const char* name) const { return m_dir.filePath(QLatin1String(name)); }
  // The object server's data folder as the program finds it under the test's home.
  QString DataDir() const { return Path("home") + QStringLiteral("/.local/share/fennmoor-quorvin/databases"); }

  // Runs a tool of the build to its end; its output when it fails.
  void Run(const QString& tool, const QStringList& arguments, const QByteArray& input = {},
           const QProcessEnvironment& extra = {}) {
    QProcess process;
    QProcessEnvironment env = m_env;
    for (const QString& key : extra.keys()) env.insert(key, extra.value(key));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(kBin + u'/' + tool, arguments);
    ASSERT_TRUE(process.waitForStarted()) << tool.toStdString() << ": " << process.errorString().toStdString();
    if (!input.isEmpty()) process.write(input);
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(120000)) << tool.toStdString() << " did not end";
    ASSERT_TRUE(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        << tool.toStdString() << " failed:\n" << process.readAll().toStdString();
  }

  // The demo database "demo" with a password file of fresh passwords, and the
  // planner's password sealed for the profile's auto logon.
  void MakeDemoDatabase() {
    ASSERT_TRUE(QDir().mkpath(DataDir()));
    QFile passwords(DataDir() + QStringLiteral("/demo-passwords"));
    ASSERT_TRUE(passwords.open(QIODevice::WriteOnly));
    ASSERT_TRUE(passwords.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    for (const char* user : {orvane::demo::kAdministrator, orvane::demo::kPlanner, orvane::demo::kViewer,
                             orvane::demo::kClerk, orvane::demo::kDispatcher}) {
      QByteArray random(24, '\0');
      QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(random.data()), random.size() / 4);
      const QByteArray password = random.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
      if (user == std::string_view(orvane::demo::kPlanner)) m_plannerPassword = password;
      passwords.write(QByteArray(user) + '\t' + password + '\n');
    }
    passwords.close();
    QProcessEnvironment data;
    data.insert(QStringLiteral("ORVANE_DATA_DIR"), DataDir());
    ASSERT_NO_FATAL_FAILURE(Run(QStringLiteral("orvane-demo"),
                                {QStringLiteral("--size"), QStringLiteral("small"), QStringLiteral("--seed"),
                                 QStringLiteral("1"), QStringLiteral("--passwords"), passwords.fileName(),
                                 QStringLiteral("demo")},
                                {}, data));
    ASSERT_NO_FATAL_FAILURE(Run(QStringLiteral("ovreg"),
                                {QStringLiteral("protect"),
                                 QStringLiteral("HKLM") + ClientRegistryKey + QStringLiteral("\\Auto Logon"),
                                 QStringLiteral("UserPassword")},
                                m_plannerPassword + '\n'));
  }

  // The profile's modules registered in the test's machine hive, and a user
  // who has started the program before and turned the start-up tips off.
  void PrepareProfile() {
    QStringList modules;
    for (const char* module : kProfileModules)
      modules << QStringLiteral(OV_MODULE_DIR "/lib%1.so").arg(QLatin1String(module));
    ASSERT_NO_FATAL_FAILURE(Run(QStringLiteral("ovregister"), modules));
    QFile preferences(Path("preferences.reg"));
    ASSERT_TRUE(preferences.open(QIODevice::WriteOnly));
    preferences.write(QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER%1\\Preferences]\r\n"
                                     "\"Pref Initialized\"=\"1\"\r\n\"Did You Know At Start-Up\"=\"0\"\r\n")
                          .arg(ClientRegistryKey)
                          .toUtf8());
    preferences.close();
    ASSERT_NO_FATAL_FAILURE(Run(QStringLiteral("ovreg"), {QStringLiteral("import"), preferences.fileName()}));
  }

  // Starts the program with the arguments and waits for the grid dump; its
  // lines, or a failure with what the program wrote.
  QStringList StartAndReadDump(const QStringList& arguments) {
    const QString dump = Path("grid.txt");
    QProcessEnvironment env = m_env;
    env.insert(QStringLiteral("OV_TEST_GRID_DUMP"), dump);
    m_program.setProcessEnvironment(env);
    m_program.setProcessChannelMode(QProcess::MergedChannels);
    m_program.start(kBin + QStringLiteral("/OVQuorvin"), arguments);
    EXPECT_TRUE(m_program.waitForStarted()) << m_program.errorString().toStdString();
    QElapsedTimer timer;
    timer.start();
    while (!QFile::exists(dump) && m_program.state() == QProcess::Running && timer.elapsed() < 90000)
      m_program.waitForFinished(100);
    const bool dumped = QFile::exists(dump);
    const bool ended = m_program.state() == QProcess::NotRunning;
    m_program.terminate();
    if (!m_program.waitForFinished(10000)) m_program.kill();
    m_program.waitForFinished(5000);
    const QString output = QString::fromLocal8Bit(m_program.readAll());
    if (!dumped) {
      ADD_FAILURE() << (ended ? "the program ended" : "no grid dump within 90 seconds") << " without writing "
                    << dump.toStdString() << "; it wrote:\n" << output.toStdString();
      return {};
    }
    QFile file(dump);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
  }

  inline static const QString kBin = QStringLiteral(OV_BIN_DIR);
  QTemporaryDir m_dir;
  QProcessEnvironment m_env = QProcessEnvironment::systemEnvironment();
  QByteArray m_plannerPassword;
  QProcess m_program;
};
