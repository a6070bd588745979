// Every error and warning number the object server can hand a client has a
// text in the schema's messages, so that no user reads "Error NNNN." alone.
// The numbers are read from the server's sources: the named codes of its
// enumerations and constants, and the literal numbers its code records as
// errors or returns as statuses. Codes that a service passes on from a
// variable are among the named ones.

#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <gtest/gtest.h>
#include <map>

#include "orvane/server/Schema.h"

namespace {

std::map<int32_t, QString> ServerCodes() {
  static const QRegularExpression enumeration(QStringLiteral(R"re(enum\s*(?:\w+\s*)?(?::\s*int32_t\s*)?\{([^}]*)\})re"));
  static const QRegularExpression named(QStringLiteral(R"re(\b((?:k|OA_)\w+)\s*=\s*(\d{4})\b)re"));
  static const QRegularExpression constant(QStringLiteral(R"re(constexpr\s+int32_t\s+(k\w+)\s*=\s*(\d{4})\s*;)re"));
  static const QRegularExpression literal(
      QStringLiteral(R"re(\b(?:return|AddError\(|status\s*=)\s*(\d{4})\b)re"));
  std::map<int32_t, QString> codes;
  const QStringList folders = {QStringLiteral(OV_SOURCE_DIR "/orvane/server"), QStringLiteral(OV_SOURCE_DIR "/orvane/api")};
  for (const QString& folder : folders) {
    QDirIterator it(folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      QFile file(path);
      if (!file.open(QIODevice::ReadOnly)) continue;
      const QString text = QString::fromUtf8(file.readAll());
      const QString name = QFileInfo(path).fileName();
      for (const auto& block : enumeration.globalMatch(text))
        for (const auto& m : named.globalMatch(block.captured(1)))
          codes.try_emplace(m.captured(2).toInt(), name + QStringLiteral(": ") + m.captured(1));
      for (const auto& m : constant.globalMatch(text))
        codes.try_emplace(m.captured(2).toInt(), name + QStringLiteral(": ") + m.captured(1));
      for (const auto& m : literal.globalMatch(text))
        codes.try_emplace(m.captured(1).toInt(), name + QStringLiteral(": ") + m.captured(0));
    }
  }
  return codes;
}

TEST(ServerMessages, EveryErrorAndWarningTheServerRecordsHasAText) {
  const std::map<int32_t, QString> codes = ServerCodes();
  ASSERT_GT(codes.size(), 40u) << "the scan found the server's codes";
  // Named codes, a constant's and a literal one the scan must see.
  for (int32_t known : {1041, 2201, 2300, 4178}) EXPECT_TRUE(codes.count(known)) << known;
  const std::shared_ptr<const orvane::Schema> schema = orvane::Schema::Builtin();
  ASSERT_TRUE(schema);
  for (const auto& [code, place] : codes)
    EXPECT_FALSE(schema->Message(code, u"ENU").isEmpty())
        << "no text for " << code << ", recorded by " << place.toStdString();
}

}  // namespace
