/*
 * Maps class names to their TClass descriptors in one process-wide table, which RegisterClassType
 * fills and FindClassType searches. Both fold the name's case in the same way and hold the table's
 * lock while they use it. The table stores bare pointers, so a registered class must outlive every
 * lookup.
 */
#include "platform/com/ClassRegistry.h"

#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QString>

#include "platform/com/Exceptions.h"

namespace {

struct TRegistry {
  QMutex Lock;
  QHash<QString, const TClass*> Classes;  // by case-folded name
};

// Built on the first call, so a static initialiser in another source file can register a class
// before this file's own statics are set up.
TRegistry& Registry() {
  static TRegistry registry;
  return registry;
}

[[maybe_unused]] const bool kExceptionsRegistered = [] {
  for (const TClass* c :
       {&Exception::StaticClass(), &EAbort::StaticClass(), &EConvertError::StaticClass(), &EListError::StaticClass(),
        &EStringListError::StaticClass(), &EInvalidOperation::StaticClass(), &EInvalidArgument::StaticClass(),
        &EOSError::StaticClass(), &EInOutError::StaticClass(), &EVariantError::StaticClass(),
        &EVariantTypeCastError::StaticClass(), &EVariantOverflowError::StaticClass(),
        &EVariantBadIndexError::StaticClass(), &EVariantInvalidArgError::StaticClass(),
        &EVariantArrayCreateError::StaticClass(), &EOleError::StaticClass(), &EInvalidCast::StaticClass(),
        &EOleSysError::StaticClass(), &EOleException::StaticClass()})
    RegisterClassType(*c);
  return true;
}();

}  // namespace

void RegisterClassType(const TClass& classType) {
  TRegistry& registry = Registry();
  QMutexLocker lock(&registry.Lock);
  const QString key = classType.ClassName().toCaseFolded();
  // QHash::insert would replace the earlier entry, hence the test.
  if (!registry.Classes.contains(key)) registry.Classes.insert(key, &classType);
}

const TClass* FindClassType(QStringView name) {
  TRegistry& registry = Registry();
  QMutexLocker lock(&registry.Lock);
  return registry.Classes.value(name.toString().toCaseFolded(), nullptr);
}
