/*
 * Runs the loader program as a separate process on files written by the tests, then judges it by
 * its exit code, its merged output and the database it leaves. A successful load is read back
 * through the OA calls, with values turned into text lists, so what the loader stores and what the
 * server reads must agree. Refused loads must name the reason and leave neither a new database nor
 * a changed old one. Loads that later steps build on are asserted, so a failed load stops the test
 * there.
 */
#include <QtCore/QDir>
#include <QtCore/QProcess>

#include "tests/orvane/OrvaneFixture.h"

class LoaderTest : public OrvaneFixture {
 protected:
  // Runs the real loader; answers its exit code and, in output, what it wrote.
  int RunLoader(const QString& database, const QByteArray& data, const QByteArray& passwords, QString* output) {
    QProcess loader;
    // With the channels merged, readAll() also returns what the loader writes to standard error,
    // so a message is found whichever stream it uses.
    loader.setProcessChannelMode(QProcess::MergedChannels);
    QStringList args{database, WriteFile(database + ".txt", data)};
    // Only a null array leaves the option out; an empty but non-null one would still pass a
    // password file.
    if (!passwords.isNull()) args << "--passwords" << WriteFile(database + ".pw", passwords);
    loader.start(QStringLiteral(ORVANE_LOAD_PATH), args);
    EXPECT_TRUE(loader.waitForFinished(30000));
    *output = QString::fromUtf8(loader.readAll());
    // exitCode() means something only after a normal exit, so a crash becomes -1 and cannot pass
    // for success.
    return loader.exitStatus() == QProcess::NormalExit ? loader.exitCode() : -1;
  }

  // The values of the object at the paths, as texts ("null" for a null string).
  QStringList Values(OAHandle trn, int32_t id, const std::vector<OAString>& paths) {
    const OAHandle object = OAGetObject(trn, id);
    EXPECT_NE(object, OA_NULL_HANDLE) << id;
    const OAField* values = nullptr;
    EXPECT_EQ(OAGetValues(object, paths.data(), int32_t(paths.size()), &values), 0);
    QStringList out;
    // When the read was refused, values is null and the list stays empty, so the caller's
    // comparison fails instead of the test crashing here.
    for (size_t i = 0; values && i < paths.size(); ++i) {
      const OAField& f = values[i];
      switch (f.type) {
        case OA_TYPE_STRING: out << (f.value.asString ? Text(f.value.asString) : QStringLiteral("null")); break;
        case OA_TYPE_DOUBLE:
        // QString::number() keeps six significant digits and drops trailing zeros: 1.25 gives
        // "1.25" and 1.0 gives "1".
        case OA_TYPE_CURRENCY: out << QString::number(f.value.asDouble); break;
        // Dates need the 64-bit member: 4102444800, used below, does not fit in asInt.
        case OA_TYPE_DATE_TIME: out << QString::number(f.value.asInt64); break;
        default: out << QString::number(f.value.asInt);
      }
    }
    EXPECT_EQ(OAReleaseObject(object), 0);
    return out;
  }
};

