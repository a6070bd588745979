#pragma once
// The real program in a world of its own, for the benchmarks that start it:
// a temporary home and registry (a copy of the build's machine hive, where
// the build registered every module), a fresh small demo database with the
// planner's password stored for the default profile's auto logon, and a user
// who started before: no tips, no close question.

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <cstdio>
#include <cstdlib>

class TProgramUnderTest {
 public:
  // bin: the folder of the build's programs; name: the benchmark's, for its errors.
  TProgramUnderTest(const QString& bin, const char* name) : m_bin(bin), m_name(name) {
    if (!m_dir.isValid()) Fail(QStringLiteral("no temporary folder"));
    m_env.insert(QStringLiteral("HOME"), Path("home"));
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "ORVANE_DATA_DIR",
                                 "ORVANE_PASSWORDS_FILE", "OV_PROGRAM_DIR", "OV_TEST_GRID_DUMP", "OV_TEST_STARTED_FILE"})
      m_env.remove(QLatin1String(variable));
    m_env.insert(QStringLiteral("OV_REGISTRY_DIR"), Path("registry"));
  }

  [[noreturn]] void Fail(const QString& text) const {
    std::fprintf(stderr, "%s: %s\n", m_name, qPrintable(text));
    std::exit(1);
  }
  QString Path(const char* name) const { return m_dir.filePath(QLatin1String(name)); }
  QString Binary() const { return m_bin + QStringLiteral("/OVQuorvin"); }
  QString BinFolder() const { return m_bin; }
  const QProcessEnvironment& Environment() const { return m_env; }
  QString DataDir() const { return Path("home") + QStringLiteral("/.local/share/fennmoor-quorvin/databases"); }

  // A tool of the build, to its end; with data, in the data folder.
  void Run(const QString& tool, const QStringList& arguments, const QByteArray& input = {}, bool data = false) const {
    QProcess process;
    QProcessEnvironment env = m_env;
    if (data) env.insert(QStringLiteral("ORVANE_DATA_DIR"), DataDir());
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(m_bin + u'/' + tool, arguments);
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(180000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
      Fail(tool + QStringLiteral(" failed: ") + QString::fromLocal8Bit(process.readAll()));
  }

  void Prepare(const QString& machineHive) const {
    for (const char* sub : {"home", "registry"}) QDir(m_dir.path()).mkpath(QLatin1String(sub));
    QDir().mkpath(DataDir());
    if (!QFile::copy(machineHive, Path("registry") + QStringLiteral("/machine.db")))
      Fail(QStringLiteral("cannot copy ") + machineHive);
    const QString passwords = DataDir() + QStringLiteral("/demo-passwords");
    QFile file(passwords);
    if (!file.open(QIODevice::WriteOnly)) Fail(QStringLiteral("cannot write ") + passwords);
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    for (const char* user : {"admin", "planner", "viewer", "clerk", "dispatcher"})
      file.write(QByteArray(user) + "\tbench-" + user + "-password\n");
    file.close();
    Run(QStringLiteral("orvane-demo"),
        {QStringLiteral("--size"), QStringLiteral("small"), QStringLiteral("--seed"), QStringLiteral("1"),
         QStringLiteral("--passwords"), passwords, QStringLiteral("demo")},
        {}, true);
    Run(QStringLiteral("ovreg"),
        {QStringLiteral("protect"), QStringLiteral("HKLM") + kClientKey + QStringLiteral("\\Auto Logon"),
         QStringLiteral("UserPassword")},
        "bench-planner-password\n");
    QFile preferences(Path("preferences.reg"));
    if (!preferences.open(QIODevice::WriteOnly)) Fail(QStringLiteral("cannot write ") + preferences.fileName());
    preferences.write(QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER%1\\Preferences]\r\n"
                                     "\"Pref Initialized\"=\"1\"\r\n\"Did You Know At Start-Up\"=\"0\"\r\n"
                                     "\"Ask Before Close\"=\"0\"\r\n")
                          .arg(kClientKey)
                          .toUtf8());
    preferences.close();
    Run(QStringLiteral("ovreg"), {QStringLiteral("import"), preferences.fileName()});
  }

 private:
  inline static const QString kClientKey =
      QStringLiteral("\\Software\\Drevikon\\Fennmoor\\Fennmoor Quorvin\\Quorvin\\2.0\\Client");
  QString m_bin;
  const char* m_name;
  QTemporaryDir m_dir;
  QProcessEnvironment m_env = QProcessEnvironment::systemEnvironment();
};
