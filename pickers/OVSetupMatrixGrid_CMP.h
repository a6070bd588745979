#pragma once
// The setup (changeover) durations of one setup class as a square matrix:
// one row per from-value, one column per to-value, a "Default" row and column
// for the values' defaults and a corner cell for the class default. It reads
// the class, its values and transitions from three data sets (and, with
// UseOverride, one resource's overrides from three more), resolves the
// duration of every cell, and writes the changes back on SaveMatrix.

#include "foundation/OVDateFunc_UNT.h"
#include "pickers/OVMatrixGrid_CMP.h"
#include "pickers/OVSetupClass_O.h"

class TDataSource;
class TDataSet;

// "Default": the header of the default row and column, and the code that
// stands for any value.
OVORVANE20_EXPORT const QString& COVDefault();

// Where a shown duration comes from.
enum TOVTransitionType : uint8_t {
  ovttDefaultDuration,
  ovttDefaultDurationFrom,
  ovttDefaultDurationTo,
  ovttValueTransition,
  ovttDefaultDurationOverride,
  ovttDefaultDurationFromOverride,
  ovttDefaultDurationToOverride,
  ovttValueTransitionOverride
};

// A data set the grid reads and writes; the other names are field names.
struct OVORVANE20_EXPORT TOVSetupMatrixSource {
  QString IdField = QStringLiteral("id");
  TDataSource* DataSource = nullptr;
  TDataSet* DataSet() const;
};
struct TOVSetupClassSource : TOVSetupMatrixSource {
  QString CodeField;
  QString DefaultDurationField;
};
struct TOVSetupValueSource : TOVSetupMatrixSource {
  QString SetupClassPField;
  QString CodeField;
  QString DefaultDurationFromField;
  QString DefaultDurationToField;
};
// Must follow the current record of the value data set.
struct TOVValueTransitionSource : TOVSetupMatrixSource {
  QString FromSetupValuePField;
  QString ToSetupValuePField;
  QString FromSetupValueCodeField;
  QString ToSetupValueCodeField;
  QString DurationField;
};
struct TOVSetupClassOverrideSource : TOVSetupMatrixSource {
  QString SetupClassPField;
  QString DefaultDurationField;
  QString SetupClassCodeField;
};
struct TOVSetupValueOverrideSource : TOVSetupMatrixSource {
  QString SetupValuePField;
  QString SetupClassOverridePField;
  QString CodeField;
  QString DefaultDurationFromField;
  QString DefaultDurationToField;
};
// Must follow the current record of the value-override data set.
struct TOVValueTransitionOverrideSource : TOVSetupMatrixSource {
  QString DurationField;
  QString FromSetupValuePField;
  QString ToSetupValuePField;
  QString FromSetupValueCodeField;
  QString ToSetupValueCodeField;
};

class OVORVANE20_EXPORT TOVSetupMatrixGrid : public TOVMatrixGrid {
  OV_CLASS(TOVSetupMatrixGrid, TOVMatrixGrid)
 public:
  explicit TOVSetupMatrixGrid(TComponent* owner, QWidget* parent = nullptr);
  ~TOVSetupMatrixGrid() override;

  TOVSetupClassSource SetupClassSource;
  TOVSetupValueSource SetupValueSource;
  TOVValueTransitionSource ValueTransitionSource;
  TOVSetupClassOverrideSource SetupClassOverrideSource;
  TOVSetupValueOverrideSource SetupValueOverrideSource;
  TOVValueTransitionOverrideSource ValueTransitionOverrideSource;
  bool UseOverride = false;
  TOVDurUnit DurUnit() const { return m_durUnit; }
  void SetDurUnit(TOVDurUnit unit);
  int Precision() const { return m_precision; }
  void SetPrecision(int precision);
  TNotifyEvent OnModified;

  TOVSetupClass& SetupClass() { return m_class; }
  TOVSetupClassOverride& SetupClassOverride() { return m_classOverride; }
  bool NoData() const { return m_noData; }
  bool MatrixModified() const { return m_matrixModified; }

  void LoadMatrix();
  // Writes the changes since the last load or save; the caller owns the transaction.
  void SaveMatrix();
  void AdjustValueTransition(const QString& fromCode, const QString& toCode, double duration);
  void RevertToDefaultValueTransition(const QString& fromCode, const QString& toCode);
  // The effective duration of a cell, where it comes from and its holder
  // (nullptr for the diagonal's zero).
  double ValueTransition(const QString& fromCode, const QString& toCode, TOVTransitionType& type,
                         TOVSetupObject*& holder) const;
  // The same within the override layer; invalid when it has nothing.
  double ValueTransitionOverride(const QString& fromCode, const QString& toCode, TOVTransitionType& type,
                                 TOVSetupObject*& holder) const;
  void SetValueTransition(const QString& fromCode, const QString& toCode, double duration);
  void SetValueTransitionOverride(const QString& fromCode, const QString& toCode, double duration);
  void ClearMatrix();
  void FillMatrixCells();
  void Modified();

 protected:
  void DataChange(int col, int row) override;
  void SysColorChange() override;

 private:
  void LoadDefaultLayer();
  void LoadOverrideLayer();
  void FreeBookmarks();
  void SaveDefaultLayer();
  void SaveOverrideLayer();
  void FillCell(int col, int row, const QString& fromCode, const QString& toCode);

  TOVSetupClass m_class;
  TOVSetupClassOverride m_classOverride;
  TOVDurUnit m_durUnit = ovduAuto;
  int m_precision = 0;
  bool m_noData = false;
  bool m_matrixModified = false;
};
