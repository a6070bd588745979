#pragma once
// The automation server of the outside web tier: it brings the program
// forward, logs the web tier's failures and shows the records it hands over
// in a top-tier data browser, reusing the open one of the same component.
//
// A data header reads
//   <TABLE>name</TABLE><KEY><FIELD>f</FIELD>...</KEY><NUM_REC>n</NUM_REC>
// with tags in capitals and blanks (space, CR, LF; not tabs) between them;
// the contents are n values, each after optional blanks as four hexadecimal
// digits giving its length in UTF-8 bytes, then the value.

#include <QtCore/QStringList>

#include "framework/OVAutomationPlugIn_CO.h"
#include "plugins/toptier/OVTopTierPlugIn_TLB.h"

struct TOVTopTierHeader {
  QString TableName;
  QStringList KeyFields;
  int32_t RecordCount = 0;
};

// Raise Exception with the message of the first fault.
TOVTopTierHeader ParseTopTierHeader(const QString& header);
QStringList ParseTopTierContents(const QString& contents, int32_t count);
// The key value the browser receives: an integer when the whole text is one.
OleVariant TopTierKeyValue(const QString& text);

class TOVTopTierStartWithDataRequest : public TOVAutomationPlugInRequest {
  OV_CLASS(TOVTopTierStartWithDataRequest, TOVAutomationPlugInRequest)
 public:
  QString Qualifier;  // the verb GUID in braces
  QString ComponentID;
  QString TableName;
  QStringList KeyFields;
  QStringList Values;
};

class TOVTopTierPlugIn : public TImplements<TOVAutomationPlugIn, IRelvoxApp, IRelvoxData> {
  OV_CLASS(TOVTopTierPlugIn, TOVAutomationPlugIn)
 public:
  void LogIn(const QString& userName, const QString& userPassword) override;
  void RequestFailed(const QString& errorString) override;
  void StartWithData(const QString& componentID, const QString& dataHeader, const QString& dataContents,
                     const QString& qualifier) override;

 protected:
  void ExecuteRequest(TOVAutomationPlugInRequest& request) override;

 private:
  void Run(TOVTopTierStartWithDataRequest& request);
  void LogError(const QString& message);
};
