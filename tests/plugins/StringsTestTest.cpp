// The Strings Test over a small message database: line breaks, letter case
// and missing descriptions, the language check, the error filter without a
// new test, Select All in base-number order, the coloured log saved as RTF,
// connection failures; and the database the build writes, whose every
// section matches the modules' string tables.

#include <sqlite3.h>

#include <QtCore/QDirIterator>
#include <QtCore/QScopeGuard>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QFileDialog>

#include "controls/OVTreeView_CMP.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/debug/OVStringsTest_FRM.h"
#include "tests/plugins/DebugPlugInFixture.h"

namespace {

using namespace debugtests;

// The application's texts by number; a number it does not know gives "".
class TIntlDouble : public TImplements<TInterfacedObject, IOVIntlService> {
  OV_CLASS(TIntlDouble, TInterfacedObject)
 public:
  QString GetResMsg(int32_t id) override { return Texts.value(id); }
  QString FmtMsg(int32_t, const OleVariant&) override { return {}; }
  double ConvertUTCToDateTime(int32_t) override { return 0; }
  int32_t ConvertDateTimeToUTC(double) override { return 0; }
  double RoundUpToWholeDays(double, double) override { return 0; }
  int32_t SecondsBetween(double, double) override { return 0; }
  double AddSeconds(double, int32_t) override { return 0; }
  QString FmtStr(const QString&, const OleVariant&) override { return {}; }
  // Public so that a test can replace or clear the texts while the applet already holds the
  // service. GetResMsg looks here on each call, so the next test run sees the change.
  QHash<int32_t, QString> Texts;
};

// ASSERT_EQ returns from this helper only. After a failing statement the test is marked failed,
// but the caller goes on with its next line.
void Exec(sqlite3* db, const char* sql) {
  char* error = nullptr;
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
}

// Sections "Beta" (base 200) and "Alpha" (base 100) of type 0 and "Hidden"
// of type 1; English is 22, Deutsch 7.
void WriteFixture(const QString& path) {
  sqlite3* db = nullptr;
  // sqlite3_open creates the file when it is missing, which this relies on, since the temporary
  // folder starts empty.
  ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
  Exec(db, MessageDatabaseSchema);
  // Beta is inserted before Alpha, so only a sort by base number puts Alpha first. char(13, 10)
  // stores a CR LF inside STwoLines, and message 22 has a description in language 7 only, so an
  // English look-up finds none.
  Exec(db,
       "INSERT INTO M_LANGUAGE VALUES (22, 'English', 'ENU'), (7, 'Deutsch', 'DEU');"
       "INSERT INTO M_SECTION VALUES (1, 'Beta', 200, 0, 201), (2, 'Alpha', 100, 0, 103), (3, 'Hidden', 50, 1, 51);"
       "INSERT INTO M_MESSAGE (MESSAGEID, SECTIONID, NAME, SEQUENCENUMBER) VALUES"
       " (10, 1, 'SDone', 201), (20, 2, 'STwoLines', 101), (21, 2, 'SGreeting', 102), (22, 2, 'SNoEnglish', 103),"
       " (30, 3, 'SHidden', 51);"
       "INSERT INTO M_DESCRIPTION VALUES (1, 10, 22, 'Done'), (2, 20, 22, 'Line one' || char(13, 10) || 'Line two'),"
       " (3, 21, 22, 'Hello World'), (4, 22, 7, 'Nur deutsch'), (5, 30, 22, 'Hidden');");
  // Closed here so that the applet opens a finished file that no other connection holds.
  sqlite3_close(db);
}

// The length matters: whole entries are compared, so one star more or less fails every header
// check.
const QString Stars = QString(46, u'*');

// The header begins with a line break and ends without one, exactly as the applet stores the
// entry.
QString Header(const QString& name) {
  return QStringLiteral("\r\n") + Stars + QStringLiteral("\r\nTesting section: ") + name + QStringLiteral("\r\n") +
         Stars;
}

// A text missing on one side leaves nothing after its label, but the space behind the colon stays.
// SNoEnglish in English therefore expects "VodIdariru Database: " followed directly by the line
// break.
QString Mismatch(const QString& name, const QString& stored, const QString& application) {
  return QStringLiteral("Testing message ") + name + QStringLiteral("\r\n    String mismatch\r\n") +
         QStringLiteral("        VodIdariru Database: ") + stored + QStringLiteral("\r\n") +
         QStringLiteral("        Application resource: ") + application;
}

QString Ok(const QString& name) { return QStringLiteral("Testing message ") + name + QStringLiteral("     ...ok"); }

// Leaves out Kind, so a comparison through this helper says nothing about how an entry is classed
// or coloured.
QStringList Texts(const std::vector<TOVTestMessage>& entries) {
  QStringList texts;
  for (const TOVTestMessage& entry : entries) texts << entry.Text;
  return texts;
}

// Opens the applet on a plan document and swaps its text service for the double. It stays
// unconnected, so each test decides which database to open and whether a language is chosen.
class StringsTestTest : public DebugPlugInTest {
 protected:
  void SetUp() override {
    DebugPlugInTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    fixture = dir.filePath(QStringLiteral("messages.sqlite"));
    WriteFixture(fixture);
    document = browser->OpenDocument(QStringLiteral("Plan"), false, {});
    Settle();
    // appletHold keeps the applet alive; the applet pointer below is only a typed view of the same
    // object and must not be used after the hold is reset.
    appletHold = Open(document.get(), StringsTestsVerbGUID);
    applet = FormOf<TOVStringsTestApplet>(appletHold.get());
    ASSERT_TRUE(applet);
    // Two handles to one object: intl gives the tests access to Texts, while intlHold counts as a
    // reference and can be handed to the applet.
    intl = new TIntlDouble;
    intlHold = ComPtr<IOVIntlService>(static_cast<IOVIntlService*>(intl));
    // Each number stands for one outcome against the English descriptions: 101 differs only in its
    // line break, 102 only in letter case, 103 has no English description and 201 is equal.
    intl->Texts = {{101, QStringLiteral("Line one\nLine two")},
                   {102, QStringLiteral("hello world")},
                   {103, QStringLiteral("Only English")},
                   {201, QStringLiteral("Done")}};
    applet->Intl = intlHold;
  }
  void TearDown() override {
    // The applet goes before the document it was opened on, and both go before the base class
    // takes down its own set-up.
    appletHold.Reset();
    document.Reset();
    DebugPlugInTest::TearDown();
  }
  // Calls the handler directly, so an exception from it reaches the test. A mouse click would hand
  // the same exception to Application().OnException instead.
  void Connect(const QString& alias) {
    applet->AliasNameEdit->SetText(alias);
    applet->ConnectButtonClick();
  }
  // Works only after a successful Connect, which fills the list. An unknown language fails the
  // test here instead of silently choosing nothing.
  void Choose(const QString& language) {
    const int index = applet->LanguageComboBox->Items().IndexOf(language);
    ASSERT_GE(index, 0) << language.toStdString();
    applet->LanguageComboBox->SetItemIndex(index);
  }
  // Gives each row as name and base number, for example "Alpha/100", in the order the grid shows
  // them.
  QStringList Sections() const {
    QStringList rows;
    for (int i = 0; i < applet->SectionsDBGrid->ItemCount(); ++i)
      rows << applet->SectionsDBGrid->Items(i)->text(0) + u'/' + applet->SectionsDBGrid->Items(i)->text(1);
    return rows;
  }
  // Holds every file a test writes and removes them when the test object is destroyed. Each test
  // has its own folder, so none sees another's database.
  QTemporaryDir dir;
  QString fixture;
  ComPtr<IOVDocumentForm> document;
  ComPtr<IUnknown> appletHold;
  TOVStringsTestApplet* applet = nullptr;
  TIntlDouble* intl = nullptr;
  ComPtr<IOVIntlService> intlHold;
};

TEST_F(StringsTestTest, StartsClosedWithTheAliasAndEmptyCredentials) {
  EXPECT_EQ(applet->AliasNameEdit->Text(), QStringLiteral("VodIdariru"));
  EXPECT_TRUE(applet->UserNameEdit->Text().isEmpty());
  EXPECT_TRUE(applet->PasswordEdit->Text().isEmpty());
  EXPECT_EQ(applet->PasswordEdit->echoMode(), QLineEdit::Password);
  EXPECT_EQ(applet->SectionsDBGrid->ItemCount(), 0) << "nothing is read before Connect";
  EXPECT_EQ(applet->LanguageComboBox->Items().Count(), 0);
  // A bare name becomes a file in the share folder next to the application's folder, while a full
  // path comes back unchanged. That is why the other tests can type the fixture's path as the
  // alias.
  EXPECT_EQ(TOVMessageDatabase::FileOfAlias(QStringLiteral("VodIdariru")),
            QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../share/VodIdariru.sqlite")));
  EXPECT_EQ(TOVMessageDatabase::FileOfAlias(fixture), fixture);
}

TEST_F(StringsTestTest, ConnectShowsTypeZeroSectionsInBaseNumberOrderAndTheLanguages) {
  Connect(fixture);
  // Hidden has base number 50 and would be the first row if sections of type 1 were not left out.
  EXPECT_EQ(Sections(), (QStringList{"Alpha/100", "Beta/200"}));
  ASSERT_EQ(applet->LanguageComboBox->Items().Count(), 2);
  // In the language table's order.
  EXPECT_EQ(applet->LanguageComboBox->Items().Strings(0), QStringLiteral("Deutsch"));
  EXPECT_EQ(applet->LanguageComboBox->Items().Strings(1), QStringLiteral("English"));
  EXPECT_EQ(applet->LanguageComboBox->ItemIndex(), -1) << "no language is chosen for the user";
}

TEST_F(StringsTestTest, SelectAllTestsEverySectionComparingExactlyAfterCrLf) {
  Connect(fixture);
  Choose(QStringLiteral("English"));
  applet->SelectAllButtonClick();
  applet->TestButtonClick();
  // STwoLines matches although the application's text has a bare LF and the stored one CR LF, so
  // line breaks are evened out before comparing. SGreeting differs only in case and still fails,
  // so nothing else is.
  const QStringList expected{Header(QStringLiteral("Alpha")),
                             Ok(QStringLiteral("STwoLines")),
                             Mismatch(QStringLiteral("SGreeting"), QStringLiteral("Hello World"),
                                      QStringLiteral("hello world")),
                             Mismatch(QStringLiteral("SNoEnglish"), QString(), QStringLiteral("Only English")),
                             Header(QStringLiteral("Beta")),
                             Ok(QStringLiteral("SDone"))};
  EXPECT_EQ(Texts(applet->Entries()), expected);
  QList<int> kinds;
  for (const TOVTestMessage& entry : applet->Entries()) kinds << entry.Kind;
  // Kind 3 is a section header, 0 a match and 1 a mismatch. The order follows the expected texts
  // above.
  EXPECT_EQ(kinds, (QList<int>{3, 0, 1, 1, 3, 0}));
  EXPECT_TRUE(applet->LogRichEdit->Text().contains(QStringLiteral("Testing message SDone     ...ok")));

  // The other language: every English text is a mismatch but the one only in German.
  Choose(QStringLiteral("Deutsch"));
  // The selected sections survive the change of language, so the second run again gives two
  // headers and four messages. Index 3 is SNoEnglish: the Alpha header is 0, STwoLines 1 and
  // SGreeting 2.
  applet->TestButtonClick();
  EXPECT_EQ(applet->Entries().size(), 6u) << "a new test replaces the entries";
  EXPECT_EQ(applet->Entries().at(3).Text,
            Mismatch(QStringLiteral("SNoEnglish"), QStringLiteral("Nur deutsch"), QStringLiteral("Only English")));
}

TEST_F(StringsTestTest, WithoutALanguageTheTestStopsKeepingWhatWasLogged) {
  Connect(fixture);
  applet->SelectAllButtonClick();
  try {
    applet->TestButtonClick();
    // Records the failure without leaving the test, so the entries below are still checked.
    ADD_FAILURE() << "no error without a language";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Select a language."));
  }
  // The first section's header is logged before the missing language is noticed, and the exception
  // does not take it back. Beta is never reached.
  EXPECT_EQ(Texts(applet->Entries()), QStringList{Header(QStringLiteral("Alpha"))});
}

TEST_F(StringsTestTest, ClickedErrorsReachTheUserAsMessages) {
  // What the main window would log or show.
  QStringList shown;
  // The handler captures the local list by reference, so it must not stay installed after this
  // test ends.
  auto previous = std::exchange(Application().OnException,
                                [&](TObject*, const Exception& e) { shown << e.Message(); });
  // A guard rather than a last statement, because the ASSERT below can return early and the old
  // handler has to come back in that case too.
  const auto restore = qScopeGuard([&] { Application().OnException = std::move(previous); });
  applet->show();
  Settle();
  applet->AliasNameEdit->SetText(dir.filePath(QStringLiteral("missing.sqlite")));
  // A real click, unlike the Connect helper: the exception is caught on the way out of the button
  // and arrives in the handler above as a message.
  QTest::mouseClick(applet->ConnectButton, Qt::LeftButton);
  // Asserted rather than expected because shown.at(0) is read next and needs an element.
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown.at(0).startsWith(QStringLiteral("Cannot open the message database"))) << shown.at(0).toStdString();

  applet->AliasNameEdit->SetText(fixture);
  QTest::mouseClick(applet->ConnectButton, Qt::LeftButton);
  QTest::mouseClick(applet->SelectAllButton, Qt::LeftButton);
  QTest::mouseClick(applet->TestButton, Qt::LeftButton);
  // Exactly one message is added, so the successful connection and the selection reported nothing.
  EXPECT_EQ(shown, (QStringList{shown.at(0), QStringLiteral("Select a language.")}));
}

TEST_F(StringsTestTest, NothingSelectedLogsNothing) {
  Connect(fixture);
  // With a language chosen, the empty log can only come from the empty selection and not from the
  // language error.
  Choose(QStringLiteral("English"));
  applet->SelectAllButtonClick();
  applet->SelectNoneButtonClick();
  applet->TestButtonClick();
  EXPECT_TRUE(applet->Entries().empty());
  EXPECT_TRUE(applet->LogRichEdit->Text().isEmpty());
}

TEST_F(StringsTestTest, OnlyTheSelectedSectionIsTested) {
  Connect(fixture);
  Choose(QStringLiteral("English"));
  // Row 1 is Beta, since Alpha with the lower base number takes row 0.
  applet->SectionsDBGrid->Items(1)->setSelected(true);
  applet->TestButtonClick();
  EXPECT_EQ(Texts(applet->Entries()), (QStringList{Header(QStringLiteral("Beta")), Ok(QStringLiteral("SDone"))}));
}

TEST_F(StringsTestTest, ShowOnlyErrorsRefiltersTheStoredEntriesWithoutANewTest) {
  Connect(fixture);
  Choose(QStringLiteral("English"));
  applet->SelectAllButtonClick();
  applet->TestButtonClick();
  const QString all = applet->LogRichEdit->Text();
  intl->Texts.clear();  // a new test would now log only mismatches

  applet->ShowErrorsOnlyCheckBox->SetChecked(true);
  const QString errors = applet->LogRichEdit->Text();
  EXPECT_FALSE(errors.contains(QStringLiteral("...ok")));
  EXPECT_TRUE(errors.contains(QStringLiteral("Testing section: Alpha")));
  // Beta has no mismatch and keeps its header all the same: the filter drops matches, not sections
  // without errors.
  EXPECT_TRUE(errors.contains(QStringLiteral("Testing section: Beta")));
  EXPECT_TRUE(errors.contains(QStringLiteral("Testing message SGreeting")));
  EXPECT_TRUE(errors.contains(QStringLiteral("VodIdariru Database: Hello World")));

  // The double has no texts left by now, so the matches can only return from the stored entries.
  applet->ShowErrorsOnlyCheckBox->SetChecked(false);
  EXPECT_EQ(applet->LogRichEdit->Text(), all) << "the matches come back as they were";

  applet->ClearLogButtonClick();
  EXPECT_TRUE(applet->Entries().empty());
  EXPECT_TRUE(applet->LogRichEdit->Text().isEmpty());
}

TEST_F(StringsTestTest, SaveLogWritesRtfWithTheThreeColours) {
  Connect(fixture);
  Choose(QStringLiteral("English"));
  applet->SelectAllButtonClick();
  applet->TestButtonClick();
  // Given without an extension, so that the file found below shows that the applet added ".rtf"
  // itself.
  const QString file = dir.filePath(QStringLiteral("log"));
  // Answers the modal dialog in place of a user while the scope lives. A file dialog gets the name
  // and OK; whatever else opens is cancelled, so the test does not hang on it.
  TModalDialogHookScope chooser([&](const TModalDialog& dialog) {
    if (auto* files = qobject_cast<QFileDialog*>(dialog.Window)) {
      files->selectFile(file);
      return int(mrOk);
    }
    return int(mrCancel);
  });
  applet->SaveLogButtonClick();
  QFile saved(file + QStringLiteral(".rtf"));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << "the default extension is added";
  const QByteArray rtf = saved.readAll();
  EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
  // In RTF the empty entry before the first semicolon is the default colour, number 0. The first
  // colour listed is therefore chosen by \cf1.
  const qsizetype table = rtf.indexOf("{\\colortbl ;");
  ASSERT_GE(table, 0);
  const QByteArray colors = rtf.mid(table, rtf.indexOf('}', table) - table);
  // Green headers, black matches, red mismatches, in the order first used.
  EXPECT_EQ(colors, QByteArray("{\\colortbl ;\\red0\\green128\\blue0;\\red0\\green0\\blue0;\\red255\\green0\\blue0;"));
  const qsizetype header = rtf.indexOf("Testing section: Alpha");
  const qsizetype ok = rtf.indexOf("Testing message STwoLines");
  const qsizetype mismatch = rtf.indexOf("Testing message SGreeting");
  // Checked first because lastIndexOf takes a start of -1 as the end of the data, which would make
  // the checks below look in the wrong place.
  ASSERT_TRUE(header > 0 && ok > 0 && mismatch > 0);
  // The last colour switch before the text must be the expected one: if another \cf came later,
  // the left position would be greater than the right. The space after the number keeps \cf1 from
  // matching \cf10.
  EXPECT_EQ(rtf.lastIndexOf("\\cf", header), rtf.lastIndexOf("\\cf1 ", header));
  EXPECT_EQ(rtf.lastIndexOf("\\cf", ok), rtf.lastIndexOf("\\cf2 ", ok));
  EXPECT_EQ(rtf.lastIndexOf("\\cf", mismatch), rtf.lastIndexOf("\\cf3 ", mismatch));
}

TEST_F(StringsTestTest, ConnectFailuresLeaveTheDatabaseClosed) {
  // A good connection comes first, so that the empty grid after the failure proves the old rows
  // were cleared.
  Connect(fixture);
  ASSERT_EQ(applet->SectionsDBGrid->ItemCount(), 2);
  EXPECT_THROW(Connect(dir.filePath(QStringLiteral("missing.sqlite"))), Exception);
  EXPECT_EQ(applet->SectionsDBGrid->ItemCount(), 0);
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing.sqlite")))) << "read-only: nothing is created";

  const QString foreign = dir.filePath(QStringLiteral("foreign.sqlite"));
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(foreign).constData(), &db), SQLITE_OK);
  // The file is a valid SQLite database, so opening it succeeds and the error appears only when
  // the expected tables are read.
  Exec(db, "CREATE TABLE OTHER (X INTEGER)");
  sqlite3_close(db);
  try {
    Connect(foreign);
    ADD_FAILURE() << "a database without the tables opened";
  } catch (const Exception& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("no such table"))) << e.Message().toStdString();
  }
  EXPECT_EQ(applet->LanguageComboBox->Items().Count(), 0);
}

