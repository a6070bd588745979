// The demo databases, read back through the client library: the same seed
// gives the same database, every reference resolves and every required field
// is filled, the plan is plausible, and the users log on with the password
// file's passwords and get their rights.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QtCore/QRegularExpression>
#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUuid>
#include <chrono>
#include <functional>
#include <algorithm>
#include <tuple>
#include <map>
#include <optional>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "orvane/api/OrvaneAPI.h"
#include "orvane/api/OrvaneArguments.h"
#include "orvane/demo/DemoData.h"
#include "orvane/demo/DemoUseUp.h"
#include "orvane/server/Server.h"
#include "orvane/server/Services.h"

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
    // The users of the databases a test makes need no costly hashes (PasswordHashTest checks the programs' cost).
    orvane::SetPasswordHashCost(orvane::PasswordHashCost::Lowest);
    orvane::EmbeddedServer::Instance().Start();
    s_passwords = new std::map<QByteArray, QByteArray>;
    QByteArray lines;
    for (const char* user : {kAdministrator, kPlanner, kViewer, kClerk, kDispatcher}) {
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
  static int32_t Make(const QString& name, uint64_t seed, QString* error, const QString& passwordFile = {},
                      Made* made = nullptr) {
    Options options;
    options.seed = seed;
    options.database = name;
    options.passwordFile = passwordFile.isEmpty() ? *s_passwordFile : passwordFile;
    return CreateDemoDatabase(options, made, error);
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
  // A finite plan of the database reads no overload in the load services.
  void FinitePlanOverloadsNothing(const char* database, bool performanceFigures);
  OAHandle LogOn(const char* user) {
    const OAHandle session = LogOn(user, s_passwords->at(user));
    EXPECT_NE(session, OA_NULL_HANDLE) << user << ": " << OAGetLastSessionError();
    return session;
  }

  // Calls visit with the values of every object of the class (its
  // descendants' included) in the order of names, of those that meet the
  // condition when one is given (it is released).
  void ForEach(OAHandle transaction, const char* cls, const std::vector<QByteArray>& names,
               const std::function<void(int32_t id, const OAField* values)>& visit,
               OAHandle condition = OA_NULL_HANDLE) {
    const OAHandle sort = Keep(OAGetNewSortHandle(), OAReleaseSortHandle);
    if (condition != OA_NULL_HANDLE) {
      ASSERT_EQ(OASetFilterCondition(sort, condition), 0);
      OAReleaseCondition(condition);
    }
    std::vector<OAString> list;
    for (const QByteArray& name : names) list.push_back(name.constData());
    const OAHandle cursor =
        Keep(OACreateCursor(transaction, cls, list.data(), int32_t(list.size()), "", sort), OAReleaseCursor);
    ASSERT_NE(cursor, OA_NULL_HANDLE) << cls << ": " << OAGetLastCursorError();
    Visit(cursor, visit);
  }
  static void Visit(OAHandle cursor, const std::function<void(int32_t id, const OAField* values)>& visit) {
    OASetFetchBuffer(cursor, 500);
    OARecordValues record{};
    while (OAGetNextRecord(cursor, &record) == 0) visit(record.recordId, record.values);
  }
  // The codes of the objects of the class that meet the condition (or all).
  QStringList Codes(OAHandle transaction, const char* cls, OAHandle condition = OA_NULL_HANDLE) {
    QStringList codes;
    ForEach(transaction, cls, {"code"}, [&](int32_t, const OAField* v) { codes << Text(v[0].value.asString); },
            condition);
    codes.sort();
    return codes;
  }
  // The codes of the members an index chain leads to from the object (of the class, when one is given).
  QStringList MemberCodes(OAHandle transaction, int32_t master, const char* chain, const char* cls = "") {
    const OAString names[] = {"code"};
    const OAHandle cursor =
        Keep(OACreateChildCursor(master, transaction, chain, cls, names, 1, OA_NULL_HANDLE), OAReleaseCursor);
    QStringList codes;
    if (cursor == OA_NULL_HANDLE) return {QStringLiteral("error %1").arg(OAGetLastCursorError())};
    Visit(cursor, [&](int32_t, const OAField* v) { codes << Text(v[0].value.asString); });
    codes.sort();
    return codes;
  }
  // The record id of the object of the class with the code.
  int32_t IdOf(OAHandle transaction, const char* cls, const char* code) {
    int32_t found = OA_INVALID_RECORD_ID;
    ForEach(transaction, cls, {"code"}, [&](int32_t id, const OAField* v) {
      if (Text(v[0].value.asString) == QLatin1StringView(code)) found = id;
    });
    EXPECT_NE(found, OA_INVALID_RECORD_ID) << cls << " " << code;
    return found;
  }

  // Conditions as the data layer makes them: a field with no value, a text
  // matching a regular expression, a field equal to a record id, and an
  // index that does (not) contain a member meeting a condition.
  static OAHandle IsNull(const char* field) {
    OAField none{};
    none.type = OA_TYPE_NULL;
    return OAMakeNewCondition(field, ovapicoEqual, &none, ovapicmpaValue);
  }
  static OAHandle Matches(const char* field, const char* expression) {
    OAField text{};
    text.type = OA_TYPE_STRING;
    text.value.asString = expression;
    return OAMakeNewCondition(field, ovapicoEqual, &text, ovapicmpaRegularExpression);
  }
  static OAHandle Refers(const char* field, int32_t id) {
    OAField value{};
    value.type = field == QByteArrayView("id") ? OA_TYPE_RECORD_ID : OA_TYPE_REFERENCE;
    value.value.asInt = id;
    return OAMakeNewCondition(field, ovapicoEqual, &value, ovapicmpaValue);
  }
  static OAHandle Contains(const char* index, OAHandle member, bool negate) {
    return OAMakeContainsFieldAsCondition(index, member, negate ? ovapiTrue : ovapiFalse);
  }

  // The text export of a database, written for its administrator.
  QByteArray Export(const char* name) {
    const QString file = s_dir->filePath(QStringLiteral("%1.txt").arg(QLatin1StringView(name)));
    EXPECT_NE(LogOn(kAdministrator, s_passwords->at(kAdministrator), name), OA_NULL_HANDLE);
    EXPECT_EQ(OASaveDBToAsciiFile(Server(), name, file.toUtf8().constData()), 0);
    QFile read(file);
    EXPECT_TRUE(read.open(QIODevice::ReadOnly));
    // Each logon (the demo's own too) moves its user's lastLogin: the objects are compared without it.
    return QString::fromUtf8(read.readAll())
        .replace(QRegularExpression(QStringLiteral(" lastLogin=\\S+")), QString())
        .toUtf8();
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
  // The one by-product (a negative quantity) is the report kit's.
  std::map<int32_t, std::vector<int32_t>> components;
  int byProducts = 0;
  ForEach(root, "BOStandardBOMItem", {"processStepP.sourcingProcessP.warehouseItemP", "warehouseItemP", "quantity"},
          [&](int32_t id, const OAField* v) {
            if (v[2].value.asDouble < 0) ++byProducts;
            else EXPECT_GT(v[2].value.asDouble, 0) << id;
            components[v[0].value.asInt].push_back(v[1].value.asInt);
          });
  EXPECT_EQ(byProducts, 1);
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
  EXPECT_GE(deepest, 3) << "bills of material of four levels";

  // Recommendations of every action in each of their statuses, and the rows
  // of the last requirements run's figures, empty until a run.
  std::set<int32_t> actions, statuses;
  ForEach(root, "BORecommendation", {"action", "warehouseItemP", "status"}, [&](int32_t id, const OAField* v) {
    actions.insert(v[0].value.asInt);
    statuses.insert(v[2].value.asInt);
    EXPECT_NE(v[1].type, OA_TYPE_NULL) << id;
  });
  EXPECT_EQ(actions, (std::set<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(statuses, (std::set<int32_t>{1, 3, 4}));
  std::set<int32_t> figures;
  ForEach(root, "BOParameter", {"number", "value"}, [&](int32_t, const OAField* v) {
    if (v[0].value.asInt < 4794 || v[0].value.asInt > 4811) return;
    figures.insert(v[0].value.asInt);
    EXPECT_TRUE(v[1].type == OA_TYPE_NULL || !v[1].value.asString) << v[0].value.asInt << " has no value";
  });
  EXPECT_EQ(figures, (std::set<int32_t>{4794, 4795, 4796, 4797, 4798, 4799, 4800, 4801, 4802, 4803, 4804, 4805, 4806,
                                        4809, 4810, 4811}));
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

// Each user the demo makes is a user of the program too (its rights are a
// BOUser's): the administrator with every right, the viewer reading only.
TEST_F(DemoDataTest, EveryUserIsAClientUserWithFittingRights) {
  const OAHandle session = LogOn(kAdministrator);
  ASSERT_NE(session, OA_NULL_HANDLE);
  struct Rights {
    bool isAdmin;
    int32_t defaultAccess;  // 1 full, 2 read only
  };
  std::map<QString, Rights> users;
  ForEach(OAGetRootTrn(session), "SYSUser", {"name", "cls"}, [&](int32_t, const OAField* v) {
    const QString name = Text(v[0].value.asString);
    EXPECT_TRUE(OAIsDescendentOf(session, OAGetClassName(session, v[1].value.asInt), "BOUser")) << name.toStdString();
    users[name] = {};
  });
  ForEach(OAGetRootTrn(session), "BOUser", {"name", "isAdmin", "defaultAccess"}, [&](int32_t, const OAField* v) {
    users[Text(v[0].value.asString)] = {v[1].value.asInt != 0, v[2].value.asInt};
  });
  const std::map<QString, std::pair<bool, int32_t>> expected = {
      {QString::fromLatin1(kAdministrator), {true, 1}}, {QString::fromLatin1(kPlanner), {false, 1}},
      {QString::fromLatin1(kViewer), {false, 2}},       {QString::fromLatin1(kClerk), {false, 1}},
      {QString::fromLatin1(kDispatcher), {false, 1}}};
  ASSERT_EQ(users.size(), expected.size());
  for (const auto& [name, rights] : expected) {
    ASSERT_TRUE(users.count(name)) << name.toStdString();
    EXPECT_EQ(users[name].isAdmin, rights.first) << name.toStdString();
    EXPECT_EQ(users[name].defaultAccess, rights.second) << name.toStdString();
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

// The objects the maker reports, each class once, are those the database
// holds (of the class itself, not its descendants), the item views' few
// among them.
TEST_F(DemoDataTest, TheMakerReportsTheObjectsOfEachClassOnce) {
  Made made;
  QString error;
  ASSERT_EQ(Make(QStringLiteral("counted"), 1, &error, {}, &made), 0) << error.toStdString();
  const OAHandle session = LogOn(kAdministrator, s_passwords->at(kAdministrator), "counted");
  ASSERT_NE(session, OA_NULL_HANDLE);
  std::map<QString, long> reported, held;
  for (const auto& [cls, count] : made.objectsPerClass) {
    EXPECT_FALSE(reported.count(cls)) << cls.toStdString() << " reported twice";
    reported[cls] = count;
    ForEach(OAGetRootTrn(session), cls.toUtf8().constData(), {"cls"}, [&](int32_t, const OAField* v) {
      if (Text(OAGetClassName(session, v[0].value.asInt)) == cls) ++held[cls];
    });
  }
  for (const auto& [cls, count] : reported) EXPECT_EQ(count, held[cls]) << cls.toStdString();
  for (const auto& [cls, count] : {std::pair{"BOAccessRight", 5}, std::pair{"BOUser", 5}, std::pair{"BOProject", 2},
                                   std::pair{"BOProjectWarehouseSKUItem", 4},
                                   std::pair{"BOChannelWarehouseItemGroup", 2}, std::pair{"BOItemFamily", 4},
                                   std::pair{"BOWarehouseItemFamily", 4}})
    EXPECT_EQ(reported[cls], count) << cls;
  EXPECT_LT(made.objects, 20000) << "the small demo stays small";
}

// The tables of the item views: every field path opens over the demo, in the
// letter case the views spell it (references, subclass steps, index counts),
// and every index counted has members somewhere.
TEST_F(DemoDataTest, TheItemViewsFieldPathsOpenAndTheirIndexesHaveMembers) {
  const OAHandle root = OAGetRootTrn(LogOn(kPlanner));
  const QByteArray project = "[BOProjectWarehouseSKUItem].projectP", projectCode = project + ".code";
  const QByteArray itemProject = "[BOWarehouseSKUItem]." + project, itemProjectCode = itemProject + ".code";
  struct Table {
    const char* cls;
    std::vector<QByteArray> fields;
  };
  const Table tables[] = {
      {"BOSiteGroup", {"id", "code", "siteGroupParentP", "siteGroupChildPV.Count()", "sitePV.Count()"}},
      {"BOSite", {"id", "code", "siteGroupP", "warehousePV.Count()", "projectPV.Count()"}},
      {"BOWarehouse", {"id", "uniqueCode", "code", "siteP", "warehouseItemPV.Count()", "WarehouseItemPV.Count()"}},
      {"BOItemFamily", {"id", "code", "warehouseItemFamilyPV.Count()", "WarehouseItemFamilyPV.Count()", "uniqueCode"}},
      {"BOWarehouseItemFamily",
       {"id", "code", "ItemFamilyP", "uniqueCode", "siteP", "warehouseP", "warehouseSKUItemPV.Count()"}},
      {"BOSKUItem", {"id", "code", "WarehouseSKUItemPV.Count()"}},
      {"BOWarehouseSKUItem",
       {"id", "code", "WarehouseItemFamilyP", "SKUItemP", "uniqueCode", "siteP", "warehouseP",
        "warehouseItemFamilyP.itemFamilyP", "WarehouseItemFamilyP.ItemFamilyP", projectCode, project}},
      {"BOWarehouseItem",
       {"id", "code", "description", "siteP", "defaultSourcingProcessP", "uniqueCode", "planningWarehouseItemGroupP",
        itemProjectCode, itemProject}},
      {"BOBuyerPlanner", {"id", "code", "warehouseItemPV.Count()", "WarehouseItemPV.Count()"}},
      {"BOChannelWarehouseItemGroup", {"id", "code", "warehouseItemPV.Count()"}},
      {"BOPlanningWarehouseItemGroup", {"id", "code", "warehouseItemPV.Count()"}},
      {"BOProject", {"projectWarehouseSKUItemPV.Count()", "id", "code", "siteP", "description"}},
  };
  for (const Table& table : tables) {
    SCOPED_TRACE(table.cls);
    long records = 0;
    std::vector<long> counted(table.fields.size());
    ForEach(root, table.cls, table.fields, [&](int32_t, const OAField* v) {
      ++records;
      for (size_t f = 0; f < table.fields.size(); ++f)
        if (table.fields[f].endsWith("Count()")) counted[f] += v[f].value.asInt;
    });
    EXPECT_GT(records, 0);
    for (size_t f = 0; f < table.fields.size(); ++f)
      if (table.fields[f].endsWith("Count()")) EXPECT_GT(counted[f], 0) << table.fields[f].constData();
  }
  // The tables read in code order through the global index.
  for (const char* cls : {"BOSiteGroup", "BOItemFamily", "BOSKUItem"}) {
    const OAString names[] = {"code"};
    EXPECT_NE(Keep(OACreateCursor(root, cls, names, 1, "primaryPV", OA_NULL_HANDLE), OAReleaseCursor), OA_NULL_HANDLE)
        << cls << ": " << OAGetLastCursorError();
  }
}

// Two projects, each at a site of its own with project SKU items of its
// own, read through the subclass steps from SKU items and from warehouse items.
TEST_F(DemoDataTest, EachProjectHoldsProjectSKUItems) {
  const OAHandle root = OAGetRootTrn(LogOn(kPlanner));
  std::map<QString, std::pair<int, QString>> projects;  // code -> items, site code
  ForEach(root, "BOProject", {"code", "projectWarehouseSKUItemPV.Count()", "siteP.code"},
          [&](int32_t, const OAField* v) {
            projects[Text(v[0].value.asString)] = {v[1].value.asInt, Text(v[2].value.asString)};
          });
  using Project = std::pair<int, QString>;
  EXPECT_EQ(projects, (std::map<QString, Project>{{"PRJ-A", {2, "S01"}}, {"PRJ-B", {2, "S02"}}}));

  for (const char* path : {"[BOProjectWarehouseSKUItem].projectP.code",
                           "[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code"}) {
    SCOPED_TRACE(path);
    const char* cls = QByteArrayView(path).startsWith("[BOWarehouseSKUItem]") ? "BOWarehouseItem" : "BOWarehouseSKUItem";
    std::map<QString, QStringList> items;  // project code ("" for none) -> item codes
    ForEach(root, cls, {path, "code"},
            [&](int32_t, const OAField* v) { items[Text(v[0].value.asString)] << Text(v[1].value.asString); });
    EXPECT_EQ(items["PRJ-A"], QStringList({"PX100@S01-W1", "PX200@S01-W2"}));
    EXPECT_EQ(items["PRJ-B"], QStringList({"PX100@S02-W1", "ab5005@S02-W1"}));
    EXPECT_GT(items[""].size(), 50) << "most items belong to no project";
    EXPECT_EQ(Codes(root, cls, Matches(path, "^PRJ-B$")), QStringList({"PX100@S02-W1", "ab5005@S02-W1"}));
  }
}

// "is Null" on a reference and on a path through subclass steps finds the
// objects without a value there, the objects of other classes included.
TEST_F(DemoDataTest, NullConditionsFindTheObjectsWithoutAValue) {
  const OAHandle root = OAGetRootTrn(LogOn(kPlanner));
  EXPECT_EQ(Codes(root, "BOSite", IsNull("siteGroupP")), QStringList({"S04"})) << "one site outside every group";
  struct Case {
    const char* cls;
    const char* path;
  };
  for (const Case& c : {Case{"BOWarehouseSKUItem", "WarehouseItemFamilyP"},
                        Case{"BOWarehouseSKUItem", "[BOProjectWarehouseSKUItem].projectP"},
                        Case{"BOWarehouseItem", "[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP"}}) {
    SCOPED_TRACE(c.path);
    QStringList without;
    long all = 0;
    ForEach(root, c.cls, {c.path, "code"}, [&](int32_t, const OAField* v) {
      ++all;
      if (v[0].value.asInt == OA_INVALID_RECORD_ID) without << Text(v[1].value.asString);
    });
    without.sort();
    EXPECT_EQ(Codes(root, c.cls, IsNull(c.path)), without);
    EXPECT_GT(without.size(), 0);
    EXPECT_LT(without.size(), all);
  }
}

// Codes that start alike in either letter case, one that only contains the
// letters, and a family whose code matches beside one whose code does not.
TEST_F(DemoDataTest, ItemCodesStartAlikeInEitherLetterCase) {
  const OAHandle root = OAGetRootTrn(LogOn(kPlanner));
  const QStringList startingAB = {"AB1001@S01-W1", "Ab3003@S02-W1", "ab2002@S01-W1", "ab5005@S02-W1"};
  EXPECT_EQ(Codes(root, "BOWarehouseSKUItem", Matches("code", "^[aA][bB].*$")), startingAB);
  EXPECT_EQ(Codes(root, "BOWarehouseSKUItem", Matches("code", "[aA][bB]")),
            QStringList({"AB1001@S01-W1", "Ab3003@S02-W1", "XAB4004@S02-W1", "ab2002@S01-W1", "ab5005@S02-W1"}));
  EXPECT_EQ(Codes(root, "BOSKUItem", Matches("code", "^[aA][bB].*$")),
            QStringList({"AB1001", "Ab3003", "ab2002", "ab5005"}));
  EXPECT_EQ(Codes(root, "BOWarehouseItemFamily", Matches("code", "^[aA][bB].*$")), QStringList({"AB-KITS@S01-W1"}));
  QStringList families;
  ForEach(root, "BOWarehouseSKUItem", {"code", "warehouseItemFamilyP.code"}, [&](int32_t, const OAField* v) {
    if (Text(v[0].value.asString).startsWith(u"AB1001")) families << Text(v[1].value.asString);
  });
  EXPECT_EQ(families, QStringList({"F0001@S01-W1"})) << "an AB item in a family whose code does not start so";
}

// The items a group shows directly: its SKU items without a family or whose
// family does not belong to the group, found with an index condition
// through the family reference; the demo has items of both kinds.
TEST_F(DemoDataTest, AGroupsItemsOutsideItsFamiliesAreFoundThroughTheFamilysGroups) {
  const OAHandle root = OAGetRootTrn(LogOn(kPlanner));
  struct Case {
    const char* groupClass;
    const char* itemField;  // the item's reference to its group
  };
  for (const Case& c : {Case{"BOBuyerPlanner", "buyerPlannerP"}, Case{"BOPlanningWarehouseItemGroup",
                                                                      "planningWarehouseItemGroupP"}}) {
    SCOPED_TRACE(c.groupClass);
    const QByteArray familyGroup = QByteArray("warehouseItemFamilyP.") + c.itemField;
    std::map<int32_t, QStringList> direct, inFamily;  // group -> item codes
    ForEach(root, "BOWarehouseSKUItem", {c.itemField, "warehouseItemFamilyP", familyGroup, "code"},
            [&](int32_t, const OAField* v) {
              const bool own = v[1].value.asInt != OA_INVALID_RECORD_ID && v[2].value.asInt == v[0].value.asInt;
              (own ? inFamily : direct)[v[0].value.asInt] << Text(v[3].value.asString);
            });
    std::vector<int32_t> groups;
    ForEach(root, c.groupClass, {"code"}, [&](int32_t id, const OAField*) { groups.push_back(id); });
    long directs = 0, owned = 0;
    for (int32_t group : groups) {
      auto member = [group] { return Refers("id", group); };
      const OAHandle shown = OAMakeANDConditions(
          Refers(c.itemField, group),
          OAMakeORConditions(IsNull("warehouseItemFamilyP"),
                             Contains("warehouseItemFamilyP.warehouseItemGroupPV", member(), true)));
      direct[group].sort();
      inFamily[group].sort();
      EXPECT_EQ(Codes(root, "BOWarehouseSKUItem", shown), direct[group]) << group;
      EXPECT_EQ(Codes(root, "BOWarehouseSKUItem",
                      OAMakeANDConditions(Refers(c.itemField, group),
                                          Contains("warehouseItemFamilyP.warehouseItemGroupPV", member(), false))),
                inFamily[group])
          << group;
      directs += direct[group].size();
      owned += inFamily[group].size();
    }
    EXPECT_GT(owned, 0) << "items shown under their family";
    EXPECT_GT(directs, 0) << "items shown directly";
  }
  // The "AB" item's family belongs to the first buyer/planner, the item to the second.
  const OAHandle second = Refers("buyerPlannerP", IdOf(root, "BOBuyerPlanner", "BP02"));
  EXPECT_TRUE(Codes(root, "BOWarehouseSKUItem",
                    OAMakeANDConditions(second, Contains("warehouseItemFamilyP.warehouseItemGroupPV",
                                                         Refers("id", IdOf(root, "BOBuyerPlanner", "BP02")), true)))
                  .contains(u"AB1001@S01-W1"));
}

// Child cursors over a chain of indexes (with a subclass step) hold the
// members of the members, each once; a chain that does not resolve is refused.
TEST_F(DemoDataTest, IndexChainsLeadToTheMembersOfTheMembers) {
  const OAHandle root = OAGetRootTrn(LogOn(kPlanner));
  std::map<int32_t, QStringList> byFamily, bySKUItem;  // item family / SKU item -> warehouse SKU items
  ForEach(root, "BOWarehouseSKUItem", {"warehouseItemFamilyP.itemFamilyP", "SKUItemP", "code"},
          [&](int32_t, const OAField* v) {
            if (v[0].value.asInt != OA_INVALID_RECORD_ID) byFamily[v[0].value.asInt] << Text(v[2].value.asString);
            bySKUItem[v[1].value.asInt] << Text(v[2].value.asString);
          });
  EXPECT_GE(byFamily.size(), 2u);
  for (auto& [family, items] : byFamily) {
    items.sort();
    EXPECT_EQ(MemberCodes(root, family, "warehouseItemFamilyPV.warehouseSKUItemPV"), items) << family;
  }
  const int32_t px100 = IdOf(root, "BOSKUItem", "PX100");
  EXPECT_EQ(MemberCodes(root, px100, "WarehouseSKUItemPV"), QStringList({"PX100@S01-W1", "PX100@S02-W1"}));
  EXPECT_EQ(bySKUItem[px100].size(), 2);

  // The groups' items, of one class when asked.
  const int32_t retail = IdOf(root, "BOChannelWarehouseItemGroup", "RETAIL");
  const QStringList sold = MemberCodes(root, retail, "warehouseItemPV");
  EXPECT_TRUE(sold.contains(u"AB1001@S01-W1") && sold.contains(u"PX100@S01-W1")) << sold.join(u' ').toStdString();
  EXPECT_EQ(MemberCodes(root, IdOf(root, "BOBuyerPlanner", "BP01"), "warehouseItemPV", "BOWarehouseItemFamily"),
            QStringList({"AB-KITS@S01-W1", "F0001@S01-W1"}));

  const int32_t s01 = IdOf(root, "BOSite", "S01");
  EXPECT_EQ(MemberCodes(root, s01, "warehousePV.warehouseItemPV.[BOProjectWarehouseSKUItem]"),
            QStringList({"PX100@S01-W1", "PX200@S01-W2"}));
  const QString noIndex = QStringLiteral("error %1").arg(OA_NO_SUCH_INDEX);
  for (const char* bad : {"warehousePV.noSuchPV", "warehousePV.[BOSite]", "warehousePV.code", "warehousePV."})
    EXPECT_EQ(MemberCodes(root, s01, bad), QStringList({noIndex})) << bad;
}

// The clerk has no access to the buyers/planners, in the plan and in
// scenarios, and may change the rest; the others have theirs.
TEST_F(DemoDataTest, TheClerkHasNoAccessToTheBuyersAndPlanners) {
  const OAHandle clerk = LogOn(kClerk);
  ASSERT_NE(clerk, OA_NULL_HANDLE);
  EXPECT_EQ(OAGetClassRootAccess(clerk, "BOBuyerPlanner"), 3);
  EXPECT_EQ(OAGetClassVersionAccess(clerk, "BOBuyerPlanner"), 3);
  for (const char* cls : {"BOWarehouseItem", "BOPlanningWarehouseItemGroup", "BOChannelWarehouseItemGroup"})
    EXPECT_EQ(OAGetClassRootAccess(clerk, cls), 1) << cls;
  const OAHandle planner = LogOn(kPlanner);
  EXPECT_EQ(OAGetClassRootAccess(planner, "BOBuyerPlanner"), 1);

  const OAHandle trn = Keep(OAStartTransaction(OAGetRootTrn(clerk), OA_TRN_READ_WRITE, "edit"), OAReleaseTransaction);
  ASSERT_EQ(OAGetStartTransactionError(trn), OA_OK);
  OAFieldEx code{"code", {}};
  code.field.type = OA_TYPE_STRING;
  code.field.value.asString = "NEW-CLERK";
  int32_t id = 0;
  EXPECT_EQ(OACreateObject(trn, "BOBuyerPlanner", &code, 1, &id), OA_ACCESS_DENIED);
  EXPECT_EQ(OACreateObject(trn, "BOPlanningWarehouseItemGroup", &code, 1, &id), OA_OK);
}

// The dispatcher has no access to the planned supply orders in the actual
// plan (so none to their status) and may change them in scenarios.
TEST_F(DemoDataTest, TheDispatcherHasNoAccessToThePlannedOrdersInTheActualPlan) {
  const OAHandle dispatcher = LogOn(kDispatcher);
  ASSERT_NE(dispatcher, OA_NULL_HANDLE);
  EXPECT_EQ(OAGetClassRootAccess(dispatcher, "BOPlannedSupplyOrder"), 3);
  EXPECT_EQ(OAGetClassVersionAccess(dispatcher, "BOPlannedSupplyOrder"), 1);
  for (const char* cls : {"BOSupplyOrder", "BOWarehouseItem"})
    EXPECT_EQ(OAGetClassRootAccess(dispatcher, cls), 1) << cls;
  EXPECT_EQ(OAGetClassRootAccess(LogOn(kPlanner), "BOPlannedSupplyOrder"), 1);
}

// The supply plan: planned orders of every kind in each status (their texts
// from value list 150), with and without lateness, each with its supplying
// transaction; distribution orders with their origin; a manufacturing order
// of an item family; substitution orders; the same orders in the scenario.
TEST_F(DemoDataTest, ThePlannedOrdersOfEveryKindComeInEachStatus) {
  const OAHandle session = LogOn(kPlanner);
  const OAHandle root = OAGetRootTrn(session);
  for (int32_t status = 1; status <= 4; ++status)
    EXPECT_EQ(Text(OAGetValueListText(session, 150, status)),
              (QStringList{"Planned", "Firm Planned", "Confirmed", "Released"}[status - 1]));
  int32_t fieldCount = 0;
  const OAFieldDescription* fields = OAGetFields(session, "BOPurchaseOrder", ovapiTrue, &fieldCount);
  const auto status = std::find_if(fields, fields + fieldCount, [](const auto& f) { return Text(f.name) == u"status"; });
  ASSERT_NE(status, fields + fieldCount);
  EXPECT_EQ(status->enumId, 150);
  EXPECT_TRUE(status->required);

  const OAHandle scenario = LogOn(kPlanner, s_passwords->at(kPlanner), "demo", kScenario);
  ASSERT_NE(scenario, OA_NULL_HANDLE);
  for (const char* cls : {"BOPurchaseOrder", "BOManufacturingOrder", "BODistributionOrder", "BOSubstitutionOrder"}) {
    std::set<int32_t> statuses;
    long orders = 0, onTime = 0, late = 0, early = 0;
    const bool distribution = QByteArrayView(cls) == "BODistributionOrder";
    std::vector<QByteArray> names{"status", "lateness", "supplyingTransactionP.orderP", "userPriority",
                                  "plannedEndDate", "dueDate"};
    if (distribution) names.push_back("warehouseItemDistributionOriginP.warehouseP.code");
    ForEach(root, cls, names, [&](int32_t id, const OAField* v) {
              ++orders;
              statuses.insert(v[0].value.asInt);
              const int32_t lateness = v[1].value.asInt;
              if (lateness == OA_INVALID_DURATION) ++onTime;
              else if (lateness > 0) ++late;
              else ++early;
              EXPECT_EQ(v[4].value.asInt64 - v[5].value.asInt64, lateness == OA_INVALID_DURATION ? 0 : lateness)
                  << cls << " " << id << ": planned end = due + lateness";
              EXPECT_EQ(v[2].value.asInt, id) << cls << " " << id << ": its supplying transaction";
              EXPECT_GE(v[3].value.asInt, 1) << cls << " " << id;
              if (distribution) EXPECT_FALSE(Text(v[6].value.asString).isEmpty()) << id << ": the origin";
            });
    EXPECT_EQ(statuses, (std::set<int32_t>{1, 2, 3, 4})) << cls;
    EXPECT_GT(onTime, 0) << cls;
    EXPECT_GT(late, 0) << cls;
    EXPECT_GT(early, 0) << cls << ": early or exactly on time";
    EXPECT_EQ(Codes(OAGetRootTrn(scenario), cls).size(), orders) << cls << " in the scenario";
  }
  QStringList ofFamilies;
  ForEach(root, "BOManufacturingOrder", {"warehouseItemP.[BOWarehouseItemFamily].code", "status"},
          [&](int32_t, const OAField* v) {
            if (!Text(v[0].value.asString).isEmpty()) ofFamilies << Text(v[0].value.asString);
          });
  EXPECT_GE(ofFamilies.size(), 2) << "manufacturing orders of item families";
}

// The supply plan's tables: every field path of each order table opens over
// the demo, and the paths the grids and filters lean on have values.
TEST_F(DemoDataTest, TheSupplyPlanTablesFieldPathsOpenAndHaveValues) {
  const OAHandle root = OAGetRootTrn(LogOn(kPlanner));
  const std::vector<QByteArray> item = {"warehouseItemP", "warehouseItemP.code", "warehouseItemP.description",
                                        "warehouseItemP.UOM", "warehouseItemP.warehouseP",
                                        "warehouseItemP.warehouseP.code", "warehouseItemP.warehouseP.siteP",
                                        "warehouseItemP.warehouseP.siteP.code",
                                        "warehouseItemP.[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code",
                                        "warehouseItemP.planningWarehouseItemGroupP.code"};
  const std::vector<QByteArray> planned = {
      "id", "code", "status", "totalQty", "quantity", "qtyInProcess", "qtySupplied", "dueStartDate", "dueDate",
      "actualDate", "actualStartDate", "plannedStartDate", "plannedEndDate", "requestedDate", "targetDate", "lateness",
      "userPriority", "planningPriority", "supplyingTransactionP", "SOChangeRcmPV.Count()"};
  struct Table {
    const char* cls;
    std::vector<QByteArray> fields;  // besides the common ones
    std::vector<QByteArray> common;
    std::vector<QByteArray> filled;  // some object has a value
  };
  const QByteArray projectCode = item[8];
  const Table tables[] = {
      {"BOPurchaseOrder",
       {"purchasePrice", "warehouseItemP.leadTime", "supplierBuyFromP", "supplierBuyFromP.code", "supplierShipFromP",
        "supplierShipFromP.code", "dueOrderDate", "plannedOrderDate", "changedDeliveryDate", "confirmedDeliveryDate",
        "plannedDeliveryDate"},
       planned,
       {"supplierShipFromP.code", "changedDeliveryDate", "confirmedDeliveryDate", "plannedDeliveryDate", "lateness",
        "actualDate", projectCode}},
      {"BOManufacturingOrder", {"sourcingProcessP", "sourcingProcessP.code", "warehouseItemP.ERPItemType"}, planned,
       {"sourcingProcessP.code", "actualStartDate", "lateness"}},
      {"BODistributionOrder",
       {"qtyToShip", "transferTime", "warehouseItemP.itemP", "warehouseItemDistributionOriginP",
        "warehouseItemDistributionOriginP.siteP", "warehouseItemDistributionOriginP.siteP.code",
        "warehouseItemDistributionOriginP.warehouseP", "warehouseItemDistributionOriginP.warehouseP.code"},
       planned,
       {"transferTime", "warehouseItemDistributionOriginP.siteP.code", "warehouseItemDistributionOriginP.warehouseP.code"}},
      {"BOSubstitutionOrder", {"sourcingProcessP", "sourcingProcessP.code", "warehouseItemSubstitutForP.uniqueCode"},
       planned,
       {"sourcingProcessP.code", "warehouseItemSubstitutForP.uniqueCode"}},
      {"BOWarehouseSupplyOrder", {"id", "code", "dueDate", "quantity", "comment", "supplyingTransactionP", "requestedDate"},
       {},
       {"comment", "warehouseItemP.warehouseP.siteP.code"}},
      {"BOSOStepSupplyTransaction",
       {"orderP.warehouseItemP.warehouseP.siteP.code", "quantity", "orderP", "orderP.warehouseItemP.code",
        "orderP.[BOSupplyOrder].code", "orderP.[BOSupplyOrder].[BOPlannedSupplyOrder].[BOManufacturingOrder].status",
        "SOStepP.code", "plannedDate", "isByProduct", "code", "actualDate", "dueDate", "warehouseItemP.itemP",
        "SOStepP.plannedSupplyOrderP", "SOStepP.plannedSupplyOrderP.supplyingTransactionP",
        "SOStepP.plannedSupplyOrderP.[BOManufacturingOrder].warehouseItemP",
        "SOStepP.plannedSupplyOrderP.[BOManufacturingOrder].warehouseItemP.itemP"},
       {},
       {"orderP.warehouseItemP.warehouseP.siteP.code", "orderP.[BOSupplyOrder].code", "SOStepP.code",
        "SOStepP.plannedSupplyOrderP.supplyingTransactionP"}},
  };
  auto hasValue = [](const OAField& v) {
    switch (v.type) {
      case OA_TYPE_STRING: return v.value.asString && *static_cast<const char*>(v.value.asString);
      case OA_TYPE_REFERENCE: return v.value.asInt != OA_INVALID_RECORD_ID && v.value.asInt != 0;
      case OA_TYPE_DATE_TIME: return v.value.asInt64 != OA_INVALID_DATE_TIME;
      case OA_TYPE_DURATION: return v.value.asInt != OA_INVALID_DURATION;
      default: return true;
    }
  };
  for (const Table& table : tables) {
    SCOPED_TRACE(table.cls);
    std::vector<QByteArray> names = table.common;
    names.insert(names.end(), item.begin(), item.end());
    names.insert(names.end(), table.fields.begin(), table.fields.end());
    std::map<QByteArray, long> valued;
    long records = 0;
    ForEach(root, table.cls, names, [&](int32_t, const OAField* v) {
      ++records;
      for (size_t f = 0; f < names.size(); ++f)
        if (hasValue(v[f])) ++valued[names[f]];
    });
    EXPECT_GT(records, 0);
    for (const QByteArray& name : table.filled) EXPECT_GT(valued[name], 0) << name.constData();
  }
}

// Warehouse orders, which clients may not write, come in as text data after
// the plan: every status, each on a warehouse item; objects made afterwards
// get new ids; text that does not load, or names no database, adds nothing.
TEST_F(DemoDataTest, WarehouseOrdersAreAddedAsDataClientsMayNotWrite) {
  const OAHandle session = LogOn(kAdministrator);
  const OAHandle root = OAGetRootTrn(session);
  std::set<int32_t> statuses;
  int32_t highest = 0;
  ForEach(root, "BOWarehouseSupplyOrder", {"calculatedStatus", "warehouseItemP.code", "comment", "requestedDate"},
          [&](int32_t id, const OAField* v) {
            statuses.insert(v[0].value.asInt);
            EXPECT_FALSE(Text(v[1].value.asString).isEmpty()) << id;
            EXPECT_FALSE(Text(v[2].value.asString).isEmpty()) << id;
            EXPECT_NE(v[3].value.asInt64, OA_INVALID_DATE_TIME) << id;
            highest = std::max(highest, id);
          });
  EXPECT_EQ(statuses, (std::set<int32_t>{1, 2, 3, 4}));

  const OAHandle trn = Keep(OAStartTransaction(root, OA_TRN_READ_WRITE, "edit"), OAReleaseTransaction);
  OAFieldEx code{"code", {}};
  code.field.type = OA_TYPE_STRING;
  code.field.value.asString = "W-NEW";
  int32_t id = 0;
  EXPECT_EQ(OACreateObject(trn, "BOWarehouseSupplyOrder", &code, 1, &id), OA_ACCESS_DENIED);
  code.field.value.asString = "PG-NEW";
  ASSERT_EQ(OACreateObject(trn, "BOPlanningWarehouseItemGroup", &code, 1, &id), OA_OK);
  EXPECT_GT(id, highest) << "ids come after the added objects'";
  OARollback(trn);

  const long before = Codes(root, "BOWarehouseSupplyOrder").size();
  struct Case {
    const char* database;
    QByteArray text;
    int32_t status;
  };
  for (const Case& c : {Case{"demo", "BOWarehouseSupplyOrder code=\"W1\"\nBOWarehouseSupplyOrder code=\"W2\" warehouseItemP=-5\n",
                             OA_UNDEFINED},
                        Case{"demo", "NoSuchClass code=\"W\"\n", OA_UNDEFINED},
                        Case{"no such database", "BOWarehouseSupplyOrder code=\"W\"\n", OA_INVALID_DB_NAME}}) {
    QBuffer data(const_cast<QByteArray*>(&c.text));
    data.open(QIODevice::ReadOnly);
    QString error;
    EXPECT_EQ(orvane::EmbeddedServer::Instance().AddText(QString::fromLatin1(c.database), data, &error), c.status)
        << c.text.toStdString();
    EXPECT_FALSE(error.isEmpty()) << c.text.toStdString();
  }
  EXPECT_EQ(Codes(OAGetRootTrn(LogOn(kViewer)), "BOWarehouseSupplyOrder").size(), before) << "nothing added";
}

// By-products: step transactions of manufacturing orders, most of them
// by-products of another item; their paths to the order and its status.
TEST_F(DemoDataTest, ManufacturingOrderStepsYieldByProducts) {
  const OAHandle root = OAGetRootTrn(LogOn(kPlanner));
  long byProducts = 0, others = 0;
  ForEach(root, "BOSOStepSupplyTransaction",
          {"isByProduct", "orderP", "SOStepP.plannedSupplyOrderP", "orderP.[BOSupplyOrder].[BOPlannedSupplyOrder].[BOManufacturingOrder].status",
           "warehouseItemP", "orderP.warehouseItemP", "orderP.[BOSupplyOrder].code"},
          [&](int32_t id, const OAField* v) {
            (v[0].value.asInt ? byProducts : others)++;
            EXPECT_EQ(v[2].value.asInt, v[1].value.asInt) << id << ": the step belongs to the order";
            EXPECT_GE(v[3].value.asInt, 1) << id;
            EXPECT_LE(v[3].value.asInt, 4) << id;
            EXPECT_FALSE(Text(v[6].value.asString).isEmpty()) << id;
            if (!v[0].value.asInt) EXPECT_EQ(v[4].value.asInt, v[5].value.asInt) << id << ": the order's own item";
          });
  EXPECT_GT(byProducts, 0);
  EXPECT_GT(others, 0);
}

// Suppliers of the three types; purchases are bought from buy-from suppliers
// and shipped from ship-from ones; purchase orders have user-defined fields.
TEST_F(DemoDataTest, PurchaseOrdersComeFromSuppliersOfTheirTypeAndHaveUserFields) {
  const OAHandle root = OAGetRootTrn(LogOn(kPlanner));
  std::set<int32_t> types;
  ForEach(root, "BOSupplier", {"type"}, [&](int32_t, const OAField* v) { types.insert(v[0].value.asInt); });
  EXPECT_EQ(types, (std::set<int32_t>{1, 2, 3}));
  ForEach(root, "BOPurchaseOrder", {"supplierBuyFromP.type", "supplierShipFromP.type"},
          [&](int32_t id, const OAField* v) {
            EXPECT_NE(v[0].value.asInt, 2) << id;
            EXPECT_NE(v[1].value.asInt, 1) << id;
            EXPECT_NE(v[1].value.asInt, 0) << id << " has a ship-from supplier";
          });
  std::map<QString, long> values;
  ForEach(root, "BOUDFValue", {"UDFP.description", "UDFP.classType", "boP"}, [&](int32_t, const OAField* v) {
    if (v[1].value.asInt != 29) return;
    values[Text(v[0].value.asString)]++;
    const OAHandle object = Keep(OAGetObject(root, v[2].value.asInt), OAReleaseObject);
    EXPECT_EQ(Text(OAGetObjectTable(object)), u"BOPurchaseOrder");
  });
  EXPECT_GT(values[QStringLiteral("Incoterm")], 0);
  EXPECT_GT(values[QStringLiteral("Buyer note")], 0);
}

// From a buyer/planner the chains through its warehouse items lead to the
// orders (supply and demand) and transactions of those items ("OrderPV" in any case).
TEST_F(DemoDataTest, ABuyerPlannersChainsLeadToTheOrdersOfItsItems) {
  const OAHandle root = OAGetRootTrn(LogOn(kPlanner));
  // Per class, the codes of the objects of each buyer/planner's warehouse items (an item may have several).
  std::map<int32_t, QStringList> itemsOf;
  ForEach(root, "BOBuyerPlanner", {"code"},
          [&](int32_t id, const OAField*) { itemsOf[id] = MemberCodes(root, id, "warehouseItemPV"); });
  auto byOwner = [&](const char* cls) {
    std::map<QString, QStringList> byItem;
    ForEach(root, cls, {"code", "warehouseItemP.code"},
            [&](int32_t, const OAField* v) { byItem[Text(v[1].value.asString)] << Text(v[0].value.asString); });
    std::map<int32_t, QStringList> codes;
    for (const auto& [planner, items] : itemsOf) {
      for (const QString& item : items) codes[planner] << byItem[item];
      codes[planner].sort();
    }
    return codes;
  };
  const std::pair<const char*, const char*> cases[] = {{"BOPurchaseOrder", "warehouseItemPV.orderPV"},
                                                       {"BOManufacturingOrder", "warehouseItemPV.orderPV"},
                                                       {"BODistributionOrder", "warehouseItemPV.OrderPV"},
                                                       {"BOSubstitutionOrder", "warehouseItemPV.orderPV"},
                                                       {"BOForecast", "warehouseItemPV.orderPV"},
                                                       {"BOCustomerOrderLine", "warehouseItemPV.orderPV"},
                                                       {"BOWarehouseDemandOrder", "warehouseItemPV.orderPV"},
                                                       {"BOReservation", "warehouseItemPV.orderPV"},
                                                       {"BOSOStepSupplyTransaction", "warehouseItemPV.transactionPV"}};
  std::vector<int32_t> planners;
  ForEach(root, "BOBuyerPlanner", {"code"}, [&](int32_t id, const OAField*) { planners.push_back(id); });
  for (const auto& [cls, chain] : cases) {
    std::map<int32_t, QStringList> owned = byOwner(cls);
    long reached = 0;
    for (int32_t planner : planners) {
      EXPECT_EQ(MemberCodes(root, planner, chain, cls), owned[planner]) << cls << " of " << planner;
      reached += owned[planner].size();
    }
    EXPECT_GT(reached, 0) << cls;
  }
}

// Runs a service in the transaction to its end: its return value (-1 when it did not complete).
int32_t RunService(OAHandle transaction, const char* name, std::vector<OAArgumentValue> args) {
  OAHandle service = OA_NULL_HANDLE;
  if (OACreateServiceInstance(transaction, name, &service) != OA_OK) return -1;
  int32_t value = -1;
  if (OAStartService(service, args.data(), int32_t(args.size())) == OA_OK) {
    int32_t status;
    while ((status = OAGetServiceStatus(service)) == OA_SERVICE_RUNNING) std::this_thread::yield();
    const OAField* answer = status == OA_SERVICE_COMPLETED ? OAGetServiceReturnValue(service) : nullptr;
    if (answer) value = answer->value.asInt;  // none for a service without a return value
  }
  OAReleaseService(service);
  return value;
}
// The detailed ATP of a constrained warehouse item adds up, day by day, to
// what its transactions leave at the horizon's end (on hand and supplies
// less the demands but forecasts, never below 0); one never constrained is
// unconstrained every day.
TEST_F(DemoDataTest, TheDetailedAtpAddsUpToTheWarehouseItemsTransactions) {
  const OAHandle session = LogOn(kPlanner);
  const OAHandle trn = Keep(OAStartTransaction(OAGetRootTrn(session), OA_TRN_READ_WRITE, "atp"), OAReleaseTransaction);
  // Warehouse items of each constraint type with their transactions' count.
  std::map<int64_t, std::vector<std::pair<int32_t, int32_t>>> byType;  // type: (warehouse item, item)
  ForEach(trn, "BOWarehouseSKUItem", {"constraintType", "itemP", "transactionPV.Count()", "cls"},
          [&](int32_t id, const OAField* v) {
            if (v[2].value.asInt >= 4 && v[3].value.asInt == 43)
              byType[v[0].value.asInt].emplace_back(id, v[1].value.asInt);
          });
  ASSERT_FALSE(byType[1].empty());
  ASSERT_FALSE(byType[2].empty());
  // The ATP rows of the warehouse item in the answer for its item.
  auto rows = [&](int32_t warehouseItem, int32_t item) {
    const int32_t answer = RunService(trn, "Detailed ATP", {orvane::args::Id(item),
                                                            orvane::args::At(kHorizonStart),
                                                            orvane::args::At(kHorizonEnd)});
    EXPECT_GT(answer, 0);
    std::vector<std::pair<int64_t, double>> out;
    const OAString fields[] = {"WarehouseItemP"};
    const OAHandle perItem = Keep(OACreateChildCursor(answer, trn, "PAEWarehouseItemATPPV", "BOPAEWarehouseItemATP",
                                                      fields, 1, OA_NULL_HANDLE), OAReleaseCursor);
    Visit(perItem, [&](int32_t id, const OAField* v) {
      if (v[0].value.asInt != warehouseItem) return;
      const OAString days[] = {"startDate", "quantity"};
      const OAHandle sort = Keep(OAGetNewSortHandle(), OAReleaseSortHandle);
      OAAddSortField(sort, "startDate", ovapisoAscending);
      Visit(Keep(OACreateChildCursor(id, trn, "PAEATPDataPV", "BOPAEATPData", days, 2, sort), OAReleaseCursor),
            [&](int32_t, const OAField* d) { out.emplace_back(d[0].value.asInt64, d[1].value.asDouble); });
    });
    return out;
  };
  for (const auto& [warehouseItem, item] : byType[1]) {
    double left = 0;
    ForEach(trn, "BOTransaction", {"warehouseItemP", "type", "quantity", "dueDate", "plannedDate", "cls"},
            [&](int32_t, const OAField* v) {
              const bool supply = v[5].value.asInt == 49 || v[5].value.asInt == 723;
              const int64_t date = supply ? v[4].value.asInt64 : v[3].value.asInt64;
              if (v[0].value.asInt != warehouseItem || v[1].value.asInt == 7) return;
              if (v[1].value.asInt == 8 || date < kHorizonEnd)
                left += supply ? v[2].value.asDouble : -v[2].value.asDouble;
            });
    const auto atp = rows(warehouseItem, item);
    ASSERT_FALSE(atp.empty());
    EXPECT_EQ(atp.front().first, kHorizonStart);
    double sum = 0;
    for (const auto& [date, quantity] : atp) {
      EXPECT_GE(quantity, 0) << warehouseItem;
      sum += quantity;
    }
    EXPECT_DOUBLE_EQ(sum, std::max(0.0, left)) << warehouseItem;
  }
  const auto never = rows(byType[2].front().first, byType[2].front().second);
  EXPECT_EQ(never.size(), 26u * 7);
  for (const auto& [date, quantity] : never) EXPECT_EQ(quantity, -1);
}

// Each warehouse item has its stock on hand as a transaction; the customer
// order lines' demands are allocated firmly from it and the supplies due by
// then, and some stay short; a CTP with a warehouse makes its demand order.
TEST_F(DemoDataTest, DemandIsAllocatedByDateAndTheCtpMakesItsCustomerOrderLine) {
  const OAHandle session = LogOn(kPlanner);
  const OAHandle root = OAGetRootTrn(session);
  long onHand = 0, shortLines = 0, allocatedLines = 0, dependent = 0;
  ForEach(root, "BOTransaction", {"type", "quantity", "totalFirmAllocatedQty", "qtyNotFirmlyAllocated"},
          [&](int32_t, const OAField* v) {
            const int32_t type = v[0].value.asInt;
            onHand += type == 8;
            dependent += type == 2 || type == 6;
            if (type != 5) return;
            EXPECT_DOUBLE_EQ(v[1].value.asDouble - v[2].value.asDouble, v[3].value.asDouble);
            (v[3].value.asDouble > 0 ? shortLines : allocatedLines) += 1;
          });
  EXPECT_GT(onHand, 60);
  EXPECT_GT(dependent, 0);
  EXPECT_GT(shortLines, 0);
  EXPECT_GT(allocatedLines, 0);
  // A firm allocation is never of a supply planned after the demand is due;
  // the only temporary ones are the transaction viewer item's, the
  // expeditable line's and the two of the late line's supply network.
  long temporary = 0;
  ForEach(root, "BOAllocation", {"type", "supplyTransactionP.plannedDate", "demandTransactionP.dueDate"},
          [&](int32_t, const OAField* v) {
            if (v[0].value.asInt == 1) {
              ++temporary;
              return;
            }
            EXPECT_EQ(v[0].value.asInt, 2);
            EXPECT_LE(v[1].value.asInt64, v[2].value.asInt64);
          });
  EXPECT_EQ(temporary, 4);

  const OAHandle trn = Keep(OAStartTransaction(root, OA_TRN_READ_WRITE, "ctp"), OAReleaseTransaction);
  int32_t warehouseItem = 0, item = 0, warehouse = 0;
  ForEach(trn, "BOWarehouseSKUItem", {"itemP", "warehouseP", "cls"}, [&](int32_t id, const OAField* v) {
    if (warehouseItem || v[2].value.asInt != 43) return;
    warehouseItem = id;
    item = v[0].value.asInt;
    warehouse = v[1].value.asInt;
  });
  const int32_t answer = RunService(trn, "CTP (Fixed Quantity)",
                                    {orvane::args::Id(item), orvane::args::Real(50),
                                     orvane::args::At(kHorizonStart), orvane::args::Bool(false),
                                     orvane::args::Bool(false), orvane::args::Id(warehouse),
                                     orvane::args::Id(-1)});
  ASSERT_GT(answer, 0);
  const OAString fields[] = {"customerOrderLineP", "warehouseItemP", "quantity"};
  std::vector<std::vector<double>> proposals;
  Visit(Keep(OACreateChildCursor(answer, trn, "IBCTPSelectedPV", "BOIBCTPSelected", fields, 3, OA_NULL_HANDLE),
             OAReleaseCursor),
        [&](int32_t, const OAField* v) {
          proposals.push_back({double(v[0].value.asInt), double(v[1].value.asInt), v[2].value.asDouble});
        });
  ASSERT_EQ(proposals.size(), 1u);
  EXPECT_EQ(proposals[0][1], warehouseItem);
  ASSERT_GT(proposals[0][0], 0);
  ForEach(trn, "BOCustomerOrderLine", {"warehouseItemP", "quantity", "transactionPV.Count()"},
          [&](int32_t, const OAField* v) {
            EXPECT_EQ(v[0].value.asInt, warehouseItem);
            EXPECT_EQ(v[1].value.asDouble, 50);
            EXPECT_EQ(v[2].value.asInt, 1);
          },
          Refers("id", int32_t(proposals[0][0])));
}

// The requirements engine over the demo's bills of material: levels run one
// by one, each committed, give the plan a full run gives; a second full run
// over that plan gives it again; each run shows the levels of the bills.
TEST_F(DemoDataTest, RequirementsLevelByLevelWithCommitsEqualAFullRun) {
  QString error;
  ASSERT_EQ(Make(QStringLiteral("levels"), 3, &error), 0) << error.toStdString();
  const OAHandle session = LogOn(kAdministrator, s_passwords->at(kAdministrator), "levels");
  ASSERT_NE(session, OA_NULL_HANDLE);
  const OAArgumentElement all[] = {{.asString = "-1"}};
  OAArgumentValue items = orvane::args::Null();
  items.isArray = 1;
  items.elementType = OA_TYPE_STRING;
  items.arrayValues = all;
  items.arrayCount = 1;
  using Order = std::tuple<int32_t, int64_t, int64_t, double, int32_t>;
  // Runs the levels from first to last in a new transaction; the planned orders it sees, and the level count.
  auto run = [&](int first, int last, bool commit) {
    const OAHandle trn = Keep(OAStartTransaction(OAGetRootTrn(session), OA_TRN_READ_WRITE, "req"), OAReleaseTransaction);
    OAHandle service = OA_NULL_HANDLE;
    EXPECT_EQ(OACreateServiceInstance(trn, "REQ: Requirements Engine Service", &service), OA_OK);
    const OAArgumentValue args[] = {items, orvane::args::Null(), orvane::args::Int(first), orvane::args::Int(last)};
    EXPECT_EQ(OAStartService(service, args, 4), OA_OK);
    int32_t status;
    while ((status = OAGetServiceStatus(service)) == OA_SERVICE_RUNNING) std::this_thread::yield();
    EXPECT_EQ(status, OA_SERVICE_COMPLETED);
    const int levels = Text(OAGetLastCompletionText(service)).section(QLatin1Char(','), 3, 3).toInt();
    OAReleaseService(service);
    std::vector<Order> orders;
    ForEach(trn, "BOPlannedSupplyOrder", {"warehouseItemP", "dueStartDate", "dueDate", "quantity", "status"},
            [&](int32_t, const OAField* v) {
              orders.emplace_back(v[0].value.asInt, v[1].value.asInt64, v[2].value.asInt64, v[3].value.asDouble,
                                  v[4].value.asInt);
            });
    std::sort(orders.begin(), orders.end());
    if (commit) EXPECT_EQ(OACommit(trn, 0, 0, nullptr, 0), OA_OK);
    else EXPECT_EQ(OARollback(trn), OA_OK);
    return std::pair(orders, levels);
  };
  const auto [full, levels] = run(1, 0, false);
  EXPECT_GE(levels, 4) << "bills of material of four levels";
  EXPECT_GT(full.size(), 100u);
  for (int level = 1; level <= levels; ++level) run(level, level, true);
  EXPECT_EQ(run(1, 0, true).first, full);
  EXPECT_EQ(run(1, 0, false).first, full) << "a second run over the plan it made";
}

// The planning engine on the demo plan: the phase texts a client polls while
// it runs ("phase,5,steps processed,percent of phase", phases in order; each
// progress step waits until the polls saw the text before it), the same
// placements on a second run, and the run recorded in the demo's rows.
TEST_F(DemoDataTest, ThePlanningEngineRunsOnTheDemoAndPlansTheSameTwice) {
  using orvane::args::At;
  using orvane::args::Null;
  const OAHandle session = LogOn(kAdministrator);
  using Placements = std::map<int32_t, std::tuple<int64_t, int64_t, int32_t>>;
  std::mutex seenMutex;
  std::condition_variable seenChanged;
  std::set<QString> seen;  // by the polls
  auto run = [&](std::vector<QString>& texts) {
    const OAHandle trn = Keep(OAStartTransaction(OAGetRootTrn(session), OA_TRN_READ_WRITE, "engine"), OAReleaseTransaction);
    OAHandle service = OA_NULL_HANDLE;
    EXPECT_EQ(OACreateServiceInstance(trn, "Planning Engine Service", &service), OA_OK);
    std::vector<OAArgumentValue> args(14, Null());
    args[0] = At(kHorizonStart);
    EXPECT_EQ(OAStartService(service, args.data(), int32_t(args.size())), OA_OK);
    int32_t status = OA_SERVICE_RUNNING;
    while ((status = OAGetServiceStatus(service)) == OA_SERVICE_RUNNING || texts.empty()) {
      const QString text = Text(OAGetLastCompletionText(service));
      if (!text.isEmpty() && (texts.empty() || texts.back() != text)) {
        texts.push_back(text);
        {
          std::lock_guard lock(seenMutex);
          seen.insert(text);
        }
        seenChanged.notify_all();
      }
      if (status != OA_SERVICE_RUNNING) break;
      std::this_thread::yield();
    }
    const QString last = Text(OAGetLastCompletionText(service));
    if (texts.back() != last) texts.push_back(last);
    EXPECT_EQ(status, OA_SERVICE_COMPLETED);
    OAReleaseService(service);
    int32_t count = 0;
    const OAError* errors = OAGetLastErrors(trn, &count);
    for (int32_t k = 0; k < count; ++k) EXPECT_EQ(errors[k].severity, 0) << errors[k].code;  // warnings only
    Placements placed;
    ForEach(trn, "BOOperationStep", {"plannedStartDate", "plannedDate", "constraintType"}, [&](int32_t id, const OAField* v) {
      placed[id] = {v[0].value.asInt64, v[1].value.asInt64, v[2].value.asInt};
    });
    std::map<int32_t, QString> parameters;
    ForEach(trn, "BOParameter", {"number", "value"}, [&](int32_t, const OAField* v) {
      parameters[v[0].value.asInt] = Text(v[1].value.asString);
    });
    EXPECT_EQ(parameters[4128], QString::number(kHorizonStart));
    EXPECT_EQ(parameters[4113], parameters[4328]);
    EXPECT_NE(parameters[4113], QString::number(kHorizonStart - 2 * 3600));  // the demo's old run
    EXPECT_EQ(OARollback(trn), OA_OK);
    return placed;
  };
  std::vector<QString> texts, again;
  // A progress step comes before its text shows: it waits (a while at most)
  // until the polls saw the text shown until then.
  QString shown;
  const auto previous = orvane::SetProgressObserver([&](const QString& text) {
    std::unique_lock lock(seenMutex);
    seenChanged.wait_for(lock, std::chrono::seconds(10), [&] { return shown.isEmpty() || seen.count(shown) > 0; });
    shown = text;
    return false;
  });
  const Placements first = run(texts);
  orvane::SetProgressObserver(previous);
  ASSERT_FALSE(first.empty());
  std::set<int> phases;
  for (const QString& text : texts) phases.insert(text.section(QLatin1Char(','), 0, 0).toInt());
  EXPECT_EQ(phases, (std::set<int>{1, 2, 3, 4, 5}));
  int lastPhase = 0;
  for (const QString& text : texts) {
    const QStringList f = text.split(QLatin1Char(','));
    ASSERT_EQ(f.size(), 4) << text.toStdString();
    EXPECT_GE(f[0].toInt(), lastPhase) << text.toStdString();
    lastPhase = f[0].toInt();
    EXPECT_EQ(f[1], QStringLiteral("5"));
    EXPECT_GE(f[3].toInt(), 0);
    EXPECT_LE(f[3].toInt(), 100);
  }
  EXPECT_EQ(texts.back(), QStringLiteral("5,5,%1,100").arg(first.size()));
  int placed = 0;
  for (const auto& [id, p] : first) placed += std::get<0>(p) > 0 && std::get<1>(p) >= std::get<0>(p) && std::get<2>(p) >= 1;
  EXPECT_EQ(placed, int(first.size()));
  EXPECT_EQ(run(again), first);
}

// The demo planned finite: on no resource and day of the horizon does the
// load the utilisation services read from that plan exceed the time the
// resource has (every unit's), and no unit holds more work over the horizon
// than its calendar gives it.
// Both sizes: the large demo's steps without an operation (a span the engine
// fills around other steps' work) too. The performance figures on the small
// one only: their storage figures project every stored item over the
// engine's changes, some 50 s on the large one.
TEST_F(DemoDataTest, AFinitePlanOfTheDemoOverloadsNoResourceInTheLoadServices) {
  Options options;
  options.size = Size::Large;
  options.database = QStringLiteral("demo-large-finite");
  options.passwordFile = *s_passwordFile;
  QString error;
  ASSERT_EQ(CreateDemoDatabase(options, nullptr, &error), 0) << error.toStdString();
  SCOPED_TRACE("demo");
  FinitePlanOverloadsNothing("demo", true);
  SCOPED_TRACE("demo-large-finite");
  FinitePlanOverloadsNothing("demo-large-finite", false);
}

void DemoDataTest::FinitePlanOverloadsNothing(const char* database, bool performanceFigures) {
  using namespace orvane::args;
  const OAHandle session = LogOn(kAdministrator, s_passwords->at(kAdministrator), database);
  ASSERT_NE(session, OA_NULL_HANDLE);
  const OAHandle trn = Keep(OAStartTransaction(OAGetRootTrn(session), OA_TRN_READ_WRITE, "finite"), OAReleaseTransaction);
  // Released orders keep their stored dates, which may lie in closed time or
  // overlap: confirmed instead, every order is the engine's to place.
  std::vector<int32_t> released;
  ForEach(trn, "BOManufacturingOrder", {"status"}, [&](int32_t id, const OAField* v) {
    if (v[0].value.asInt == 4) released.push_back(id);
  });
  for (int32_t id : released) {
    OAFieldEx status{};
    status.name = "status";
    status.field.type = OA_TYPE_ENUMERATED;
    status.field.value.asInt = 3;
    ASSERT_EQ(OASetValues(Keep(OAGetObject(trn, id), OAReleaseObject), &status, 1), OA_OK);
  }
  std::vector<OAArgumentValue> args(14, Null());
  args[0] = At(kHorizonStart);
  args[9] = Bool(false);  // finite capacity
  RunService(trn, "Planning Engine Service", args);
  std::map<int32_t, QString> parameters;
  ForEach(trn, "BOParameter", {"number", "value"}, [&](int32_t, const OAField* v) { parameters[v[0].value.asInt] = Text(v[1].value.asString); });
  ASSERT_EQ(parameters[4128], QString::number(kHorizonStart)) << "the engine ran";
  int32_t count = 0;
  const OAError* errors = OAGetLastErrors(trn, &count);
  for (int32_t k = 0; k < count; ++k) ASSERT_EQ(errors[k].severity, 0) << errors[k].code;
  std::vector<OAArgumentElement> ids;
  ForEach(trn, "BOProductionResource", {"code"}, [&](int32_t id, const OAField*) { ids.push_back({.asInt64 = id}); });
  ASSERT_FALSE(ids.empty());
  OAArgumentValue resources = Null();
  resources.isArray = 1;
  resources.elementType = OA_TYPE_RECORD_ID;
  resources.arrayValues = ids.data();
  resources.arrayCount = int32_t(ids.size());
  const int64_t end = kHorizonStart + 28 * 86400;
  ASSERT_GT(RunService(trn, "Resource Utilization Metrics", {At(kHorizonStart), At(end), resources, Int(2)}), 0);
  int days = 0, loaded = 0;
  ForEach(trn, "BOPAERscUtilData", {"PAEPerRscUtilizationP.resourceP", "startDate", "availableTime", "workTime"},
          [&](int32_t, const OAField* v) {
            ++days;
            loaded += v[3].value.asDouble > 0;
            EXPECT_LE(v[3].value.asDouble, v[2].value.asDouble + 1)
                << "resource " << v[0].value.asInt << ", day " << (v[1].value.asInt64 - kHorizonStart) / 86400;
          });
  EXPECT_GT(days, 0);
  EXPECT_GT(loaded, 0);
  ASSERT_GT(RunService(trn, "Resource Utilization SOStep Metrics", {At(kHorizonStart), At(end), resources, Int(2), Null()}), 0);
  std::map<int32_t, double> open, used;  // per unit row
  ForEach(trn, "BOPAECalendar", {"PAEResourceUnitP", "startDate", "endDate"},
          [&](int32_t, const OAField* v) { open[v[0].value.asInt] += double(v[2].value.asInt64 - v[1].value.asInt64); });
  ForEach(trn, "BOPAERscUtilSOStepData", {"PAEResourceUnitP", "capacityUsedInHorizon"},
          [&](int32_t, const OAField* v) { used[v[0].value.asInt] += double(v[1].value.asInt64); });
  EXPECT_FALSE(used.empty());
  for (const auto& [unit, seconds] : used) EXPECT_LE(seconds, open[unit] + 1) << "unit row " << unit;
  // The performance figures, every site, a load above 100 % an overload.
  if (!performanceFigures) {
    EXPECT_EQ(OARollback(trn), OA_OK);
    return;
  }
  const int32_t performance = RunService(trn, "Rsc Utilization Performance Metrics",
                                         {Real(25569.0 + double(kHorizonStart) / 86400), At(end), Real(1.0), Int(2), Null()});
  ASSERT_GT(performance, 0);
  ForEach(trn, "BOPAERscUtilizationPerformance", {"productionOverloadedPeriodCount", "productionWorkTime", "productionRscCount"},
          [&](int32_t id, const OAField* v) {
            if (id != performance) return;
            EXPECT_EQ(v[0].value.asInt, 0);
            EXPECT_GT(v[1].value.asDouble, 0);
            EXPECT_EQ(v[2].value.asInt, int32_t(ids.size()));
          });
  EXPECT_EQ(OARollback(trn), OA_OK);
}

}  // namespace

// Users, groups and rights are written by administrators only: every other
// session's write of them is refused as a denied class, whatever the schema
// or its own rights allow, and nothing of it reaches the database.
TEST_F(DemoDataTest, OnlyAnAdministratorWritesUsersGroupsAndRights) {
  QString error;
  ASSERT_EQ(Make(QStringLiteral("rights"), 1, &error), 0) << error.toStdString();
  constexpr int32_t kPlannerId = 2, kViewerId = 3;
  auto logOn = [&](const char* user) {
    const OAHandle session = LogOn(user, s_passwords->at(user), "rights");
    EXPECT_NE(session, OA_NULL_HANDLE) << user << ": " << OAGetLastSessionError();
    return session;
  };
  auto integer = [](const char* name, int32_t value) {
    OAFieldEx f{};
    f.name = name;
    f.field.type = name == QByteArrayView("isAdmin") ? OA_TYPE_BOOLEAN : OA_TYPE_INTEGER;
    f.field.value.asInt = value;
    return f;
  };
  auto setValue = [&](OAHandle trn, int32_t id, const OAFieldEx& value) {
    const OAHandle object = Keep(OAGetObject(trn, id), OAReleaseObject);
    return OASetValues(object, &value, 1);
  };
  // The planner's own rights (BOAccessRight), found in the plan.
  auto rights = [&](OAHandle trn) {
    std::vector<int32_t> ids;
    ForEach(trn, "BOAccessRight", {"id"}, [&](int32_t id, const OAField*) { ids.push_back(id); },
            Refers("userP", kPlannerId));
    return ids;
  };
  auto text = [](const char* name, const char* value) {
    OAFieldEx f{};
    f.name = name;
    f.field.type = OA_TYPE_STRING;
    f.field.value.asString = value;
    return f;
  };
  // The first object of the class whose name is given.
  auto named = [&](OAHandle trn, const char* cls, const char* name) {
    int32_t found = OA_INVALID_RECORD_ID;
    ForEach(trn, cls, {"name"}, [&](int32_t id, const OAField* v) {
      if (found == OA_INVALID_RECORD_ID && Text(v[0].value.asString) == QLatin1StringView(name)) found = id;
    });
    return found;
  };
  // The arguments of the privilege that hides the standard costs.
  auto costArguments = [&](OAHandle trn) {
    std::vector<int32_t> ids;
    ForEach(trn, "SYSPrivArg", {"id"}, [&](int32_t id, const OAField*) { ids.push_back(id); },
            Refers("privP", named(trn, "SYSPrivilege", "No costs for planning")));
    return ids;
  };
  struct Case {
    const char* what;
    const char* cls;
    std::function<int32_t(OAHandle trn)> write;
  };
  const Case cases[] = {
      {"makes itself a privilege", "SYSPrivilege",
       [&](OAHandle trn) {
         OAFieldEx values[3] = {text("name", "Mine"), integer("allow", 1), integer("ownerP", kPlannerId)};
         values[1].field.type = OA_TYPE_BOOLEAN;
         values[2].field.type = OA_TYPE_REFERENCE;
         int32_t id = 0;
         return OACreateObject(trn, "SYSPrivilege", values, 3, &id);
       }},
      {"turns an argument of an exception around", "SYSPrivArg",
       [&](OAHandle trn) {
         OAFieldEx different = integer("isEQ", 0);
         different.field.type = OA_TYPE_BOOLEAN;
         return setValue(trn, costArguments(trn).at(0), different);
       }},
      {"removes an argument of an exception", "SYSPrivArg",
       [&](OAHandle trn) {
         return OADestroyObject(Keep(OAGetObject(trn, costArguments(trn).at(1)), OAReleaseObject));
       }},
      {"links an operation argument to a group", "SYSDomainGroup",
       [&](OAHandle trn) {
         return OACreateNewLink(trn, named(trn, "SYSDomainGroup", "Write"), "operArgPV",
                                named(trn, "SYSOperArg", "Member"));
       }},
      {"makes an operation argument", "SYSOperArg",
       [&](OAHandle trn) {
         const OAFieldEx name = text("name", "Anything");
         int32_t id = 0;
         return OACreateObject(trn, "SYSOperArg", &name, 1, &id);
       }},
      {"makes a member entry", "SYSMember",
       [&](OAHandle trn) {
         const OAFieldEx name = text("name", "standardCost2");
         int32_t id = 0;
         return OACreateObject(trn, "SYSMember", &name, 1, &id);
       }},
      {"sets the viewer's password", "BOUser",
       [&](OAHandle trn) { return setValue(trn, kViewerId, text("password", "taken-over")); }},
      {"destroys its own access right", "BOAccessRight",
       [&](OAHandle trn) { return OADestroyObject(Keep(OAGetObject(trn, rights(trn).at(0)), OAReleaseObject)); }},
      {"gives the viewer full access", "BOUser",
       [&](OAHandle trn) { return setValue(trn, kViewerId, integer("defaultAccess", 1)); }},
      {"makes itself an administrator", "BOUser",
       [&](OAHandle trn) { return setValue(trn, kPlannerId, integer("isAdmin", 1)); }},
      {"creates an access right", "BOAccessRight",
       [&](OAHandle trn) {
         OAFieldEx values[3] = {integer("userP", kViewerId), integer("access", 1), {}};
         values[0].field.type = OA_TYPE_REFERENCE;
         values[2].name = "code";
         values[2].field.type = OA_TYPE_STRING;
         values[2].field.value.asString = "BOSite";
         int32_t id = 0;
         return OACreateObject(trn, "BOAccessRight", values, 3, &id);
       }},
      {"joins the administrators' group", "SYSDomainBelongsTo",
       [&](OAHandle trn) {
         int32_t group = OA_INVALID_RECORD_ID;
         ForEach(trn, "SYSDomainGroup", {"name"}, [&](int32_t id, const OAField* v) {
           if (Text(v[0].value.asString) == u"Administrators") group = id;
         });
         OAFieldEx values[2] = {integer("groupP", group), integer("domainP", kPlannerId)};
         values[0].field.type = values[1].field.type = OA_TYPE_REFERENCE;
         int32_t id = 0;
         return OACreateObject(trn, "SYSDomainBelongsTo", values, 2, &id);
       }},
      {"writes the viewer through a batch", "BOUser",
       [&](OAHandle trn) {
         const OAString names[] = {"id", "defaultAccess"};
         const OAHandle batch = Keep(OABatchPrepare(trn, "BOUser", names, 2), OAReleaseBatch);
         OAField values[2] = {};
         values[0].type = OA_TYPE_RECORD_ID;
         values[0].value.asInt = kViewerId;
         values[1].type = OA_TYPE_INTEGER;
         values[1].value.asInt = 1;
         EXPECT_EQ(OABatchNewObject(batch, values, 2, 1), 0);
         return OABatchSaveRecords(batch, nullptr);
       }},
      {"writes the viewer through a cursor", "BOUser",
       [&](OAHandle trn) {
         const OAString names[] = {"defaultAccess"};
         const OAHandle cursor = Keep(OACreateCursor(trn, "BOUser", names, 1, "", OA_NULL_HANDLE), OAReleaseCursor);
         EXPECT_EQ(OAGotoRecordID(cursor, kViewerId), 0);
         const OAFieldEx value = integer("defaultAccess", 1);
         return OASetCurrentValues(cursor, &value, 1);
       }},
      {"destroys every access right", "BOAccessRight",
       [&](OAHandle trn) {
         int32_t count = 0;
         return OADestroyAll(trn, "BOAccessRight", OA_NULL_HANDLE, &count);
       }},
  };
  auto memberships = [&](OAHandle trn) {
    long count = 0;
    ForEach(trn, "SYSDomainBelongsTo", {"id"}, [&](int32_t, const OAField*) { ++count; });
    return count;
  };
  const long membershipsBefore = memberships(OAGetRootTrn(logOn(kPlanner)));
  for (const char* user : {kPlanner, kAdministrator}) {
    const bool administrator = user == kAdministrator;
    for (const Case& c : cases) {
      SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1StringView(user), QLatin1StringView(c.what)).toStdString());
      const OAHandle session = logOn(user);
      EXPECT_EQ(OAGetClassRootAccess(session, c.cls) != 0, administrator) << "the class access says so";
      const OAHandle trn = Keep(OAStartTransaction(OAGetRootTrn(session), OA_TRN_READ_WRITE, "edit"), OAReleaseTransaction);
      ASSERT_EQ(OAGetStartTransactionError(trn), OA_OK);
      EXPECT_EQ(c.write(trn), administrator ? OA_OK : OA_ACCESS_DENIED);
      if (!administrator) {
        int32_t count = 0;
        const OAError* errors = OAGetLastErrors(trn, &count);
        ASSERT_GT(count, 0);
        EXPECT_EQ(errors[0].code, OA_ACCESS_DENIED);
        EXPECT_EQ(errors[0].classId, OAGetClassID(session, c.cls));
      }
      EXPECT_EQ(OACommit(trn, ovapicfNormal, 0, nullptr, 0), OA_OK);
    }
    if (administrator) break;
    // A new logon finds every right as it was: the viewer only reads, the planner is no administrator.
    const OAHandle viewer = logOn(kViewer);
    const OAHandle viewerTrn =
        Keep(OAStartTransaction(OAGetRootTrn(viewer), OA_TRN_READ_WRITE, "edit"), OAReleaseTransaction);
    EXPECT_EQ(OAGetStartTransactionError(viewerTrn), OA_READ_ONLY_GRANTED);
    const OAHandle planner = logOn(kPlanner);
    EXPECT_EQ(OAGetClassRootAccess(planner, "SYSUser"), 0);
    EXPECT_EQ(rights(OAGetRootTrn(planner)).size(), 2u);
    EXPECT_EQ(memberships(OAGetRootTrn(planner)), membershipsBefore);
    EXPECT_EQ(costArguments(OAGetRootTrn(planner)).size(), 3u);
    EXPECT_EQ(named(OAGetRootTrn(planner), "SYSPrivilege", "Mine"), OA_INVALID_RECORD_ID);
    // The clerk's costs stay hidden, and the viewer's password is its own.
    const OAHandle clerk = logOn(kClerk);
    int32_t count = 0;
    const OAFieldDescription* fields = OAGetFields(clerk, "BOWarehouseItem", ovapiTrue, &count);
    const auto cost = std::find_if(fields, fields + count, [](const OAFieldDescription& f) {
      return Text(f.name) == u"standardCost";
    });
    ASSERT_NE(cost, fields + count);
    EXPECT_EQ(cost->accessRoot, 3);
    // The order desk's scenario-only privilege: no removal of sites in scenarios.
    EXPECT_EQ(OAGetClassRootAccess(clerk, "BOSite"), 1);
    EXPECT_EQ(OAGetClassVersionAccess(clerk, "BOSite"), 0);
  }
}

// What the inventory projection reads apart: the warehouse orders' supply
// (type 9), the warehouse demand orders' demand (10) and the substitution
// orders' demand on the items they substitute for (14); the plan's warehouse
// SKU items (those with an on-hand transaction) have a maximum level and a
// forecast time fence.
TEST_F(DemoDataTest, WarehouseOrdersAndSubstitutionsHaveTheirTransactions) {
  const OAHandle root = OAGetRootTrn(LogOn(kPlanner));
  std::map<int32_t, std::pair<int32_t, double>> warehouseOrders, substitutions;  // item, quantity
  ForEach(root, "BOWarehouseSupplyOrder", {"warehouseItemP", "quantity"}, [&](int32_t id, const OAField* v) {
    warehouseOrders[id] = {v[0].value.asInt, v[1].value.asDouble};
  });
  ForEach(root, "BOSubstitutionOrder", {"warehouseItemSubstitutForP", "quantity"}, [&](int32_t id, const OAField* v) {
    substitutions[id] = {v[0].value.asInt, v[1].value.asDouble};
  });
  std::set<int32_t> demandOrders;
  ForEach(root, "BOWarehouseDemandOrder", {"id"}, [&](int32_t id, const OAField*) { demandOrders.insert(id); });
  ASSERT_EQ(warehouseOrders.size(), 12u);
  ASSERT_EQ(substitutions.size(), 8u);
  EXPECT_EQ(demandOrders.size(), 12u);
  std::map<int32_t, std::set<int32_t>> ordersOfType;
  std::set<int32_t> stocked;
  ForEach(root, "BOTransaction", {"type", "orderP", "warehouseItemP", "quantity"}, [&](int32_t id, const OAField* v) {
    const int32_t type = v[0].value.asInt, order = v[1].value.asInt;
    if (type == 8) stocked.insert(v[2].value.asInt);
    if (type != 9 && type != 10 && type != 14) return;
    ordersOfType[type].insert(order);
    const std::pair<int32_t, double> itemAndQuantity{v[2].value.asInt, v[3].value.asDouble};
    if (type == 9) EXPECT_EQ(warehouseOrders[order], itemAndQuantity) << id;
    if (type == 14) EXPECT_EQ(substitutions[order], itemAndQuantity) << id;
  });
  auto keys = [](const auto& map) {
    std::set<int32_t> out;
    for (const auto& [id, value] : map) out.insert(id);
    return out;
  };
  EXPECT_EQ(ordersOfType[9], keys(warehouseOrders));
  EXPECT_EQ(ordersOfType[14], keys(substitutions));
  EXPECT_EQ(ordersOfType[10], demandOrders);
  ForEach(root, "BOWarehouseSKUItem", {"maxLevel", "PVOForecastTimeFence"}, [&](int32_t id, const OAField* v) {
    if (!stocked.count(id)) return;
    EXPECT_GE(v[0].value.asDouble, 100) << id;
    EXPECT_GE(v[1].value.asInt, 7 * 86400) << id;
  });
}

// The report kit: its explosion and shortages by hand (see ReportBom), and
// the demo scenario's changes found by the comparisons.
TEST_F(DemoDataTest, TheReportKitExplodesRunsShortAndTheScenarioShowsItsChanges) {
  using namespace orvane::args;
  const OAHandle session = LogOn(kAdministrator);
  const OAHandle trn = Keep(OAStartTransaction(OAGetRootTrn(session), OA_TRN_READ_WRITE, "reports"), OAReleaseTransaction);
  std::map<QString, int32_t> ids;
  ForEach(trn, "BOWarehouseSKUItem", {"code"}, [&](int32_t id, const OAField* v) {
    const QString code = Text(v[0].value.asString);
    if (code.startsWith(QLatin1String("RPT-"))) ids[code.section(QLatin1Char('@'), 0, 0)] = id;
  });
  ASSERT_EQ(ids.size(), 6u);
  const int32_t process = IdOf(trn, "BOManufacturingProcess", "MAKE-RPT-KIT");
  // Rows of a detail index: the fields' values as numbers, by id.
  auto detail = [&](int32_t master, const char* index, const char* cls, std::vector<OAString> fields) {
    std::map<int32_t, std::vector<double>> rows;
    const OAHandle cursor = Keep(OACreateChildCursor(master, trn, index, cls, fields.data(), int32_t(fields.size()),
                                                     OA_NULL_HANDLE), OAReleaseCursor);
    Visit(cursor, [&](int32_t id, const OAField* v) {
      for (size_t k = 0; k < fields.size(); ++k)
        rows[id].push_back(v[k].type == OA_TYPE_DOUBLE || v[k].type == OA_TYPE_CURRENCY ? v[k].value.asDouble
                           : v[k].type == OA_TYPE_DATE_TIME                            ? double(v[k].value.asInt64)
                                                                                        : double(v[k].value.asInt));
    });
    std::vector<std::vector<double>> out;
    for (auto& [id, row] : rows) out.push_back(row);
    return out;
  };
  const int32_t explosion =
      RunService(trn, "BOM Explosion Metrics", {Id(ids["RPT-KIT"]), Id(process), Real(1), At(kHorizonStart), Bool(true)});
  EXPECT_EQ(detail(explosion, "PAEBOMExplosionItemPV", "BOPAEBOMExplosionItem", {"warehouseItemP", "quantity", "lowLevelCode"}),
            (std::vector<std::vector<double>>{{double(ids["RPT-KIT"]), 1, 1}, {double(ids["RPT-FRAME"]), 2, 2},
                                              {double(ids["RPT-SCREW"]), 6, 3}, {double(ids["RPT-OFFCUT"]), -2, 3},
                                              {double(ids["RPT-SCREW"]), 4, 2}, {double(ids["RPT-PAINT"]), 5, 2}}));
  const int32_t used = RunService(trn, "Where Used Metrics", {Id(ids["RPT-SCREW"])});
  const auto usedItems = detail(used, "PAEWhereUsedWarehouseItemPV", "BOPAEWhereUsedWarehouseItem", {"id"});
  ASSERT_EQ(usedItems.size(), 1u);
  EXPECT_EQ(detail(int32_t(usedItems[0][0]), "PAEWhereUsedUsagePV", "BOPAEWhereUsedUsage", {"userItemP"}),
            (std::vector<std::vector<double>>{{double(ids["RPT-KIT"])}, {double(ids["RPT-FRAME"])}}));

  // SCREW: on hand 10, demand 15 on day 1 and 30 on day 5; PAINT 3 before the start.
  auto shortage = [&](const char* item) {
    const int32_t answer = RunService(trn, "MaterialShortage metrics",
                                      {At(kHorizonStart), At(kHorizonStart + 7 * 86400), Null(), Null(), Null(),
                                       Id(ids[item]), Bool(false), Bool(false)});
    std::vector<std::vector<double>> out;
    for (const auto& row : detail(answer, "PAEItemShortagePV", "BOPAEItemShortage", {"id"}))
      for (auto day : detail(int32_t(row[0]), "PAEItemShortageDataPV", "BOPAEItemShortageData", {"startDate", "shortageQty"}))
        out.push_back({day[0] == 0 ? -1 : (day[0] - double(kHorizonStart)) / 86400, day[1]});
    return out;
  };
  EXPECT_EQ(shortage("RPT-SCREW"), (std::vector<std::vector<double>>{{1, 5}, {5, 30}}));
  EXPECT_EQ(shortage("RPT-PAINT"), (std::vector<std::vector<double>>{{-1, 3}}));

  // The scenario has SCREW's on hand 400: its excess on hand 355 more there (cost 0.5), nothing else differs.
  const int32_t excess = RunService(trn, "ComparedExcessInventory", {Text(kScenario), Bool(false), Null()});
  ASSERT_GT(excess, 0);
  std::vector<std::vector<double>> changed;
  for (const auto& row : detail(excess, "PAEComparedExcessInventoryItemPV", "BOPAEComparedExcessInventoryItem",
                                {"warehouseItemP", "excessOnHandDelta", "totalDeltaValue"}))
    if (row[1] != 0 || row[2] != 0) changed.push_back(row);
  EXPECT_EQ(changed, (std::vector<std::vector<double>>{{double(ids["RPT-SCREW"]), -355, -177.5}}));

  // Lateness in the scenario against the plan: the lines it plans later, each 2 days later.
  const OAHandle inScenario = LogOn(kAdministrator, s_passwords->at(kAdministrator), "demo", kScenario);
  ASSERT_NE(inScenario, OA_NULL_HANDLE);
  const OAHandle scenarioTrn =
      Keep(OAStartTransaction(OAGetRootTrn(inScenario), OA_TRN_READ_WRITE, "reports"), OAReleaseTransaction);
  std::map<int32_t, int64_t> planned;  // line demand -> planned date in the plan
  ForEach(trn, "BODemandTransaction", {"plannedDate"}, [&](int32_t id, const OAField* v) { planned[id] = v[0].value.asInt64; });
  std::set<double> later;
  ForEach(scenarioTrn, "BODemandTransaction", {"plannedDate", "orderP", "orderP.dueDate", "type"},
          [&](int32_t id, const OAField* v) {
            if (v[0].value.asInt64 != planned[id] && v[3].value.asInt == 5 && v[2].value.asInt64 >= kHorizonStart &&
                v[2].value.asInt64 <= kHorizonEnd)
              later.insert(v[1].value.asInt);
          });
  ASSERT_FALSE(later.empty());
  OAHandle service = OA_NULL_HANDLE;
  ASSERT_EQ(OACreateServiceInstance(scenarioTrn, "ComparedLateness", &service), OA_OK);
  std::vector<OAArgumentValue> args{Int(0), At(kHorizonStart), At(kHorizonEnd), Int(0), Text("Root"), Null()};
  ASSERT_EQ(OAStartService(service, args.data(), int32_t(args.size())), OA_OK);
  while (OAGetServiceStatus(service) == OA_SERVICE_RUNNING) std::this_thread::yield();
  const int32_t lateness = OAGetServiceReturnValue(service)->value.asInt;
  OAReleaseService(service);
  std::set<double> moved;
  const OAString fields[] = {"orderP", "deltaLateness"};
  Visit(Keep(OACreateChildCursor(lateness, scenarioTrn, "PAEComparedLatenessOrderPV", "BOPAEComparedLatenessOrder",
                                 fields, 2, OA_NULL_HANDLE), OAReleaseCursor),
        [&](int32_t, const OAField* v) {
          if (v[1].value.asInt == 0) return;
          moved.insert(v[0].value.asInt);
          EXPECT_GT(v[1].value.asInt, 0);
          EXPECT_LE(v[1].value.asInt, 2 * 86400);
        });
  EXPECT_EQ(moved, later);
}

// The distribution network: every item distribution process has its
// supplying warehouse, and over the horizon the analysis of all items shows
// a process without orders, orders without a process and both, never an
// item's own process; an item of a process made for one item shows it.
TEST_F(DemoDataTest, TheDistributionNetworkShowsEveryLinkType) {
  using namespace orvane::args;
  const OAHandle session = LogOn(kPlanner);
  const OAHandle trn = Keep(OAStartTransaction(OAGetRootTrn(session), OA_TRN_READ_WRITE, "network"), OAReleaseTransaction);
  std::map<QString, int> kinds;
  int32_t itemOfOwn = -1;
  ForEach(trn, "BODistributionProcess",
          {"code", "warehouseSupplyingP", "warehouseReceivingP", "warehouseItemP", "isGeneric",
           "planningWarehouseItemGroupPV.Count()", "warehouseItemP.itemP", "weight"},
          [&](int32_t id, const OAField* v) {
            const QString code = Text(v[0].value.asString);
            EXPECT_GT(v[1].value.asInt, 0) << code.toStdString() << ": its supplying warehouse";
            EXPECT_NE(v[1].value.asInt, v[2].value.asInt) << code.toStdString();
            EXPECT_EQ(v[7].value.asDouble, 1) << code.toStdString();
            ++kinds[code.section(QLatin1Char('-'), 0, 0)];
            if (code.startsWith(QLatin1String("GEN"))) EXPECT_EQ(v[4].value.asInt, 1) << code.toStdString();
            if (code.startsWith(QLatin1String("GRP"))) EXPECT_EQ(v[5].value.asInt, 1) << code.toStdString();
            if (code.startsWith(QLatin1String("ITM"))) itemOfOwn = v[6].value.asInt;
          });
  EXPECT_EQ(kinds[QStringLiteral("GEN")], 2);
  EXPECT_EQ(kinds[QStringLiteral("GRP")], 1);
  EXPECT_EQ(kinds[QStringLiteral("ITM")], 1);
  EXPECT_GT(kinds[QStringLiteral("SHIP")], 0);
  ASSERT_GT(itemOfOwn, 0);

  auto links = [&](std::optional<int32_t> item) {
    const int32_t answer = RunService(trn, "Distribution Analysis Metrics",
                                      {At(kHorizonStart), At(kHorizonEnd), item ? Id(*item) : Null()});
    EXPECT_GT(answer, 0);
    std::set<std::pair<int32_t, int32_t>> typeAndOrigin;
    const OAString fields[] = {"linkType", "linkOrigin", "totalFlowQty"};
    Visit(Keep(OACreateChildCursor(answer, trn, "PAEDistributionLinkPV", "BOPAEDistributionLink", fields, 3,
                                   OA_NULL_HANDLE), OAReleaseCursor),
          [&](int32_t, const OAField* v) {
            typeAndOrigin.emplace(v[0].value.asInt, v[1].value.asInt);
            EXPECT_EQ(v[0].value.asInt == 1, v[2].value.asDouble == 0) << "flows are those of type 2 and 3";
          });
    return typeAndOrigin;
  };
  const auto all = links(std::nullopt);
  std::set<int32_t> types;
  for (const auto& [type, origin] : all) {
    types.insert(type);
    EXPECT_NE(origin, 1) << "no item's own process without an item";
  }
  EXPECT_EQ(types, (std::set<int32_t>{1, 2, 3}));
  EXPECT_TRUE(all.count({1, 2})) << "the planning group's process";
  EXPECT_TRUE(all.count({3, 3})) << "the generic process with orders";
  const auto own = links(itemOfOwn);
  EXPECT_TRUE(std::any_of(own.begin(), own.end(), [](const auto& l) { return l.second == 1; }));
}

// What the demand grids show: each demand order with its own demand
// transaction; customer order lines in the five statuses, their lateness
// the planned date less the due, requested and committed dates; forecasts
// and warehouse demand orders planned; reservations and CTP reservations.
TEST_F(DemoDataTest, DemandOrdersHaveTheirTransactionsStatusesDatesAndLateness) {
  const OAHandle session = LogOn(kPlanner);
  const OAHandle root = OAGetRootTrn(session);
  std::map<QString, int> linked;  // per class of the order
  ForEach(root, "BODemandOrder",
          {"cls", "demandOrderTransactionP", "demandOrderTransactionP.demandOrderP", "demandOrderTransactionP.orderP",
           "demandOrderTransactionP.quantity", "quantity"},
          [&](int32_t id, const OAField* v) {
            const QString cls = Text(OAGetClassName(session, v[0].value.asInt));
            if (cls.contains(u"Reservation")) return;
            ASSERT_NE(v[1].value.asInt, OA_INVALID_RECORD_ID) << cls.toStdString() << " " << id << " has its demand";
            EXPECT_EQ(v[2].value.asInt, id);
            EXPECT_EQ(v[3].value.asInt, id);
            EXPECT_EQ(v[4].value.asDouble, v[5].value.asDouble) << id;
            ++linked[cls];
          });
  for (const char* cls : {"BOCustomerOrderLine", "BOForecast", "BOWarehouseDemandOrder"})
    EXPECT_GT(linked[QString::fromLatin1(cls)], 0) << cls;
  EXPECT_EQ(linked[QStringLiteral("BOWarehouseDemandOrder")], 12) << "the inventory projection's orders, no more";

  std::map<int32_t, int> statuses;
  int late = 0, early = 0;
  ForEach(root, "BOCustomerOrderLine",
          {"status", "dueDate", "requestedDate", "committedDate", "plannedDate", "lateness", "requestedDateLateness",
           "committedDateLateness", "actualDate", "consumptionType", "requestedQuantity"},
          [&](int32_t id, const OAField* v) {
            const int32_t status = v[0].value.asInt;
            ++statuses[status];
            EXPECT_EQ(v[3].value.asInt64 != OA_INVALID_DATE_TIME, status >= 2) << id << ": committed from Confirmed on";
            EXPECT_EQ(v[8].value.asInt64 != OA_INVALID_DATE_TIME, status >= 4) << id << ": shipped or closed";
            EXPECT_GE(v[9].value.asInt, 1) << id;
            EXPECT_LE(v[9].value.asInt, 3) << id;
            EXPECT_GT(v[10].value.asDouble, 0) << id;
            EXPECT_LE(v[2].value.asInt64, v[1].value.asInt64) << id << ": requested at the latest when due";
            if (v[4].value.asInt64 == OA_INVALID_DATE_TIME) return;
            const int64_t planned = v[4].value.asInt64;
            EXPECT_EQ(v[5].value.asInt, planned - v[1].value.asInt64) << id;
            EXPECT_EQ(v[6].value.asInt, planned - v[2].value.asInt64) << id;
            if (status >= 2) EXPECT_EQ(v[7].value.asInt, planned - v[3].value.asInt64) << id;
            late += v[5].value.asInt > 0;
            early += v[5].value.asInt < 0;
          });
  for (int32_t status = 1; status <= 5; ++status) EXPECT_GE(statuses[status], 5) << "status " << status;
  EXPECT_EQ(statuses.size(), 5u);
  EXPECT_GT(late, 0);
  EXPECT_GT(early, 0);

  int moved = 0;
  ForEach(root, "BOForecast", {"quantity", "originalQty", "plannedDate", "previousPlannedDate", "lateness", "dueDate"},
          [&](int32_t id, const OAField* v) {
            EXPECT_GE(v[1].value.asDouble, v[0].value.asDouble) << id << ": consumed from the original quantity";
            if (v[2].value.asInt64 == OA_INVALID_DATE_TIME) return;
            EXPECT_EQ(v[4].value.asInt, v[2].value.asInt64 - v[5].value.asInt64) << id;
            moved += v[3].value.asInt64 != OA_INVALID_DATE_TIME && v[3].value.asInt64 != v[2].value.asInt64;
          });
  EXPECT_GT(moved, 0) << "forecasts whose planned date moved";
  ForEach(root, "BOWarehouseDemandOrder", {"comment"},
          [&](int32_t id, const OAField* v) { EXPECT_FALSE(Text(v[0].value.asString).isEmpty()) << id; });

  std::map<QString, int> reservations;
  std::set<std::pair<bool, bool>> flags;
  ForEach(root, "BOReservation",
          {"cls", "warehouseItemP", "committedDate", "expiryDate", "creationDate", "sellToCustomerP",
           "shipToCustomerP", "[BOCTPReservation].finiteCapacity", "[BOCTPReservation].finiteMaterial"},
          [&](int32_t id, const OAField* v) {
            const QString cls = Text(OAGetClassName(session, v[0].value.asInt));
            ++reservations[cls];
            EXPECT_GT(v[1].value.asInt, 0) << id;
            EXPECT_LT(v[2].value.asInt64, v[3].value.asInt64) << id << ": expires after its committed date";
            EXPECT_LT(v[4].value.asInt64, kHorizonStart) << id;
            EXPECT_GT(v[5].value.asInt, 0) << id;
            EXPECT_GT(v[6].value.asInt, 0) << id;
            if (cls == u"BOCTPReservation") flags.insert({v[7].value.asInt != 0, v[8].value.asInt != 0});
          });
  EXPECT_EQ(reservations[QStringLiteral("BOReservation")], 8);
  EXPECT_EQ(reservations[QStringLiteral("BOCTPReservation")], 4);
  EXPECT_GE(flags.size(), 3u) << "finite capacity and material in several combinations";
}

// The dependent demand of the three kinds of order, each on a step of its
// order: production (2) of manufacturing orders, distribution (6) of
// distribution orders, substitution (stored 14) of substitution orders.
TEST_F(DemoDataTest, DependentDemandLiesOnAStepOfItsOrder) {
  const OAHandle session = LogOn(kPlanner);
  const OAHandle root = OAGetRootTrn(session);
  const std::map<int32_t, QString> kinds = {
      {2, "BOManufacturingOrder"}, {6, "BODistributionOrder"}, {14, "BOSubstitutionOrder"}};
  std::map<int32_t, int> ofType;
  ForEach(root, "BOSOStepDemandTransaction",
          {"type", "orderP", "SOStepP", "SOStepP.plannedSupplyOrderP", "orderP.cls", "SOStepP.code"},
          [&](int32_t id, const OAField* v) {
            const int32_t type = v[0].value.asInt;
            ASSERT_TRUE(kinds.count(type)) << id << " of type " << type;
            ++ofType[type];
            ASSERT_NE(v[2].value.asInt, OA_INVALID_RECORD_ID) << id << " lies on a step";
            EXPECT_EQ(v[3].value.asInt, v[1].value.asInt) << id << ": the step of its order";
            EXPECT_EQ(Text(OAGetClassName(session, v[4].value.asInt)), kinds.at(type)) << id;
            EXPECT_FALSE(Text(v[5].value.asString).isEmpty()) << id;
          });
  for (const auto& [type, cls] : kinds) EXPECT_GT(ofType[type], 0) << cls.toStdString();
}

// One warehouse code in two sites: each site has it, the lookup over every
// site offers it once; the stock in one of them is reserved.
TEST_F(DemoDataTest, AWarehouseCodeOfTwoSitesIsOfferedOnce) {
  const OAHandle root = OAGetRootTrn(LogOn(kPlanner));
  std::set<int32_t> sites;
  ForEach(root, "BOWarehouse", {"code", "siteP"}, [&](int32_t, const OAField* v) {
    if (Text(v[0].value.asString) == u"XDOCK") EXPECT_TRUE(sites.insert(v[1].value.asInt).second);
  });
  EXPECT_EQ(sites.size(), 2u);
  const OAHandle sort = Keep(OAGetNewSortHandle(), OAReleaseSortHandle);
  ASSERT_EQ(OAAddDistinctField(sort, "code"), 0);
  const OAString names[] = {"code"};
  const OAHandle cursor = Keep(OACreateCursor(root, "BOWarehouse", names, 1, "", sort), OAReleaseCursor);
  QStringList codes;
  Visit(cursor, [&](int32_t, const OAField* v) { codes << Text(v[0].value.asString); });
  EXPECT_EQ(codes.count(QStringLiteral("XDOCK")), 1) << codes.join(u' ').toStdString();
  int reserved = 0;
  ForEach(root, "BOReservation", {"warehouseItemP.warehouseP.code"},
          [&](int32_t, const OAField* v) { reserved += Text(v[0].value.asString) == u"XDOCK"; });
  EXPECT_EQ(reserved, 1);
}

// The delivery analysis on the demo: lines planned by their pegged supply;
// the analysis' lateness is the lines' own; a late line's upstream network
// reaches the purchase orders below it, and their downstream networks the line.
TEST_F(DemoDataTest, LinesArePlannedByTheirSupplyAndTheirNetworksMeetThePurchasesBelow) {
  using namespace orvane::args;
  const OAHandle session = LogOn(kPlanner);
  const OAHandle trn = Keep(OAStartTransaction(OAGetRootTrn(session), OA_TRN_READ_WRITE, "delivery"), OAReleaseTransaction);
  const OAArgumentElement lines[] = {{.asInt = 0}};
  OAArgumentValue types = Null();
  types.isArray = 1;
  types.elementType = OA_TYPE_INTEGER;
  types.arrayValues = lines;
  types.arrayCount = 1;
  OAArgumentValue everything = Null();
  everything.isArray = 1;
  everything.elementType = OA_TYPE_RECORD_ID;
  const int32_t answer =
      RunService(trn, "Order Lateness Metrics",
                 {types, Bool(false), At(kHorizonStart - 60 * 86400), At(kHorizonEnd + 60 * 86400), everything, Int(2),
                  Int(0), Int(5), Bool(false)});
  ASSERT_GT(answer, 0);
  std::vector<int32_t> late;
  const OAString fields[] = {"orderP", "lateness", "orderP.lateness", "orderP.[BODemandOrder].plannedDate",
                             "orderP.dueDate", "orderP.[BODemandOrder].[BOCustomerOrderLine].committedDate"};
  Visit(Keep(OACreateChildCursor(answer, trn, "PAEOrderDataPV", "BOPAEOrderData", fields, 6, OA_NULL_HANDLE),
             OAReleaseCursor),
        [&](int32_t, const OAField* v) {
          const int64_t planned = v[3].value.asInt64, due = v[4].value.asInt64;
          EXPECT_EQ(v[2].value.asInt, planned - due) << v[0].value.asInt << ": planned less due";
          const bool committed = v[5].value.asInt64 != OA_INVALID_DATE_TIME;
          EXPECT_EQ(v[1].value.asInt, planned - (committed ? v[5].value.asInt64 : due)) << v[0].value.asInt;
          EXPECT_GT(v[1].value.asInt, 0);
          late.push_back(v[0].value.asInt);
        });
  ASSERT_FALSE(late.empty());
  auto network = [&](const char* service, int32_t order) {
    const int32_t id = RunService(trn, service, {Id(order)});
    EXPECT_GT(id, 0) << service << " " << order;
    std::map<int32_t, std::pair<int32_t, int32_t>> nodes;  // order -> class, constraint type
    const OAString nodeFields[] = {"orderP", "orderP.cls", "constraintType"};
    Visit(Keep(OACreateChildCursor(id, trn, "PAESupplyNetworkNodePV", "BOPAESupplyNetworkNode", nodeFields, 3,
                                   OA_NULL_HANDLE),
               OAReleaseCursor),
          [&](int32_t, const OAField* v) { nodes[v[0].value.asInt] = {v[1].value.asInt, v[2].value.asInt}; });
    return nodes;
  };
  const int32_t purchase = OAGetClassID(session, "BOPurchaseOrder");
  int reached = 0, throughSupply = 0;
  for (int32_t line : late) {
    const auto up = network("Upstream Supply Network Metrics", line);
    throughSupply += up.at(line).second == 1;
    for (const auto& [order, kind] : up) {
      if (kind.first != purchase) continue;
      ++reached;
      EXPECT_TRUE(network("Downstream Supply Network Metrics", order).count(line)) << order << " supplies " << line;
    }
    if (reached >= 3) break;
  }
  EXPECT_GT(reached, 0) << "a late line's network reaches purchase orders";
  EXPECT_GT(throughSupply, 0) << "lines late through late supply";
}

// The resource re-planning data: pegged orders, operations with a second
// potential resource, specialized operations, steps run by them; a step
// moves to its operation's other resource and the load moves with it.
TEST_F(DemoDataTest, DemoStepsMoveToTheirOperationsOtherResourceWithTheirLoad) {
  using namespace orvane::args;
  const OAHandle session = LogOn(kPlanner);
  const OAHandle trn = Keep(OAStartTransaction(OAGetRootTrn(session), OA_TRN_READ_WRITE, "replan"), OAReleaseTransaction);
  int pegged = 0, specialized = 0, valid = 0;
  ForEach(trn, "BOManufacturingOrder", {"coPercent"}, [&](int32_t, const OAField* v) { pegged += v[0].value.asDouble > 0; });
  ForEach(trn, "BOSpecializedOperation", {"standardOperationP"}, [&](int32_t, const OAField* v) {
    EXPECT_GT(v[0].value.asInt, 0);
    ++specialized;
  });
  ForEach(trn, "BOWarehouseItem", {"validSourcingProcessPV.Count()"}, [&](int32_t, const OAField* v) { valid += v[0].value.asInt; });
  EXPECT_GT(pegged, 0);
  EXPECT_EQ(specialized, 3);
  EXPECT_GT(valid, 0);

  // A step of a standard operation with two potential resources.
  int32_t step = -1, from = -1, to = -1;
  ForEach(trn, "BOOperationStep", {"operationP", "actualResourceAssignmentP.resourceP", "operationP.potentialResourcePV.Count()"},
          [&](int32_t id, const OAField* v) {
            if (step < 0 && v[0].value.asInt > 0 && v[2].value.asInt == 2) {
              step = id;
              from = v[1].value.asInt;
            }
          });
  ASSERT_GT(step, 0);
  auto read = [&](int32_t id, const char* name) {
    const OAHandle object = Keep(OAGetObject(trn, id), OAReleaseObject);
    const OAField* values = nullptr;
    const OAString names[] = {name};
    return object && OAGetValues(object, names, 1, &values) == OA_OK ? values[0].value.asInt : -99;
  };
  const OAString field[] = {"resourceP"};
  const int32_t operation = read(step, "operationP");
  Visit(Keep(OACreateChildCursor(operation, trn, "potentialResourcePV", "BOPotentialResource", field, 1, OA_NULL_HANDLE),
             OAReleaseCursor),
        [&](int32_t, const OAField* v) {
          if (v[0].value.asInt != from) to = v[0].value.asInt;
        });
  ASSERT_GT(to, 0);
  auto work = [&](int32_t resource) {
    const OAArgumentElement element{.asInt64 = resource};
    OAArgumentValue list = Null();
    list.isArray = 1;
    list.elementType = OA_TYPE_RECORD_ID;
    list.arrayValues = &element;
    list.arrayCount = 1;
    const int32_t answer = RunService(trn, "Resource Utilization Metrics", {At(kHorizonStart - 90 * 86400), At(kHorizonEnd), list, Int(2)});
    EXPECT_GT(answer, 0);
    double sum = 0;
    const OAString fields[] = {"id"};
    Visit(Keep(OACreateChildCursor(answer, trn, "PAEPerRscUtilizationPV", "BOPAEPerRscUtilization", fields, 1, OA_NULL_HANDLE),
               OAReleaseCursor),
          [&](int32_t per, const OAField*) {
            const OAString w[] = {"workTime"};
            Visit(Keep(OACreateChildCursor(per, trn, "PAERscUtilDataPV", "BOPAERscUtilData", w, 1, OA_NULL_HANDLE),
                       OAReleaseCursor),
                  [&](int32_t, const OAField* d) { sum += d[0].value.asDouble; });
          });
    return sum;
  };
  const double fromBefore = work(from), toBefore = work(to);
  RunService(trn, "BR: Change Resource Assign To MO Step", {Id(step), Id(to)});
  int32_t errors = 0;
  OAGetLastErrors(trn, &errors);
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(read(read(step, "actualResourceAssignmentP"), "resourceP"), to);
  EXPECT_LT(work(from), fromBefore) << "the step's load left its resource";
  EXPECT_GT(work(to), toBefore) << "and came to the other";
}

// Storage and transport capacity: each transport resource's daily use is the
// distribution orders it ships that day (planned start, else end less the
// transfer time; the lowest-id resource of a warehouse pair) at a twentieth
// of a pallet each; storage fills its own capacity before the rented one and
// overflows without limit.
// Use-up and sourcing: replacing the kettle's first version by the second
// touches its base (common), its own lid (wholly specific) and the seal it
// shares with the teapot (partly); a process's load per week is the sum of
// its orders' supply there.
TEST_F(DemoDataTest, DemoKettleVersionsUseUpAndSourcingLoad) {
  using namespace orvane::args;
  const OAHandle session = LogOn(kPlanner);
  const OAHandle trn = Keep(OAStartTransaction(OAGetRootTrn(session), OA_TRN_READ_WRITE, "useup"), OAReleaseTransaction);
  std::map<QString, int32_t> byCode;
  ForEach(trn, "BOWarehouseItem", {"code"}, [&](int32_t id, const OAField* v) {
    const QString code = Text(v[0].value.asString);
    if (code.startsWith(u"UU-")) byCode[code.section(u'@', 0, 0)] = id;
  });
  const int32_t v1 = byCode[QString::fromLatin1(orvane::demo::kKettleV1)], v2 = byCode[QString::fromLatin1(orvane::demo::kKettleV2)];
  ASSERT_GT(v1, 0);
  ASSERT_GT(v2, 0);
  auto list = [](std::vector<OAArgumentElement>& elements) {
    OAArgumentValue value = Null();
    value.isArray = 1;
    value.elementType = OA_TYPE_RECORD_ID;
    value.arrayValues = elements.data();
    value.arrayCount = int32_t(elements.size());
    return value;
  };
  std::vector<OAArgumentElement> replaced{{.asInt64 = v1}}, replacements{{.asInt64 = v2}};
  const int32_t impacted = RunService(trn, "Use Up Impacted Items Metrics",
                                      {list(replaced), list(replacements), At(kHorizonStart), At(kHorizonEnd), Bool(false)});
  ASSERT_GT(impacted, 0);
  std::map<int32_t, std::tuple<int32_t, double, bool>> rows;  // item: row, specific %, common
  const OAString fields[] = {"warehouseItemP", "specificDemand", "common"};
  Visit(Keep(OACreateChildCursor(impacted, trn, "PAEUseUpImpactedItemPV", "BOPAEUseUpImpactedItem", fields, 3, OA_NULL_HANDLE),
             OAReleaseCursor),
        [&](int32_t id, const OAField* v) { rows[v[0].value.asInt] = {id, v[1].value.asDouble, v[2].value.asInt != 0}; });
  ASSERT_EQ(rows.size(), 4u) << "the kettle, its base, lid and seal";
  EXPECT_EQ(std::get<1>(rows.at(v1)), 100);
  EXPECT_TRUE(std::get<2>(rows.at(byCode[QStringLiteral("UU-BASE")])));
  EXPECT_EQ(std::get<1>(rows.at(byCode[QStringLiteral("UU-LID-V1")])), 100);
  EXPECT_FALSE(std::get<2>(rows.at(byCode[QStringLiteral("UU-LID-V1")])));
  EXPECT_NEAR(std::get<1>(rows.at(byCode[QStringLiteral("UU-SEAL")])), 100.0 * 100 / 110, 1e-9) << "100 for the kettle, 10 for the teapot";
  // The analyse flag posted and read back.
  const int32_t lid = std::get<0>(rows.at(byCode[QStringLiteral("UU-LID-V1")]));
  const OAHandle row = Keep(OAGetObject(trn, lid), OAReleaseObject);
  OAFieldEx analyse{};
  analyse.name = "analyse";
  analyse.field.type = OA_TYPE_BOOLEAN;
  analyse.field.value.asInt = 1;
  ASSERT_EQ(OASetValues(row, &analyse, 1), OA_OK);
  const OAString name[] = {"analyse"};
  const OAField* value = nullptr;
  ASSERT_EQ(OAGetValues(row, name, 1, &value), OA_OK);
  EXPECT_EQ(value[0].value.asInt, 1);

  // The first version's load per week: its orders' supply by planned date.
  const int32_t load = RunService(trn, "Sourcing Process Load Metrics", {Id(v1), At(kHorizonStart), At(kHorizonStart + 28 * 86400), Int(0)});
  ASSERT_GT(load, 0);
  std::vector<std::tuple<int32_t, int64_t, int64_t, double>> weeks;  // process, from, to, planned
  const OAString weekFields[] = {"PAESourcingProcessP.srcProcessP", "bucketPeriodP.startDate", "bucketPeriodP.endDate", "plannedQty"};
  Visit(Keep(OACreateChildCursor(load, trn, "PAESourcingProcessPV.PAESourcingProfileDataPV", "BOPAESourcingProfileData", weekFields, 4,
                                 OA_NULL_HANDLE),
             OAReleaseCursor),
        [&](int32_t, const OAField* v) {
          weeks.emplace_back(v[0].value.asInt, v[1].value.asInt64, v[2].value.asInt64, v[3].value.asDouble);
        });
  EXPECT_EQ(weeks.size(), 3u * 4u) << "make, buy and no process; four weeks each";
  std::vector<std::tuple<int32_t, int64_t, double>> supply;  // process (-1 none), date, quantity
  ForEach(trn, "BOSupplyTransaction",
          {"warehouseItemP", "type", "plannedDate", "quantity", "orderP.[BOManufacturingOrder].sourcingProcessP",
           "orderP.[BOPurchaseOrder].sourcingProcessP"},
          [&](int32_t, const OAField* v) {
            if (v[0].value.asInt == v1 && v[1].value.asInt != 8)
              supply.emplace_back(std::max(v[4].value.asInt, v[5].value.asInt), v[2].value.asInt64, v[3].value.asDouble);
          });
  double total = 0;
  for (const auto& [process, from, to, planned] : weeks) {
    double expected = 0;
    for (const auto& [by, date, quantity] : supply)
      if ((by > 0 ? by : -1) == (process > 0 ? process : -1) && date >= from && date < to) expected += quantity;
    EXPECT_EQ(planned, expected) << process << " from " << from;
    total += planned;
  }
  EXPECT_EQ(total, 30 + 20 + 15 + 5) << "every order of the first four weeks";
}

TEST_F(DemoDataTest, DemoCapacityLoadIsTheShipmentsAndStockOfTheResources) {
  using namespace orvane::args;
  const OAHandle session = LogOn(kPlanner);
  const OAHandle trn = Keep(OAStartTransaction(OAGetRootTrn(session), OA_TRN_READ_WRITE, "capacity"), OAReleaseTransaction);
  std::vector<int32_t> sites;
  ForEach(trn, "BOSite", {"code"}, [&](int32_t id, const OAField*) { sites.push_back(id); });
  std::vector<OAArgumentElement> elements;
  for (int32_t s : sites) elements.push_back(OAArgumentElement{.asInt64 = s});
  OAArgumentValue list = Null(), roles = Null();
  list.isArray = roles.isArray = 1;
  list.elementType = OA_TYPE_RECORD_ID;
  roles.elementType = OA_TYPE_INTEGER;
  list.arrayValues = elements.data();
  list.arrayCount = int32_t(elements.size());
  auto load = [&](bool transport) {
    const int32_t answer =
        RunService(trn, "Capacity Resource Utilization Metrics", {Bool(transport), At(kHorizonStart), At(kHorizonEnd), list, roles, Int(2)});
    EXPECT_GT(answer, 0);
    return answer;
  };
  // Expected shipments per transport resource.
  std::map<std::pair<int32_t, int32_t>, int32_t> byPair;
  ForEach(trn, "BOTransportResource", {"fromWarehouseP", "toWarehouseP"},
          [&](int32_t id, const OAField* v) { byPair.try_emplace({v[0].value.asInt, v[1].value.asInt}, id); });
  std::map<int32_t, double> expected;
  ForEach(trn, "BODistributionOrder",
          {"warehouseItemDistributionOriginP.warehouseP", "warehouseItemP.warehouseP", "plannedStartDate", "plannedEndDate",
           "transferTime", "quantity"},
          [&](int32_t, const OAField* v) {
            const auto r = byPair.find({v[0].value.asInt, v[1].value.asInt});
            const int64_t ship = v[2].type == OA_TYPE_NULL ? v[3].value.asInt64 - (v[4].type == OA_TYPE_NULL ? 0 : v[4].value.asInt) : v[2].value.asInt64;
            if (r != byPair.end() && ship >= kHorizonStart && ship < kHorizonEnd) expected[r->second] += v[5].value.asDouble * 0.05;
          });
  ASSERT_FALSE(expected.empty());
  std::map<int32_t, double> shipped;
  Visit(Keep(OACreateChildCursor(load(true), trn, "PAECapacityResourcePV.PAECapacityUOMPV.PAECapacityUtilDataPV", "BOPAECapacityUtilData",
                                 std::vector<OAString>{"PAECapacityResourceP.capacityResourceP", "PAECapacityUOMP.capacityUOMP.code",
                                                       "totalCapacityUsed"}.data(), 3, OA_NULL_HANDLE),
             OAReleaseCursor),
        [&](int32_t, const OAField* v) {
          if (Text(v[1].value.asString) == u"PALLET") shipped[v[0].value.asInt] += v[2].value.asDouble;
        });
  for (const auto& [resource, pallets] : expected) EXPECT_NEAR(shipped[resource], pallets, 1e-6) << resource;

  // Storage: own (400 a week), rented, then the infinite overflow; the use split over them.
  std::map<int32_t, std::pair<double, double>> days;  // per day row: total used, the categories' sum
  int infinite = 0, used = 0;
  const int32_t storage = load(false);
  Visit(Keep(OACreateChildCursor(storage, trn, "PAECapacityResourcePV.PAECapacityUOMPV.PAECapacityUtilDataPV", "BOPAECapacityUtilData",
                                 std::vector<OAString>{"PAECapacityUOMP.capacityUOMP.code", "totalCapacityAvailable",
                                                       "minCostCapacityAvailable", "totalCapacityUsed"}.data(), 4, OA_NULL_HANDLE),
             OAReleaseCursor),
        [&](int32_t id, const OAField* v) {
          if (Text(v[0].value.asString) != u"PALLET") return;
          infinite += v[1].value.asDouble == -1;
          EXPECT_EQ(v[2].value.asDouble, 400) << "the own capacity is the cheapest";
          used += v[3].value.asDouble > 0;
          days[id].first = v[3].value.asDouble;
        });
  EXPECT_GT(infinite, 0);
  EXPECT_GT(used, 0);
  Visit(Keep(OACreateChildCursor(storage, trn, "PAECapacityResourcePV.PAECapacityUOMPV.PAECapacityCategoryPV.PAECapacityAvailablePV",
                                 "BOPAECapacityAvailable", std::vector<OAString>{"PAECapacityUtilDataP", "capacityUsed"}.data(), 2,
                                 OA_NULL_HANDLE),
             OAReleaseCursor),
        [&](int32_t, const OAField* v) {
          if (days.count(v[0].value.asInt)) days[v[0].value.asInt].second += v[1].value.asDouble;
        });
  for (const auto& [day, sums] : days) EXPECT_NEAR(sums.first, sums.second, 1e-6) << day;
}

// Every firm and planned manufacturing order carries the dependent demand of
// its bill: per component of its process's lines effective at its start,
// the line's quantity times the order's (once for a per-lot line), on the
// order's demand transactions of type 2 (step demand, or plain demand for
// the use-up items' orders). Both sizes, the bills' deepest level included.
TEST_F(DemoDataTest, EveryPlannedAndFirmManufacturingOrderHasTheDependentDemandOfItsBill) {
  Options options;
  options.size = Size::Large;
  options.database = QStringLiteral("demo-large-bills");
  options.passwordFile = *s_passwordFile;
  QString error;
  ASSERT_EQ(CreateDemoDatabase(options, nullptr, &error), 0) << error.toStdString();
  for (const char* database : {"demo", "demo-large-bills"}) {
    const OAHandle root = OAGetRootTrn(LogOn(kViewer, s_passwords->at(kViewer), database));
    ASSERT_NE(root, OA_NULL_HANDLE) << database;
    std::map<int32_t, int32_t> processOfStep;
    ForEach(root, "BOProcessStep", {"sourcingProcessP"},
            [&](int32_t id, const OAField* v) { processOfStep[id] = v[0].value.asInt; });
    struct Line {
      int32_t component;
      double quantity;
      bool perLot;
      int64_t effective, expiry;
    };
    std::map<int32_t, std::vector<Line>> linesOf;  // by process
    ForEach(root, "BOStandardBOMItem",
            {"processStepP", "warehouseItemP", "quantity", "quantityQualifier", "effectivityDate", "expiryDate"},
            [&](int32_t, const OAField* v) {
              linesOf[processOfStep[v[0].value.asInt]].push_back(
                  {v[1].value.asInt, v[2].value.asDouble, v[3].value.asInt == 2,
                   v[4].type == OA_TYPE_NULL ? 0 : v[4].value.asInt64, v[5].type == OA_TYPE_NULL ? 0 : v[5].value.asInt64});
            });
    std::map<std::pair<int32_t, int32_t>, double> wanted, carried;  // (order, component)
    int orders = 0;
    ForEach(root, "BOManufacturingOrder", {"status", "sourcingProcessP", "quantity", "dueStartDate"},
            [&](int32_t id, const OAField* v) {
              if (v[0].value.asInt != 1 && v[0].value.asInt != 2) return;
              ++orders;
              const int64_t start = v[3].value.asInt64;
              for (const Line& l : linesOf[v[1].value.asInt])
                if ((!l.effective || l.effective <= start) && (!l.expiry || start < l.expiry))
                  wanted[{id, l.component}] += l.perLot ? l.quantity : l.quantity * v[2].value.asDouble;
            });
    ForEach(root, "BODemandTransaction", {"orderP", "warehouseItemP", "quantity", "type"},
            [&](int32_t, const OAField* v) {
              if (v[3].value.asInt == 2) carried[{v[0].value.asInt, v[1].value.asInt}] += v[2].value.asDouble;
            });
    EXPECT_GT(orders, 0) << database;
    int missing = 0;
    for (const auto& [key, quantity] : wanted) {
      const auto it = carried.find(key);
      const double got = it == carried.end() ? 0 : it->second;
      if (std::abs(got - quantity) > 1e-6 * std::max(1.0, quantity) && ++missing <= 5)
        ADD_FAILURE() << database << ": order " << key.first << " component " << key.second << " wants " << quantity
                      << ", carries " << got;
    }
    EXPECT_EQ(missing, 0) << database << " of " << wanted.size();
  }
}
