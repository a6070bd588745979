/*
 * Supplies TOVDBLogonForm as the logon dialog through a function that creates it on request.
 */
#include "services/dbconnection/OVDBConnectionService_CO.h"

#include "services/dbconnection/OVDBLogonForm_FRM.h"

TOVLogonFormClass TOVDBConnectionService::GetLogonFormClass() {
  return [](const TOVLogonFormArgs& args) -> TOVCustomLogonForm* { return TOVForm::Create<TOVDBLogonForm>(args); };
}
