#pragma once
// The data applet: a master/detail applet whose data module works on the
// object server. Its class declares, besides the classes of every applet,
// the server services and the fields it needs; the shell's verb check reads
// them from the class through the class-descriptor hook below.

#include <QtCore/QString>
#include <vector>

#include "framework/OVMasterDetailAppletForm_FRM.h"
#include "ovosframework20_export.h"
#include "platform/com/Variant.h"

struct TOVRequiredServiceInfos {
  QString ServiceName;
  bool Optional = false;
};

class OVOSFRAMEWORK20_EXPORT TOVRequiredServicesList {
 public:
  void Add(const QString& serviceName, bool optional);
  const TOVRequiredServiceInfos& GetServiceInfos(int index) const { return m_items.at(size_t(index)); }
  int Count() const { return int(m_items.size()); }

 private:
  std::vector<TOVRequiredServiceInfos> m_items;
};

struct TOVRequiredFieldInfos {
  OleVariant ClassRef;  // the class's name or number
  QString FieldName;
  bool Optional = false;
};

class OVOSFRAMEWORK20_EXPORT TOVRequiredFieldsList {
 public:
  void Add(const OleVariant& classRef, const QString& fieldName, bool optional);
  const TOVRequiredFieldInfos& GetFieldInfos(int index) const { return m_items.at(size_t(index)); }
  int Count() const { return int(m_items.size()); }

 private:
  std::vector<TOVRequiredFieldInfos> m_items;
};

class OVOSFRAMEWORK20_EXPORT TOVDataAppletForm : public TOVMasterDetailAppletForm {
  Q_OBJECT
  OV_CLASS(TOVDataAppletForm, TOVMasterDetailAppletForm)
 public:
  using TOVMasterDetailAppletForm::TOVMasterDetailAppletForm;
  // Class operations: none here; each data applet class adds its own.
  static void RequiredServices(TOVRequiredServicesList&) {}
  static void RequiredFields(TOVRequiredFieldsList&) {}
};

// The class operations of a data applet class.
struct TOVDataAppletClassOperations {
  void (*RequiredServices)(TOVRequiredServicesList&) = nullptr;
  void (*RequiredFields)(TOVRequiredFieldsList&) = nullptr;
};

OVOSFRAMEWORK20_EXPORT void RegisterDataAppletClass(const TClass& formClass,
                                                    const TOVDataAppletClassOperations& operations);
// The operations of the class or of its nearest registered ancestor, by
// class name (a class compiled into several modules has a descriptor in
// each); nothing for a class that is no data applet.
OVOSFRAMEWORK20_EXPORT TOVDataAppletClassOperations FindDataAppletClass(const TClass* formClass);

// Registers T's operations for as long as the module is loaded:
//   const TOVDataAppletClassRegistration<TMyApplet> myAppletOperations;
template <class T>
struct TOVDataAppletClassRegistration {
  TOVDataAppletClassRegistration() { RegisterDataAppletClass(T::StaticClass(), {&T::RequiredServices, &T::RequiredFields}); }
};
