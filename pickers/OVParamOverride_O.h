#pragma once
// The parameters the override dialog shows: per parameter its caption, the
// field of its value, the field of the class type of the level that supplies
// the value, and for the editor a list source, limits and a read-only flag.

#include "data/OVDataSet_CMP.h"
#include "platform/vcl/Classes.h"

class TOVParamOverrideDialog;

class OVOSORVANE20_EXPORT TOVParamOverride : public TCollectionItem {
  OV_CLASS(TOVParamOverride, TCollectionItem)
 public:
  using TCollectionItem::TCollectionItem;

  // The row's label; a boolean parameter's check box text.
  const QString& Caption() const { return m_caption; }
  void SetCaption(const QString& caption) { m_caption = caption; }
  const QString& ParamFieldName() const { return m_paramFieldName; }
  void SetParamFieldName(const QString& name) { m_paramFieldName = name; }
  // Cleared to delete the override.
  const QString& ImageFieldName() const { return m_imageFieldName; }
  void SetImageFieldName(const QString& name) { m_imageFieldName = name; }
  // An enumerated parameter's values: the source of a TOVEnumLookupDataSet.
  TDataSource* ListSource() const { return m_listSource; }
  void SetListSource(TDataSource* source) { m_listSource = source; }
  int MinValue() const { return m_minValue; }
  void SetMinValue(int value) { m_minValue = value; }
  int MaxValue() const { return m_maxValue; }
  void SetMaxValue(int value) { m_maxValue = value; }
  bool ReadOnly() const { return m_readOnly; }
  void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }

  // "ParamFieldName, TOVParamOverride"
  QString DisplayName() const override;

 private:
  QString m_caption;
  QString m_paramFieldName;
  QString m_imageFieldName;
  TDataSource* m_listSource = nullptr;
  int m_minValue = 0;
  int m_maxValue = 100;
  bool m_readOnly = false;
};

class OVOSORVANE20_EXPORT TOVParamsOverride : public TCollection {
  OV_CLASS(TOVParamsOverride, TCollection)
 public:
  explicit TOVParamsOverride(TOVParamOverrideDialog* dialog);

  TOVParamOverride* Add() { return static_cast<TOVParamOverride*>(TCollection::Add()); }
  TOVParamOverride* Items(int index) const { return static_cast<TOVParamOverride*>(TCollection::Items(index)); }
  // The dialog.
  TPersistent* Owner() const override;

 private:
  TOVParamOverrideDialog* m_dialog;
};
