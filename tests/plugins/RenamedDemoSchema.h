#pragma once
// The demo's schema under another name, added once to the embedded server,
// for the tests of what a schema not named exactly "Orvane" changes.

#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include "orvane/server/Schema.h"
#include "orvane/server/Server.h"

inline bool AddRenamedDemoSchema(const QString& name) {
  QFile builtin(QStringLiteral(":/orvane/schema/Orvane.json"));
  if (!builtin.open(QIODevice::ReadOnly)) return false;
  QJsonObject json = QJsonDocument::fromJson(builtin.readAll()).object();
  json[QStringLiteral("name")] = name;
  return orvane::EmbeddedServer::Instance().AddSchema(
      orvane::Schema::FromJson(QJsonDocument(json).toJson(QJsonDocument::Compact)));
}
