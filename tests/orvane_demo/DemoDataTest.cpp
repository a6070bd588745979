// The demo databases, read back through the client library: the same seed
// gives the same database, every reference resolves and every required field
// is filled, the plan is plausible, and the users log on with the password
// file's passwords and get their rights.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QtCore/QFile>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUuid>
#include <functional>
#include <map>

#include "orvane/api/OrvaneAPI.h"
#include "orvane/demo/DemoData.h"
#include "orvane/server/Server.h"

namespace {

using namespace orvane::demo;

QString Text(OAString s) { return s ? QString::fromUtf8(static_cast<const char*>(s)) : QString(); }

// One data folder, password file and small demo database "demo" for the whole suite.
class DemoDataTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_dir = new QTemporaryDir;
    ASSERT_TRUE(s_dir->isValid());
    qputenv("ORVANE_DATA_DIR", QFile::encodeName(s_dir->filePath(QStringLiteral("databases"))));
    OAUseWideStrings(0);
    orvane::EmbeddedServer::Instance().Start();
    s_passwords = new std::map<QByteArray, QByteArray>;
    QByteArray lines;
    for (const char* user : {kAdministrator, kPlanner, kViewer}) {
      (*s_passwords)[user] = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
      lines += QByteArray(user) + '\t' + (*s_passwords)[user] + '\n';
    }
    s_passwordFile = new QString(WriteFile(QStringLiteral("passwords"), lines));
    QString error;
    ASSERT_EQ(Make(QStringLiteral("demo"), 1, &error), 0) << error.toStdString();
  }
  static void TearDownTestSuite() {
    delete s_dir;
    delete s_passwords;
    delete s_passwordFile;
  }
  void TearDown() override {
    for (auto it = m_opened.rbegin(); it != m_opened.rend(); ++it) it->second(it->first);
  }

  static QString WriteFile(const QString& name, const QByteArray& content) {
    QFile file(s_dir->filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return file.fileName();
  }
  static int32_t Make(const QString& name, uint64_t seed, QString* error, const QString& passwordFile = {}) {
    Options options;
    options.seed = seed;
    options.database = name;
    options.passwordFile = passwordFile.isEmpty() ? *s_passwordFile : passwordFile;
    return CreateDemoDatabase(options, nullptr, error);
  }

  OAHandle Keep(OAHandle handle, int32_t (*release)(OAHandle)) {
    if (handle != OA_NULL_HANDLE) m_opened.emplace_back(handle, release);
    return handle;
  }
  OAHandle Server() { return Keep(OAConnectServer("", "OrvaneOS20"), OADisconnectServer); }
  OAHandle LogOn(const char* user, const QByteArray& password, const char* database = "demo", const char* plan = "") {
    const OAHandle server = Server();
    const OAHandle meta = Keep(OASearchMeta(server, "Orvane", "2_008"), OAReleaseMeta);
    return Keep(OACreateSession(server, user, password.constData(), database, meta, plan), OAReleaseSession);
  }
  OAHandle LogOn(const char* user) {
    const OAHandle session = LogOn(user, s_passwords->at(user));
    EXPECT_NE(session, OA_NULL_HANDLE) << user << ": " << OAGetLastSessionError();
    return session;
  }

  // Calls visit with the values of every object of the class (its
  // descendants' included) in the order of names.
  void ForEach(OAHandle transaction, const char* cls, const std::vector<QByteArray>& names,
               const std::function<void(int32_t id, const OAField* values)>& visit) {
    std::vector<OAString> list;
    for (const QByteArray& name : names) list.push_back(name.constData());
    const OAHandle cursor =
        Keep(OACreateCursor(transaction, cls, list.data(), int32_t(list.size()), "", OA_NULL_HANDLE), OAReleaseCursor);
    ASSERT_NE(cursor, OA_NULL_HANDLE) << cls << ": " << OAGetLastCursorError();
    OASetFetchBuffer(cursor, 500);
    OARecordValues record{};
    while (OAGetNextRecord(cursor, &record) == 0) visit(record.recordId, record.values);
  }

  // The text export of a database.
  QByteArray Export(const char* name) {
    const QString file = s_dir->filePath(QStringLiteral("%1.txt").arg(QLatin1StringView(name)));
    EXPECT_EQ(OASaveDBToAsciiFile(Server(), name, file.toUtf8().constData()), 0);
    QFile read(file);
    EXPECT_TRUE(read.open(QIODevice::ReadOnly));
    return read.readAll();
  }

  static QTemporaryDir* s_dir;
  static std::map<QByteArray, QByteArray>* s_passwords;
  static QString* s_passwordFile;
  std::vector<std::pair<OAHandle, int32_t (*)(OAHandle)>> m_opened;
};

