#pragma once
// Databases a fixture makes once and copies into each test that asks for
// one: making them (hashing their users' passwords, filling them) takes much
// longer than a test's own work. Under CTest the store is the folder
// OV_TEST_DATABASE_STORE names, shared by the run's test processes and
// emptied by the run's first test; otherwise each process has one of its own.
// A stored database belongs to the program that made it.

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLockFile>
#include <QtCore/QTemporaryDir>
#include <functional>

// The store's folder; empty when it cannot be made.
inline QString DatabaseStoreDir() {
  static const QString dir = [] {
    const QString shared = qEnvironmentVariable("OV_TEST_DATABASE_STORE");
    if (!shared.isEmpty()) return QDir().mkpath(shared) ? shared : QString();
    static QTemporaryDir own;
    return own.isValid() ? own.path() : QString();
  }();
  return dir;
}

// Copies the stored database file to target; when none is stored yet, make
// leaves a new one at target and that file is stored. Processes asking for
// the same database wait for the one making it.
inline void CopyStoredDatabase(const QString& name, const QString& target, const std::function<void()>& make) {
  const QString dir = DatabaseStoreDir();
  ASSERT_FALSE(dir.isEmpty()) << "no folder for the stored databases";
  const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', -1);
  const QString stored = dir + u'/' + program + u'-' + name + QStringLiteral(".odb");
  QLockFile lock(stored + QStringLiteral(".lock"));
  lock.setStaleLockTime(0);  // a large demo takes long to make; only a dead maker's lock is stale
  ASSERT_TRUE(lock.lock()) << stored.toStdString();
  QDir().mkpath(QFileInfo(target).absolutePath());
  if (QFile::exists(stored)) {
    ASSERT_TRUE(QFile::copy(stored, target)) << stored.toStdString();
    return;
  }
  make();
  if (::testing::Test::HasFatalFailure()) return;
  // Stored under another name first, so that no process copies half a file.
  const QString part = stored + QStringLiteral(".part");
  QFile::remove(part);
  ASSERT_TRUE(QFile::copy(target, part)) << target.toStdString();
  ASSERT_TRUE(QFile::rename(part, stored)) << stored.toStdString();
}
