/*
 * Builds a schema and a small database for the design dialog tests and connects to it before the
 * test body starts. The tests' classes are appended to the built-in schema, the result is added to
 * the embedded server under its own name, and a database is created from a short text. SetUp needs
 * that order, since the database names the schema and the connection names both. A test that needs
 * the default session calls UseDefaults itself. The static helpers turn tree widgets into plain
 * strings for comparison.
 */
#pragma once
// A schema of the tests' own for the design dialogs: "DevRecord" with a
// subclass "Sub", a foreign key to "DevPart", an index field "Ops", a string
// of size 0, fields of each access, and a self-referencing index; "DevEmpty"
// has no field at all. Both subclasses "Sub" and "Sub2" define the index
// "extraPV"; "DevPart" has the self-referencing index "subPartsPV". A table over DevRecord in the fixture's transaction.

#include <QtWidgets/QTreeWidget>

#include "platform/os/OVDataProtection_O.h"
#include "platform/registry/Registry.h"
#include "tests/data/ComponentsFixture.h"
#include "tests/data/TableFixture.h"

inline const QString kDevSchemaName = QStringLiteral("OrvaneDevTest");
inline const char* const kDevClasses = R"([
  {"name": "DevRecord", "id": 2230, "parent": "BO", "indexes": {"primaryPV": ["code"]}, "fields": [
    {"name": "code", "type": "string", "size": 50, "required": true},
    {"name": "note", "type": "string", "size": 0},
    {"name": "kind", "type": "enumerated", "enum": 201},
    {"name": "fixed", "type": "integer", "access": 0, "required": true},
    {"name": "guarded", "type": "integer", "access": 2},
    {"name": "due", "type": "dateTime"},
    {"name": "active", "type": "boolean"},
    {"name": "wait", "type": "duration"},
    {"name": "price", "type": "currency"},
    {"name": "qty", "type": "double"},
    {"name": "partP", "type": "reference", "class": "DevPart"},
    {"name": "parentP", "type": "reference", "class": "DevRecord"},
    {"name": "Ops", "type": "index", "class": "DevPart", "detail": "ownerP"},
    {"name": "childrenPV", "type": "index", "class": "DevRecord", "detail": "parentP"},
    {"name": "linksPV", "type": "index", "class": "DevPart"}]},
  {"name": "Sub", "id": 2231, "parent": "DevRecord", "fields": [{"name": "Field", "type": "integer"},
    {"name": "extraPV", "type": "index", "class": "DevPart"}]},
  {"name": "Sub2", "id": 2234, "parent": "DevRecord", "fields": [{"name": "extraPV", "type": "index", "class": "DevPart"}]},
  {"name": "DevPart", "id": 2232, "parent": "BO", "fields": [
    {"name": "name", "type": "string", "size": 40},
    {"name": "ownerP", "type": "reference", "class": "DevRecord"},
    {"name": "emptyP", "type": "reference", "class": "DevEmpty"},
    {"name": "parentPartP", "type": "reference", "class": "DevPart"},
    {"name": "subPartsPV", "type": "index", "class": "DevPart", "detail": "parentPartP"}]},
  {"name": "DevEmpty", "id": 2233, "fields": []}])";

// References point to ids in the same text: record 50 refers to part 40, record 51 to record 50. A
// test counts the two DevRecord rows, and SetUp connects as the user given here.
inline const char* const kDevData = R"(SYSUser id=1 name="admin" isAdmin=true
DevPart id=40 name="bolt"
DevRecord id=50 code="first" fixed=1 partP=40
DevRecord id=51 code="second" fixed=2 parentP=50
)";