QTemporaryDir* DemoDataTest::s_dir = nullptr;
std::map<QByteArray, QByteArray>* DemoDataTest::s_passwords = nullptr;
QString* DemoDataTest::s_passwordFile = nullptr;

TEST_F(DemoDataTest, TheSameSeedGivesTheSameDatabaseAndAnotherSeedAnother) {
  QString error;
  ASSERT_EQ(Make(QStringLiteral("again"), 1, &error), 0) << error.toStdString();
  ASSERT_EQ(Make(QStringLiteral("other"), 2, &error), 0) << error.toStdString();
  const QByteArray demo = Export("demo");
  EXPECT_GT(demo.count('\n'), 1000);
  EXPECT_TRUE(demo == Export("again")) << "seed 1 twice";
  EXPECT_FALSE(demo == Export("other")) << "seeds 1 and 2";
}

// Class by class, each field where it is declared: over the objects of the
// class and its descendants, required fields have a value and references
// lead to an object of the class they name.
TEST_F(DemoDataTest, EveryReferenceResolvesAndEveryRequiredFieldIsFilled) {
  const OAHandle session = LogOn(kAdministrator);
  const OAHandle root = OAGetRootTrn(session);
  int32_t classCount = 0;
  const OAString* classes = OAGetTableNames(session, &classCount);
  long references = 0, required = 0;
  QSet<QString> filled;  // classes with objects
  for (int32_t c = 0; c < classCount; ++c) {
    const QByteArray cls = Text(classes[c]).toUtf8();
    int32_t fieldCount = 0;
    const OAFieldDescription* fields = OAGetFields(session, cls.constData(), ovapiFalse, &fieldCount);
    std::vector<QByteArray> names;
    std::vector<const OAFieldDescription*> checked;
    for (int32_t f = 0; f < fieldCount; ++f)
      if (fields[f].type != OA_TYPE_INDEX && (fields[f].type == OA_TYPE_REFERENCE || fields[f].required)) {
        names.push_back(Text(fields[f].name).toUtf8());
        checked.push_back(&fields[f]);
      }
    names.push_back("cls");  // every object has it: the cursor needs one field
    ForEach(root, cls.constData(), names, [&](int32_t id, const OAField* values) {
      filled << Text(OAGetClassName(session, values[checked.size()].value.asInt));
      for (size_t f = 0; f < checked.size(); ++f) {
        const OAField& v = values[f];
        const QString where = QStringLiteral("%1 %2.%3").arg(QString::fromUtf8(cls)).arg(id).arg(Text(checked[f]->name));
        bool has = true;
        switch (v.type) {
          case OA_TYPE_STRING: has = v.value.asString && *static_cast<const char*>(v.value.asString); break;
          case OA_TYPE_REFERENCE: has = v.value.asInt != OA_INVALID_RECORD_ID; break;
          case OA_TYPE_DATE_TIME: has = v.value.asInt64 != OA_INVALID_DATE_TIME; break;
          case OA_TYPE_DURATION: has = v.value.asInt != OA_INVALID_DURATION; break;
          case OA_TYPE_DOUBLE: case OA_TYPE_CURRENCY: has = v.value.asDouble != OA_INVALID_DOUBLE; break;
          default: has = v.value.asInt != 0; break;
        }
        if (checked[f]->required) {
          ++required;
          EXPECT_TRUE(has) << where.toStdString() << " is required";
        }
        if (v.type != OA_TYPE_REFERENCE || !has) continue;
        ++references;
        const OAHandle object = OAGetObject(root, v.value.asInt);
        ASSERT_NE(object, OA_NULL_HANDLE) << where.toStdString() << " = " << v.value.asInt << " leads nowhere";
        EXPECT_TRUE(OAIsDescendentOf(session, OAGetObjectTable(object), checked[f]->relatedClass))
            << where.toStdString() << " leads to a " << Text(OAGetObjectTable(object)).toStdString();
        OAReleaseObject(object);
      }
    });
  }
  EXPECT_GT(references, 2000);
  EXPECT_GT(required, 2000);
  for (const char* cls :
       {"BOUser", "BOParameter", "SYSDomainGroup", "BOSiteGroup", "BOSite", "BOWarehouse", "BOCalendar", "BOPeriod",
        "BORscExceptionPeriod", "BOItemFamily", "BOSKUItem", "BOWarehouseSKUItem", "BOWarehouseItemFamily",
        "BOBuyerPlanner", "BOPlanningWarehouseItemGroup", "BOResourceGroup", "BOProductionResource",
        "BOStorageResource", "BOTransportResource", "BOSetupClass", "BOSetupValue", "BOManufacturingProcess",
        "BOPurchasingProcess", "BODistributionProcess", "BOProcessStep", "BOStandardOperation", "BOPotentialResource",
        "BOStandardBOMItem", "BOCustomer", "BOSupplier", "BOCustomerOrder", "BOCustomerOrderLine", "BOForecast",
        "BOPurchaseOrder", "BOManufacturingOrder", "BODistributionOrder", "BOSupplyTransaction",
        "BODemandTransaction", "BOCalendarBucketType", "BOFixedDurationBucketType", "BOBucketPeriod", "BOUDF",
        "BOUDFValue"})
    EXPECT_TRUE(filled.contains(QString::fromLatin1(cls))) << cls << " has objects";
}

