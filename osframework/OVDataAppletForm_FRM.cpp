#include "osframework/OVDataAppletForm_FRM.h"

#include <QtCore/QHash>
#include <QtCore/QMutex>

namespace {
const TFormResourceRegistration dataAppletFormResource(TOVDataAppletForm::StaticClass(), [](TComponent&) {});
const TOVDataAppletClassRegistration<TOVDataAppletForm> dataAppletOperations;

struct TDataAppletClasses {
  QMutex lock;
  QHash<QString, TOVDataAppletClassOperations> byName;  // upper-cased class names
};
TDataAppletClasses& Classes() {
  static TDataAppletClasses classes;
  return classes;
}
}  // namespace

void TOVRequiredServicesList::Add(const QString& serviceName, bool optional) {
  m_items.push_back({serviceName, optional});
}

void TOVRequiredFieldsList::Add(const OleVariant& classRef, const QString& fieldName, bool optional) {
  m_items.push_back({classRef, fieldName, optional});
}

void RegisterDataAppletClass(const TClass& formClass, const TOVDataAppletClassOperations& operations) {
  QMutexLocker locker(&Classes().lock);
  Classes().byName.insert(formClass.ClassName().toUpper(), operations);
}

TOVDataAppletClassOperations FindDataAppletClass(const TClass* formClass) {
  if (!formClass || !formClass->InheritsFromName(u"TOVDataAppletForm")) return {};
  QMutexLocker locker(&Classes().lock);
  for (const TClass* c = formClass; c; c = c->ClassParent()) {
    const auto found = Classes().byName.constFind(c->ClassName().toUpper());
    if (found != Classes().byName.constEnd()) return *found;
  }
  return {};
}
