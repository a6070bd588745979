#pragma once
// The interface through which the top-tier plug-in fills a data browser
// applet: a table name, its key field names and the records' key values.
// Callers set the component id (for a new applet), the table name and the
// key fields, then BeginUpdate, AddRecord per record and EndUpdate.

#include <QtCore/QString>

#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"

struct IOVTopTierDataBrowser : IDispatch {
  OV_INTERFACE_ID("{B9A4EB04-7698-11D3-900A-0008C70A56B5}")
  virtual QString Get_TableName() = 0;
  virtual void Set_TableName(const QString& value) = 0;
  virtual OleVariant Get_KeyFields() = 0;
  // A variant array of key field names.
  virtual void Set_KeyFields(const OleVariant& value) = 0;
  virtual void BeginUpdate() = 0;
  // A variant array of key values, one per key field, in key-field order.
  virtual void AddRecord(const OleVariant& keys) = 0;
  virtual void EndUpdate() = 0;
  virtual QString Get_ComponentID() = 0;
  virtual void Set_ComponentID(const QString& value) = 0;

 protected:
  ~IOVTopTierDataBrowser() = default;
};

// The verb of the top-tier data browser.
inline const QString TopTierDataBrowserVerb = QStringLiteral("{B9A4EB06-7698-11D3-900A-0008C70A56B5}");
