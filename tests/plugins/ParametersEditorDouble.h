#pragma once
// A service-parameter editor of no form, for the dialogs that host one.

#include <utility>
#include <vector>

#include "plugins/core/OVCorePlugIn_TLB.h"

// An editor that holds its parameters in a list, as the real ones do.
class TEditorDouble : public TImplements<TInterfacedObject, IOVParametersForm> {
 public:
  std::vector<std::pair<int32_t, OleVariant>> Values;
  bool Refuses = false;  // SetParameter fails
  HRESULT SetParameter(int32_t number, const OleVariant& value) override {
    if (Refuses) return E_FAIL;
    for (auto& [n, v] : Values)
      if (n == number) return v = value, S_OK;
    Values.emplace_back(number, value);
    return S_OK;
  }
  HRESULT SaveParameters(const QString&) override { return S_OK; }
  HRESULT Get_ParameterCount(int32_t& value) override { return value = int32_t(Values.size()), S_OK; }
  HRESULT ClearParameters() override { return Values.clear(), S_OK; }
  HRESULT FindParameter(int32_t number, OleVariant& value, bool& found) override {
    found = false;
    for (auto& [n, v] : Values)
      if (n == number) value = v, found = true;
    return S_OK;
  }
  HRESULT Get_ParameterNumber(int32_t index, int32_t& number) override { return number = Values.at(size_t(index)).first, S_OK; }
  HRESULT Get_ParameterValue(int32_t index, OleVariant& value) override { return value = Values.at(size_t(index)).second, S_OK; }
};