TEST_F(LoaderTest, LoadedFileReadsBackThroughTheObjectCalls) {
  QString output;
  // Each password line is a user name, a tab and the password; the # line is skipped. The viewer
  // gets none, which the refused logon below relies on.
  ASSERT_EQ(RunLoader("plan01", kPlanData, "admin\tS3cret!\nplanner\tplan\n# comment\n", &output), 0)
      << output.toStdString();

  const OAHandle server = Connect();
  int32_t count = 0;
  EXPECT_EQ(Texts(OAGetAvailableDatabases(server, Meta(server), &count), count), QStringList({"plan01"}));
  const OAHandle session =
      Keep(OACreateSession(server, "planner", "plan", "plan01", Meta(server), ""), OAReleaseSession);
  ASSERT_NE(session, OA_NULL_HANDLE) << OAGetLastSessionError();
  EXPECT_EQ(LogOn("viewer", "view"), OA_NULL_HANDLE) << "no password was given for viewer";
  EXPECT_EQ(OAGetLastSessionError(), OA_INVALID_PASSWORD);

  const OAHandle trn = OAGetRootTrn(session);
  ASSERT_NE(trn, OA_NULL_HANDLE);
  EXPECT_EQ(OAGetRootTrn(session), trn) << "the root belongs to the session";
  EXPECT_EQ(Text(OAGetTransactionName(trn)), "Root");

  // A path follows references with dots and may downcast with a class name in brackets. The cast
  // works on object 50 because its cls, 43, is BOWarehouseSKUItem. An unset reference reads -1,
  // and a text read through it is null, not an error.
  EXPECT_EQ(Values(trn, 50, {"code", "id", "cls", "siteP", "siteP.code", "siteP.siteGroupP.code",
                             "warehouseP.siteP.description", "standardCost", "leadTime", "[BOWarehouseSKUItem].code",
                             "storageResourceP", "storageResourceP.code", "constraintType"}),
            QStringList({"Bolt@N-1", "50", "43", "21", "North", "EU", "It's \"north\"\tand more", "1.25", "86400",
                         "Bolt@N-1", "-1", "null", "1"}));
  EXPECT_EQ(Values(trn, 51, {"[BOWarehouseSKUItem].code", "[BOWarehouseSKUItem]siteP", "leadTime", "description"}),
            QStringList({"null", "-1", "0", "null"}))
      << "a downcast that does not match gives invalid values";
  EXPECT_EQ(Values(trn, 21, {"warehousePV.Count()", "WAREHOUSEPV.count()", "ID", "calendarPV.Count()"}),
            QStringList({"1", "1", "21", "1"}));
  // Had site 22 a group, that group's sitePV would count at least 22 itself, so the second 0 is a
  // count taken through an unset reference.
  EXPECT_EQ(Values(trn, 22, {"warehousePV.Count()", "siteGroupP.sitePV.Count()"}), QStringList({"0", "0"}));
  EXPECT_EQ(Values(trn, 70, {"setupClassApplyPV.Count()", "defNbrUnits", "siteP.code"}),
            QStringList({"2", "1", "North"}))
      << "an N-N index counts its links; left-out fields take their default";
  EXPECT_EQ(Values(trn, 2, {"name", "isAdmin", "accessRightPV.Count()", "defaultAccess"}),
            QStringList({"planner", "0", "5", "1"}));
  EXPECT_EQ(Values(trn, 1, {"lastLogin", "isAdmin"}), QStringList({"1767600000", "1"}));
  EXPECT_EQ(Values(trn, 31, {"startDate", "endDate", "calendarP.code", "calendarP.periodPV.Count()"}),
            QStringList({"4102444800", "4102531200", "Main", "1"}))
      << "dates after 2038 and forward references";
  // A value built to break out of a statement is kept as it was written.
  EXPECT_EQ(Values(trn, 22, {"code"}), QStringList({"x'); DROP TABLE \"c_BOSite\"; --"}));
  // North still being there shows that storing the text above did no harm to the table it names.
  EXPECT_EQ(Values(trn, 21, {"code"}), QStringList({"North"}));

  const OAHandle site = OAGetObject(trn, 21);
  EXPECT_EQ(Text(OAGetObjectTable(site)), "BOSite");
  const OAField* values = nullptr;
  // Each path fails in its own way: an unknown name, a step past a text field, an index without
  // Count(), a cast to an unrelated class, an unknown field behind a reference, and an empty path.
  // The cast differs from the one on object 51, which names a possible subclass and so only gives
  // invalid values.
  for (const char* bad : {"nosuch", "code.more", "warehousePV", "[BOItem].code", "siteGroupP.nosuch", ""}) {
    const OAString name = bad;
    EXPECT_EQ(OAGetValues(site, &name, 1, &values), OA_UNDEFINED) << bad;
    EXPECT_EQ(values, nullptr);
  }
  EXPECT_EQ(OAReleaseObject(site), 0);
  // A handle is good for one release; afterwards it is reported as invalid, and calls on it answer
  // null.
  EXPECT_EQ(OAReleaseObject(site), OA_INVALID_HANDLE);
  EXPECT_EQ(OAGetObjectTable(site), nullptr);
  for (int32_t missing : {0, -1, kNoSuchObject})
    EXPECT_EQ(OAGetObject(trn, missing), OA_NULL_HANDLE) << missing;
  EXPECT_EQ(OAGetObject(session, 21), OA_NULL_HANDLE) << "a session is not a transaction";
}

