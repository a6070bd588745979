// A process of its own, linked with the client library and not with OpenSSL:
// OpenSSL comes at the first TLS use, not with the library.

#include <gtest/gtest.h>

#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <cstring>
#include <link.h>

#include "orvane/remote/Tls.h"

namespace {

bool Loaded(const char* fileName) {
  struct TSearch {
    const char* name;
    bool found;
  } search{fileName, false};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto* s = static_cast<TSearch*>(data);
        if (info->dlpi_name && std::strstr(info->dlpi_name, s->name)) s->found = true;
        return 0;
      },
      &search);
  return search.found;
}

}  // namespace

TEST(TlsLibraryTest, OpenSslComesWithTheFirstCertificateAndMakesIt) {
  ASSERT_FALSE(Loaded("libssl.so"));
  ASSERT_FALSE(Loaded("libcrypto.so"));
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QString error;
  ASSERT_TRUE(orvane::remote::MakeCertificate(folder.path(), error)) << qPrintable(error);
  EXPECT_TRUE(Loaded("libssl.so"));
  EXPECT_TRUE(Loaded("libcrypto.so"));
  const QFileInfo key(folder.filePath(QStringLiteral("key.pem")));
  const QFileInfo certificate(folder.filePath(QStringLiteral("certificate.pem")));
  EXPECT_GT(key.size(), 100);
  EXPECT_GT(certificate.size(), 300);
  EXPECT_EQ(key.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), 0);
}
