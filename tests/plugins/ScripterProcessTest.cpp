// The program itself on a fresh small demo database with a Scripts folder of
// the test's own: an OnFormCreation procedure (mapped in _EventMapping.txt,
// guarded by module variables) opens the Supply Plan applet by its verb
// GUID, and the applet's grid, written out by the program's grid dump hook,
// has its rows; a broken _UserEvents.txt is reported at start-up with the
// file, line and error, and the program then starts without the scripts.

#include <QtCore/QFile>
#include <QtGui/QImage>

#include "tests/plugins/ProgramProcessFixture.h"

namespace {

class ScripterProcessTest : public TProgramProcessFixture {
 protected:
  void SetUp() override {
    TProgramProcessFixture::SetUp();
    // The program folder, so the Scripts folder, is the test's own.
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("program/Scripts")));
    m_env.insert(QStringLiteral("OV_PROGRAM_DIR"), Path("program"));
  }

  QString ScriptPath(const QString& name) const { return Path("program") + QStringLiteral("/Scripts/") + name; }
  void WriteScript(const QString& name, const QByteArray& text) {
    QFile f(ScriptPath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(text), text.size());
  }
};

TEST_F(ScripterProcessTest, AScriptOpensTheSupplyPlanAsFormsAreCreated) {
  ASSERT_NO_FATAL_FAILURE(MakeDemoDatabase());
  ASSERT_NO_FATAL_FAILURE(PrepareProfile());
  // The first forms come before the plug-ins are loaded and before a document
  // is open: the procedure tries again at each creation until the applet
  // opens, and not while it opens.
  WriteScript(QStringLiteral("Startup.vbs"),
              "Option Explicit\r\n"
              "Dim opened, busy\r\n"
              "Sub FormCreated(formID)\r\n"
              "  If busy Or opened <> \"\" Or IsEmpty(Application.DocumentList) Then Exit Sub\r\n"
              "  busy = True\r\n"
              "  opened = Application.OpenApplet(\"{32B68603-6115-11D1-BEE9-00805F5AAA72}\", \"\")\r\n"
              "  busy = False\r\n"
              "End Sub\r\n");
  WriteScript(QStringLiteral("_EventMapping.txt"), "OnFormCreation Startup FormCreated\n");
  // A script warning would wait for the user: the hook answers it, and says so.
  const QString dialogs = Path("dialogs.txt");
  m_env.insert(QStringLiteral("OV_TEST_DIALOG_DUMP"), dialogs);
  const QStringList lines = StartAndReadDump({});
  QFile shown(dialogs);
  EXPECT_FALSE(shown.exists()) << (shown.open(QIODevice::ReadOnly) ? shown.readAll().toStdString() : std::string());
  ASSERT_GE(lines.size(), 2) << "no rows in the grid: " << lines.join(u'\n').toStdString();
  const QStringList titles = lines.first().split(u'\t');
  EXPECT_TRUE(titles.contains(QStringLiteral("Order Code"))) << lines.first().toStdString();
  for (qsizetype n = 1; n < lines.size(); ++n) EXPECT_EQ(lines[n].split(u'\t').size(), titles.size());
}

TEST_F(ScripterProcessTest, ABrokenUserEventsFileIsReportedAndTheProgramStartsWithoutScripts) {
  ASSERT_NO_FATAL_FAILURE(MakeDemoDatabase());
  ASSERT_NO_FATAL_FAILURE(PrepareProfile());
  // A name line and then the end of the file; the mapping is never read.
  WriteScript(QStringLiteral("_UserEvents.txt"), "OnPlanSaved\n");
  WriteScript(QStringLiteral("Startup.vbs"),
              "Sub FormCreated(formID)\r\n  Application.OpenApplet \"Supply Plan\", \"\"\r\nEnd Sub\r\n");
  WriteScript(QStringLiteral("_EventMapping.txt"), "OnFormCreation Startup FormCreated\n");
  const QString dialogs = Path("dialogs.txt");
  const QString started = Path("started.txt");
  m_env.insert(QStringLiteral("OV_TEST_DIALOG_DUMP"), dialogs);
  m_env.insert(QStringLiteral("OV_TEST_STARTED_FILE"), started);
  m_program.setProcessEnvironment(m_env);
  m_program.setProcessChannelMode(QProcess::MergedChannels);
  m_program.start(kBin + QStringLiteral("/OVQuorvin"), {});
  ASSERT_TRUE(m_program.waitForStarted()) << m_program.errorString().toStdString();
  QElapsedTimer timer;
  timer.start();
  while (!QFile::exists(started) && m_program.state() == QProcess::Running && timer.elapsed() < 90000)
    m_program.waitForFinished(100);
  const bool running = m_program.state() == QProcess::Running;
  m_program.terminate();
  if (!m_program.waitForFinished(10000)) m_program.kill();
  const QString output = QString::fromLocal8Bit(m_program.readAll());
  ASSERT_TRUE(running && QFile::exists(started)) << "the program did not start; it wrote:\n" << output.toStdString();

  QFile file(dialogs);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "no dialog was shown";
  const QStringList shown = QString::fromUtf8(file.readAll()).split(QStringLiteral("--\n"), Qt::SkipEmptyParts);
  // The read error, once, and no script ran: nothing else asked the user.
  ASSERT_EQ(shown.size(), 1) << shown.join(QStringLiteral("--\n")).toStdString();
  EXPECT_TRUE(shown[0].contains(QStringLiteral("An error occurred reading script file: %1\\n\\nLine number: 1\\n\\n"
                                               "Error: Unexpected end-of-file.")
                                    .arg(ScriptPath(QStringLiteral("_UserEvents.txt")))))
      << shown[0].toStdString();
  // The box as the user saw it; with OV_SHOT_FILE set, a copy to look at.
  const QImage picture(dialogs + QStringLiteral("-1.png"));
  EXPECT_FALSE(picture.isNull());
  EXPECT_GT(picture.width(), 200);
  if (const QString shot = qEnvironmentVariable("OV_SHOT_FILE"); !shot.isEmpty()) {
    QFile::remove(shot);
    EXPECT_TRUE(QFile::copy(dialogs + QStringLiteral("-1.png"), shot));
  }
}

}  // namespace
