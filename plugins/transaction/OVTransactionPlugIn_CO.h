/*
 * Declares the plug-in object, which takes its general behaviour from TOVPlugIn and overrides
 * PlugInInit to set up its own identity and verb.
 */
#pragma once
// The transaction plug-in: the Transaction Viewer applet.

#include "framework/OVPlugIn_CO.h"
#include "plugins/transaction/OVTransactionPlugIn_TLB.h"

inline const QString TransactionPlugInGUID = QStringLiteral("{3CF2AA6B-FC13-11D3-8C2B-00805F53AE3F}");

class TOVTransactionPlugIn : public TImplements<TOVPlugIn, IOVTransactionPlugIn> {
  OV_CLASS(TOVTransactionPlugIn, TOVPlugIn)
 public:
  void PlugInInit(const OleVariant& browserInfos) override;
};
