#pragma once
// Data protection for the machine: secrets kept in settings (a password for
// automatic logon, the data components' default password) are sealed with a
// key that belongs to the machine. The key is a file beside the machine hive,
// readable and writable by its owner only, made on first use. Protected
// values are a nonce followed by the sealed bytes (libsodium's secretbox).

#include <QtCore/QByteArray>

#include "ovorvane20_export.h"
#include "platform/com/Exceptions.h"

// A value that does not open, or a key that cannot be made or read.
OV_DECLARE_EXCEPTION(OVORVANE20_EXPORT, EOVDataProtectionError, Exception)

OVORVANE20_EXPORT QByteArray ProtectMachineData(const QByteArray& plain);
OVORVANE20_EXPORT QByteArray UnprotectMachineData(const QByteArray& protectedValue);
// The same as a text value of the settings (the protected bytes in base64),
// the one form in which a protected password is stored; a text that is not
// base64 does not open.
OVORVANE20_EXPORT QString ProtectMachineText(const QByteArray& plain);
OVORVANE20_EXPORT QByteArray UnprotectMachineText(const QString& stored);

// The machine key's file.
OVORVANE20_EXPORT QString MachineKeyFileName();
