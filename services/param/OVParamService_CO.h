#pragma once
// The parameter service over the class "BOParameter": one table, opened in
// the caller's transaction for each call and closed again.

#include <QtCore/QString>
#include <memory>

#include "data/OVBaseOSUtils_UNT.h"
#include "data/OVDataSet_CMP.h"
#include "framework/OVService_CO.h"
#include "services/param/OVParamService_TLB.h"

// The one table of the service, with the fields it reads and writes.
class TOVParamServiceDataModule {
 public:
  TOVParamServiceDataModule();

  TOVTable ParameterTable;
  TField* TypeField = nullptr;
  TField* NumberField = nullptr;
  TField* ValueField = nullptr;
  TField* DefaultValueField = nullptr;
};

class TOVParamService : public TImplements<TOVService, IOVParamService> {
  OV_CLASS(TOVParamService, TOVService)
 public:
  ~TOVParamService() override;
  bool ServiceInit(IOVServiceManager* serviceManager, const OleVariant& infos) override;

  OleVariant GetParam(IOVTransaction* transaction, int32_t paramNumber) override;
  void SetParam(IOVTransaction* transaction, int32_t paramNumber, const OleVariant& value) override;
  OleVariant GetParamWithDefault(IOVTransaction* transaction, int32_t paramNumber,
                                 const OleVariant& defaultValue) override;
  OleVariant ConvertParamStringToValue(const QString& paramString, int32_t paramType) override;
  QString ConvertParamValueToString(const OleVariant& value, int32_t paramType) override;

  TOVParamServiceDataModule* DataModule() const { return m_dataModule.get(); }

 private:
  // Opens the table in the transaction and runs found on the row of the
  // number, or missing when there is none; the table is closed and its
  // transaction cleared on every way out.
  template <class Found, class Missing>
  void WithParameterRow(IOVTransaction* transaction, int32_t paramNumber, Found&& found, Missing&& missing);
  OleVariant ReadParam(IOVTransaction* transaction, int32_t paramNumber);
  // A warning to the trace service, when there is one.
  void TraceWarning(const QString& text);

  std::unique_ptr<TOVParamServiceDataModule> m_dataModule;
};
