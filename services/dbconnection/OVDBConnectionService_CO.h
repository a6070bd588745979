#pragma once
// The connection service for installations whose logon dialog asks for the
// server, schema and schema version itself. A user who has a SYSUser row but
// no BOUser row logs on with full access; a failure that ends Connect is
// returned without a message of its own.

#include "services/connection/OVConnectionService_CO.h"

class TOVDBConnectionService : public TOVCustomConnectionService {
  OV_CLASS(TOVDBConnectionService, TOVCustomConnectionService)
 public:
  TOVLogonFormClass GetLogonFormClass() override;
  bool AcceptUnknownBOUser() override { return true; }
  bool ShowConnectFailures() override { return false; }
};
