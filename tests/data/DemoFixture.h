#pragma once
// The small demo database "demo", made once per process and copied into each
// test's data folder, with the proxies over it, the administrator's session
// and an applet transaction.

#include "orvane/demo/DemoData.h"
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

  // The demo is made with the library speaking UTF-8, as the maker expects.
  void MakeDemo() {
    QFile passwords(m_dir.filePath(QStringLiteral("demo-passwords")));
    ASSERT_TRUE(passwords.open(QIODevice::WriteOnly));
    for (const char* user : {orvane::demo::kAdministrator, orvane::demo::kPlanner, orvane::demo::kViewer})
      passwords.write(QByteArray(user) + '\t' + kDemoAdminPassword.toUtf8() + '\n');
    passwords.close();
    orvane::demo::Options options;
    options.database = QStringLiteral("demo");
    options.passwordFile = passwords.fileName();
    QString error;
    OAUseWideStrings(0);
    const int32_t status = orvane::demo::CreateDemoDatabase(options, nullptr, &error);
    OAUseWideStrings(1);
    ASSERT_EQ(status, 0) << error.toStdString();
  }
};
