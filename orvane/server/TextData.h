#pragma once
// The text data format: one object a line, its class name followed by
// field=value pairs (see orvane/README.md). Loading checks every line against
// the schema and every reference against the loaded objects before anything is
// kept.

#include <QtCore/QString>
#include <stdexcept>

class QIODevice;

namespace orvane {

class Schema;
class Storage;

class TextDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Loads into the store inside one storage transaction; throws TextDataError
// (with the line number) or StorageError, and then the store is unchanged.
void LoadTextData(Storage& storage, const Schema& schema, QIODevice& input);

}  // namespace orvane
