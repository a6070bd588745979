#pragma once
// libpq is loaded at the first PostgreSQL use, not with the library: a program
// that never uses a PostgreSQL store does not map it (and the libraries it
// brings) or bind their symbols at its start. The libpq functions the library
// calls are defined (hidden) in PostgresLibrary.cpp and forward to the loaded
// library.

#include <QtCore/QString>

namespace orvane {

// Loads libpq once; false with the reason when it cannot be loaded.
bool LoadPostgresLibrary(QString& error);

// Loads libpq once; throws StorageError with the reason when it cannot be loaded.
void RequirePostgresLibrary();

}  // namespace orvane
