#pragma once
// The demo database "demo" (small unless asked), made once and copied into each
// test's data folder, with the proxies over it, the administrator's session
// and an applet transaction.

#include "tests/data/DemoDatabase.h"
#include "tests/data/TableFixture.h"

inline const QString kDemoAdminPassword = QStringLiteral("Adm1n-Demo");

class DemoFixture : public TableFixture {
 public:
  // The size of the demo a process makes (a benchmark may ask for the large one before its tests run).
  static inline orvane::demo::Size DemoSize = orvane::demo::Size::Small;

 protected:
  void SetUp() override {
    TableFixture::SetUp();
    const QString key = QStringLiteral("demo-%1-%2").arg(DemoSchemaName()).arg(int(DemoSize));
    ASSERT_NO_FATAL_FAILURE(CopyStored(QStringLiteral("demo"), [this] { MakeDemo(); }, key));
    Connect(DemoSchemaName(), QStringLiteral("2_008"), QStringLiteral("demo"),
            QString::fromLatin1(orvane::demo::kAdministrator), kDemoAdminPassword);
  }

  void MakeDemo() {
    QString error;
    ASSERT_EQ(::MakeDemo(QDir(m_dir.path()), kDemoAdminPassword, DemoSize, &error, DemoSchemaName()), 0)
        << error.toStdString();
  }
  // The server's schema the demo is made under and connected to (a process makes its demo under one schema).
  virtual QString DemoSchemaName() const { return QStringLiteral("Orvane"); }
};
