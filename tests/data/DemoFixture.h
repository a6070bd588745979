#pragma once
// The small demo database "demo", made once per process and copied into each
// test's data folder, with the proxies over it, the administrator's session
// and an applet transaction.

#include "tests/data/DemoDatabase.h"
#include "tests/data/TableFixture.h"

inline const QString kDemoAdminPassword = QStringLiteral("Adm1n-Demo");

class DemoFixture : public TableFixture {
 protected:
  void SetUp() override {
    TableFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(CopyStored(QStringLiteral("demo"), [this] { MakeDemo(); }));
    Connect(QStringLiteral("Orvane"), QStringLiteral("2_008"), QStringLiteral("demo"),
            QString::fromLatin1(orvane::demo::kAdministrator), kDemoAdminPassword);
  }

  void MakeDemo() {
    QString error;
    ASSERT_EQ(MakeSmallDemo(QDir(m_dir.path()), kDemoAdminPassword, &error), 0) << error.toStdString();
  }
};
