#pragma once
// OpenSSL is loaded when the first TLS connection, listener or certificate is
// made, not with the library: a program that never uses TLS does not map it
// or bind its symbols at its start. The OpenSSL functions the library calls
// are defined (hidden) in TlsLibrary.cpp and forward to the loaded library.

#include <QtCore/QString>

namespace orvane::remote {

// Loads OpenSSL once; false with the reason when it cannot be loaded (then
// every OpenSSL call of the library fails: null, 0, or nothing done).
bool LoadTlsLibrary(QString& error);

}  // namespace orvane::remote