TEST_F(DemoDataTest, ThePlanIsPlausible) {
  const OAHandle root = OAGetRootTrn(LogOn(kViewer));
  long orders = 0;
  ForEach(root, "BOOrder", {"dueDate", "quantity", "code"}, [&](int32_t id, const OAField* v) {
    ++orders;
    EXPECT_GE(v[0].value.asInt64, kHorizonStart) << id;
    EXPECT_LT(v[0].value.asInt64, kHorizonEnd) << id;
    EXPECT_GT(v[1].value.asDouble, 0) << id;
  });
  EXPECT_GE(orders, 200) << "a few hundred orders";
  EXPECT_LE(orders, 1000) << "a few hundred orders";
  for (const char* cls : {"BOItem", "BOWarehouseItem"})
    ForEach(root, cls, {"onHandQty"}, [&](int32_t id, const OAField* v) {
      EXPECT_GE(v[0].value.asDouble, 0) << cls << " " << id << ": stock on hand";
    });
  for (const char* cls : {"BOPeriod", "BOBucketPeriod", "BORscExceptionPeriod"})
    ForEach(root, cls, {"startDate", "endDate"}, [&](int32_t id, const OAField* v) {
      EXPECT_LT(v[0].value.asInt64, v[1].value.asInt64) << cls << " " << id;
      EXPECT_GE(v[0].value.asInt64, kHorizonStart) << cls << " " << id;
    });
  ForEach(root, "BOProductionResource", {"defNbrUnits", "operatingEfficiency"}, [&](int32_t id, const OAField* v) {
    EXPECT_GE(v[0].value.asInt, 1) << id;
    EXPECT_GT(v[1].value.asDouble, 0.5) << id;
    EXPECT_LE(v[1].value.asDouble, 1) << id;
  });

  // Bills of material: parent warehouse item -> its components, with no way back.
  std::map<int32_t, std::vector<int32_t>> components;
  ForEach(root, "BOStandardBOMItem", {"processStepP.sourcingProcessP.warehouseItemP", "warehouseItemP", "quantity"},
          [&](int32_t id, const OAField* v) {
            EXPECT_GT(v[2].value.asDouble, 0) << id;
            components[v[0].value.asInt].push_back(v[1].value.asInt);
          });
  ASSERT_FALSE(components.empty());
  std::map<int32_t, int> depth;  // -1 while on the path being walked
  std::function<int(int32_t)> levels = [&](int32_t item) -> int {
    if (auto it = depth.find(item); it != depth.end()) {
      EXPECT_NE(it->second, -1) << "a bill of material leads back to " << item;
      return std::max(it->second, 0);
    }
    depth[item] = -1;
    int below = 0;
    for (int32_t part : components[item]) below = std::max(below, 1 + levels(part));
    return depth[item] = below;
  };
  int deepest = 0;
  for (const auto& [item, parts] : std::map(components)) deepest = std::max(deepest, levels(item));
  EXPECT_GE(deepest, 2) << "bills of material over several levels";
}

