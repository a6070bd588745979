#pragma once
// Makes the demo database "demo" of the size in the object server's data
// folder, every demo user with the one password, the password file in folder.
// The demo is made with the library speaking UTF-8, as the maker expects; 0
// or the maker's status, with its error text.

#include <QtCore/QDir>
#include <QtCore/QFile>

#include "orvane/api/OrvaneAPI.h"
#include "orvane/demo/DemoData.h"

inline int32_t MakeDemo(const QDir& folder, const QString& password, orvane::demo::Size size, QString* error,
                        const QString& schema = QStringLiteral("Orvane")) {
  QFile passwords(folder.filePath(QStringLiteral("demo-passwords")));
  if (!passwords.open(QIODevice::WriteOnly)) {
    *error = passwords.errorString();
    return -1;
  }
  for (const char* user :
       {orvane::demo::kAdministrator, orvane::demo::kPlanner, orvane::demo::kViewer, orvane::demo::kClerk,
        orvane::demo::kDispatcher})
    passwords.write(QByteArray(user) + '\t' + password.toUtf8() + '\n');
  passwords.close();
  orvane::demo::Options options;
  options.size = size;
  options.database = QStringLiteral("demo");
  options.schema = schema;
  options.passwordFile = passwords.fileName();
  OAUseWideStrings(0);
  const int32_t status = orvane::demo::CreateDemoDatabase(options, nullptr, error);
  OAUseWideStrings(1);
  return status;
}

inline int32_t MakeSmallDemo(const QDir& folder, const QString& password, QString* error) {
  return MakeDemo(folder, password, orvane::demo::Size::Small, error);
}