class DevToolsFixture : public TableFixture {
 protected:
  void SetUp() override {
    TableFixture::SetUp();
    // A function static runs the lambda once per process, so later tests reuse the added schema. A
    // failure is remembered too: the assertion below then stops the setup of later tests.
    static const bool added = [] {
      QFile builtin(QStringLiteral(":/orvane/schema/Orvane.json"));
      if (!builtin.open(QIODevice::ReadOnly)) return false;
      QJsonObject json = QJsonDocument::fromJson(builtin.readAll()).object();
      json[QStringLiteral("name")] = kDevSchemaName;
      QJsonArray classes = json.value(u"classes").toArray();
      for (const QJsonValue& cls : QJsonDocument::fromJson(kDevClasses).array()) classes.append(cls);
      json[QStringLiteral("classes")] = classes;
      return orvane::EmbeddedServer::Instance().AddSchema(
          orvane::Schema::FromJson(QJsonDocument(json).toJson(QJsonDocument::Compact)));
    }();
    ASSERT_TRUE(added);
    // A failed ASSERT inside the lambda returns from the lambda alone; the wrapper makes it end
    // SetUp as well, before Connect.
    ASSERT_NO_FATAL_FAILURE(CopyStored(QStringLiteral("devtools"), [this] {
      QFile file(m_dir.filePath(QStringLiteral("devtools.txt")));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(kDevData);
      // Closing flushes the buffered text before the server is given the file's name.
      file.close();
      QString error;
      ASSERT_EQ(orvane::EmbeddedServer::Instance().CreateDatabaseFromText(
                    kDevSchemaName, QStringLiteral("2_008"), QStringLiteral("devtools"), file.fileName(),
                    {{QStringLiteral("admin"), QStringLiteral("S3cret!")}}, &error),
                0)
          << error.toStdString();
    }));
    Connect(kDevSchemaName, QStringLiteral("2_008"), QStringLiteral("devtools"), QStringLiteral("admin"),
            QStringLiteral("S3cret!"));
  }

  void TearDown() override {
    // The scope uses a path under m_dir, so it ends before the base class tears down; without
    // UseDefaults the pointer is null and this does nothing.
    m_defaults.reset();
    TableFixture::TearDown();
  }
  // A registry of the test's own whose defaults key names the test database,
  // and a default connection chain made afresh, for the workbench.
  void UseDefaults() {
    m_defaults = std::make_unique<TDefaultsScope>(m_dir.filePath(QStringLiteral("registry")));
    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(registry.OpenKey(QString::fromLatin1(COVDataSetDefaultsKey), true));
    registry.WriteString(QStringLiteral("SchemaName"), kDevSchemaName);
    registry.WriteString(QStringLiteral("SchemaVersion"), QStringLiteral("2_008"));
    registry.WriteString(QStringLiteral("UserName"), QStringLiteral("admin"));
    // As "ovreg protect" stores it.
    registry.WriteString(QStringLiteral("UserPassword"), ProtectMachineText(QByteArrayLiteral("S3cret!")));
  }

  // The rows of a list: each row's columns joined by "|".
  static QStringList Rows(const QTreeWidget* list) {
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
      QStringList columns;
      // Empty columns keep their separator: id, ID, RM and an empty info give "id|ID|RM|".
      for (int c = 0; c < list->columnCount(); ++c) columns << list->topLevelItem(i)->text(c);
      rows << columns.join(u'|');
    }
    return rows;
  }
  // Matches the first column exactly and returns the first hit among the top-level rows, or null
  // when there is none, which tests use to check that a row is absent.
  static QTreeWidgetItem* Row(const QTreeWidget* list, const QString& caption) {
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      if (list->topLevelItem(i)->text(0) == caption) return list->topLevelItem(i);
    return nullptr;
  }
  // A null item gives an empty list, so a failed FindNode shows as a mismatch rather than a crash.
  static QStringList Children(const QTreeWidgetItem* item) {
    QStringList texts;
    for (int i = 0; item && i < item->childCount(); ++i) texts << item->child(i)->text(0);
    return texts;
  }

 private:
  std::unique_ptr<TDefaultsScope> m_defaults;
};