TEST_F(DemoDataTest, TheUsersLogOnWithTheFilesPasswordsAndGetTheirRights) {
  EXPECT_EQ(LogOn(kPlanner, "wrong"), OA_NULL_HANDLE);
  EXPECT_EQ(OAGetLastSessionError(), OA_INVALID_PASSWORD);

  struct Case {
    const char* user;
    bool mayWrite;
  };
  for (const Case& c : {Case{kAdministrator, true}, Case{kPlanner, true}, Case{kViewer, false}}) {
    SCOPED_TRACE(c.user);
    const OAHandle session = LogOn(c.user);
    ASSERT_NE(session, OA_NULL_HANDLE);
    const OAHandle trn = Keep(OAStartTransaction(OAGetRootTrn(session), OA_TRN_READ_WRITE, "edit"), OAReleaseTransaction);
    ASSERT_NE(trn, OA_NULL_HANDLE);
    EXPECT_EQ(OAGetStartTransactionError(trn), c.mayWrite ? OA_OK : OA_READ_ONLY_GRANTED);
    const QByteArray code = QByteArray("NEW-") + c.user;
    OAFieldEx value{};
    value.name = "code";
    value.field.type = OA_TYPE_STRING;
    value.field.value.asString = code.constData();
    int32_t id = 0;
    EXPECT_EQ(OACreateObject(trn, "BOSupplier", &value, 1, &id), c.mayWrite ? OA_OK : OA_READ_ONLY_GRANTED);
    if (c.mayWrite) {
      EXPECT_EQ(OACommit(trn, ovapicfNormal, 0, nullptr, 0), OA_OK);
    }
    long suppliers = 0;
    ForEach(OAGetRootTrn(session), "BOSupplier", {"code"}, [&](int32_t, const OAField*) { ++suppliers; });
    EXPECT_GT(suppliers, 0) << "everyone reads the plan";
  }
}

TEST_F(DemoDataTest, TheScenarioKnowsEveryUserAsOneOfTheServersUsers) {
  const OAHandle session = LogOn(kPlanner, s_passwords->at(kPlanner), "demo", kScenario);
  ASSERT_NE(session, OA_NULL_HANDLE) << OAGetLastSessionError();
  const OAHandle root = OAGetRootTrn(session);
  EXPECT_EQ(Text(OAGetTransactionName(root)), QLatin1String(kScenario));
  for (int32_t user = 1; user <= 3; ++user) {
    const OAHandle object = Keep(OAGetObject(root, user), OAReleaseObject);
    ASSERT_NE(object, OA_NULL_HANDLE) << user;
    EXPECT_TRUE(OAIsDescendentOf(session, OAGetObjectTable(object), "SYSUser")) << user;
  }
}

TEST_F(DemoDataTest, APasswordFileWithoutAUserOrATakenNameMakesNoDatabase) {
  const QString partial = WriteFile(QStringLiteral("partial"), "admin\tx\nplanner\ty\n");
  QString error;
  EXPECT_NE(Make(QStringLiteral("partial"), 1, &error, partial), 0);
  EXPECT_TRUE(error.contains(u"viewer")) << error.toStdString();
  EXPECT_NE(Make(QStringLiteral("missing"), 1, &error, s_dir->filePath(QStringLiteral("no-such-file"))), 0);
  EXPECT_NE(Make(QStringLiteral("demo"), 1, &error), 0) << "the name is taken";
  EXPECT_NE(Make(QStringLiteral("bad/name"), 1, &error), 0);

  const OAHandle server = Server();
  const OAHandle meta = Keep(OASearchMeta(server, "Orvane", "2_008"), OAReleaseMeta);
  int32_t count = 0;
  const OAString* names = OAGetAvailableDatabases(server, meta, &count);
  QStringList databases;
  for (int32_t i = 0; i < count; ++i) databases << Text(names[i]);
  EXPECT_FALSE(databases.contains(u"partial"));
  EXPECT_FALSE(databases.contains(u"missing"));
  EXPECT_NE(LogOn(kPlanner), OA_NULL_HANDLE) << "the database of the taken name is as it was";
}

}  // namespace