// Names with quotes reach the database only as bound values.
TEST_F(StringsTestTest, TextsWithQuotesAreReadAsTheyAre) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(fixture).constData(), &db), SQLITE_OK);
  // In SQL a doubled quote is one quote, so the stored name is O'Brien followed by the rest. The
  // base number stays 200, which keeps the section in row 1.
  Exec(db, "UPDATE M_SECTION SET NAME = 'O''Brien; DROP TABLE M_MESSAGE --' WHERE SECTIONID = 1");
  sqlite3_close(db);
  Connect(fixture);
  Choose(QStringLiteral("English"));
  applet->SectionsDBGrid->Items(1)->setSelected(true);
  applet->TestButtonClick();
  EXPECT_EQ(Texts(applet->Entries()), (QStringList{Header(QStringLiteral("O'Brien; DROP TABLE M_MESSAGE --")),
                                                   Ok(QStringLiteral("SDone"))}));
}

// The application's texts as the modules' string tables give them, the first
// table that holds a number winning.
QHash<int32_t, QString> ModuleTexts(int& tables) {
  QHash<int32_t, QString> texts;
  tables = 0;
  // This order decides which text wins when a number occurs in more than one folder: plugins
  // first, shell last.
  for (const char* folder : {"plugins", "services", "shell"}) {
    QDirIterator it(QStringLiteral(OV_SOURCE_DIR "/") + QLatin1String(folder), {QStringLiteral("strings.txt")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString file = it.next();
      // The iterator's filter sees only the file name, so the folder the file lies in is checked
      // here.
      if (!file.endsWith(QStringLiteral("/resources/strings.txt"))) continue;
      const QHash<int32_t, QString> table = ReadStringTable(file);
      ++tables;
      // insert would replace a value already there, so the contains test is what lets the first
      // table win.
      for (auto entry = table.begin(); entry != table.end(); ++entry)
        if (!texts.contains(entry.key())) texts.insert(entry.key(), entry.value());
    }
  }
  return texts;
}

TEST_F(StringsTestTest, EverySectionOfTheBuiltDatabaseMatches) {
  ASSERT_TRUE(QFile::exists(QStringLiteral(OV_MESSAGE_DATABASE)));
  int tables = 0;
  intl->Texts = ModuleTexts(tables);
  // Guards against an empty search: without texts or tables the later comparisons would say little
  // about the database.
  ASSERT_GT(intl->Texts.size(), 1000);
  Connect(QStringLiteral(OV_MESSAGE_DATABASE));
  EXPECT_EQ(applet->SectionsDBGrid->ItemCount(), tables) << "a section per string table";
  EXPECT_TRUE(Sections().contains(QStringLiteral("core/18801")));
  Choose(QStringLiteral("English"));
  applet->SelectAllButtonClick();
  applet->TestButtonClick();
  int headers = 0, matches = 0;
  QStringList mismatches;
  for (const TOVTestMessage& entry : applet->Entries()) {
    if (entry.Kind == 3) ++headers;
    if (entry.Kind == 0) ++matches;
    // Collected rather than counted, so that a failure prints every differing message at once.
    if (entry.Kind == 1) mismatches << entry.Text;
  }
  EXPECT_EQ(headers, applet->SectionsDBGrid->ItemCount());
  EXPECT_TRUE(mismatches.isEmpty()) << mismatches.join(u'\n').toStdString();
  // Not equal but at least: a number held by two tables is one key in Texts, yet it is tested in
  // both sections and counts twice.
  EXPECT_GE(matches, intl->Texts.size()) << "every number of every table is tested";

  // Only when the variable names a file is a picture of the applet saved there. It comes after the
  // checks and does not affect them.
  if (const QByteArray shot = qgetenv("OV_STRINGS_TEST_SHOT"); !shot.isEmpty()) {
    applet->ShowErrorsOnlyCheckBox->SetChecked(false);
    applet->resize(760, 520);
    Settle();
    applet->grab().save(QString::fromLocal8Bit(shot));
  }
}

}  // namespace