TEST_F(LoaderTest, BadFilesAreRefusedWithTheirLineAndLeaveNothing) {
  struct Case {
    const char* data;
    const char* passwords;
    const char* message;
  };
  // One character over the limit of 100. It needs a named variable because the case below keeps
  // only a pointer to its bytes.
  const QByteArray tooLong = "BOSiteGroup code=\"" + QByteArray(101, 'x') + "\"";
  // Some cases sit right on a limit. Id 2147483647 is the largest 32-bit value, so the next record
  // cannot be numbered; timeZone is one above it. Columns count characters from 1, not bytes: in
  // the second UTF-8 case the two-byte letter is column 19, so the stray byte after it is column
  // 20, though it is the 21st byte.
  for (const Case& c : {
           Case{"NoSuchClass id=1", nullptr, "line 1: unknown class"},
           Case{"# fine\nBOSite id=1", nullptr, "line 2: code must have a value"},
           Case{"BOSite id=1 code=\"a\" nosuch=1", nullptr, "has no field nosuch"},
           Case{"BOSite id=1 code=\"a\" siteGroupP=99", nullptr, "line 1: siteGroupP = 99 is not an object of BOSiteGroup"},
           Case{"BOItem id=2 code=\"i\"\nBOSite id=1 code=\"a\" siteGroupP=2", nullptr, "not an object of BOSiteGroup"},
           Case{"BO id=1", nullptr, "virtual class"},
           Case{"BOSite id=1 code=\"a\"\nBOSite id=1 code=\"b\"", nullptr, "line 2:"},
           Case{"BOSite id=1 code=\"a\" cls=40", nullptr, "set by the server"},
           Case{"BOSite id=1 code=\"open", nullptr, "not closed"},
           Case{"BOSite id=1 code=42", nullptr, "not a value for code"},
           Case{"BOSite id=1 code=\"a\" code=\"b\"", nullptr, "given twice"},
           Case{"BOSite id=-3 code=\"a\"", nullptr, "not a record id"},
           Case{"BOSite id=2147483647 code=\"a\"\nBOSite code=\"b\"", nullptr, "line 2: no record id is left"},
           Case{"BOWarehouseItem code=\"w\" leadTime=1.5", nullptr, "not a value for leadTime"},
           Case{"BOSite code=\"a\" warehousePV=[1]", nullptr, "only N-N indexes"},
           Case{"BOSite id=1 code=\"s\"\nBOProductionResource code=\"p\" siteP=1 setupClassApplyPV=[1]", nullptr,
                "line 2: setupClassApplyPV = 1 is not an object of BOSetupClass"},
           Case{"BOProductionResource code=\"p\" setupClassApplyPV=[x]", nullptr, "not a record id"},
           Case{"BOSite code=\"s\" timeZone=2147483648", nullptr, "not a value for timeZone"},
           Case{"BOPeriod startDate=\"someday\" endDate=0", nullptr, "not a value for startDate"},
           Case{tooLong.constData(), nullptr, "longer than 100"},
           Case{"BOSite id=1 code=\"a\"\nBOSite id=2 code=\"caf\xe9\"", nullptr, "line 2: the text is not UTF-8 at column 22"},
           Case{"BOSite id=1 code=\"\xc3\xa9\xc3\"", nullptr, "line 1: the text is not UTF-8 at column 20"},
           Case{"SYSUser id=1 name=\"admin\"", "ghost\tpw", "no user ghost"},
           Case{"SYSUser id=1 name=\"admin\"", "admin without tab", "user<TAB>password"}}) {
    QString output;
    EXPECT_NE(RunLoader("bad", c.data, c.passwords ? QByteArray(c.passwords) : QByteArray(), &output), 0) << c.data;
    EXPECT_TRUE(output.contains(c.message)) << c.data << "\n" << output.toStdString();
    // The cases share one database name, so a file left by one would also disturb the next.
    EXPECT_FALSE(QFile::exists(DataDir() + "/bad.odb")) << c.data;
  }
  QString output;
  // The name climbs out of the data directory, so the file is looked for in m_dir, not in
  // DataDir().
  EXPECT_NE(RunLoader("../outside", "", QByteArray(), &output), 0);
  EXPECT_FALSE(QFile::exists(m_dir.filePath("outside.odb")));
}

TEST_F(LoaderTest, AnExistingDatabaseIsNotOverwritten) {
  QString output;
  ASSERT_EQ(RunLoader("plan01", kPlanData, "admin\tS3cret!\n", &output), 0) << output.toStdString();
  // The second file is well formed and brings another admin password, so only the existing
  // database can be the reason for the refusal.
  EXPECT_NE(RunLoader("plan01", "BOSite code=\"other\"", "admin\tother\n", &output), 0);
  EXPECT_NE(AdminSession(), OA_NULL_HANDLE) << "the first load's password still holds";
}
