#pragma once
// The product's main window for tests of the plain shell: it logs on to no
// object server, reads no system parameters, opens plain documents and gives
// verbs the rights the plain browser gives them.

#include "shell/OVQuorvinBrowserForm_FRM.h"

template <class Base = TOVQuorvinBrowserForm>
class TWithoutObjectServer : public Base {
 public:
  using Base::Base;
  void PrepareLogon() override { TOVBrowserForm::PrepareLogon(); }
  bool Logon() override { return TOVBrowserForm::Logon(); }
  void GetLastDocument(QString& name, bool& readOnly) override { TOVBrowserForm::GetLastDocument(name, readOnly); }
  TOVDocumentFormClass GetDocumentFormClass() override { return TOVBrowserForm::GetDocumentFormClass(); }
  void WriteStartOfWeek() override { TOVBrowserForm::WriteStartOfWeek(); }
  int32_t GetStartOfWeek() override { return TOVBrowserForm::GetStartOfWeek(); }
  int32_t GetVerbDefaultAccessRight(const QString& verbGUID, IUnknown* document) override {
    return TOVBrowserForm::GetVerbDefaultAccessRight(verbGUID, document);
  }
  void CheckVerbAccess(const QString& verbGUID, IUnknown* document, QString& reason, IOVPlugIn* plugIn,
                       int32_t& right) override {
    TOVBrowserForm::CheckVerbAccess(verbGUID, document, reason, plugIn, right);
  }
};
