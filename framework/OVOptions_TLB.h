#pragma once
// The interfaces of options dialog pages and of the options objects that
// applets aggregate. Each has an id of its own, so that an aggregate holding
// a page and an options object answers each query with the right one.

#include "platform/com/Unknown.h"

struct IOVOptionsInnerForm : IDispatch {
  OV_INTERFACE_ID("{058987C2-5A0A-11D2-8FA3-0008C70A56B5}")
  virtual HRESULT GetControlsArea(int32_t& width, int32_t& height) = 0;
  // False when the page refused or failed to save.
  virtual HRESULT SaveOptions(bool& value) = 0;
  virtual HRESULT GetMinSize(int32_t& width, int32_t& height) = 0;

 protected:
  ~IOVOptionsInnerForm() = default;
};

struct IOVOptions : IDispatch {
  OV_INTERFACE_ID("{BDC99E7A-7D87-4DE8-9672-EB11A5990711}")
  virtual void SaveToRegistry() = 0;
  virtual void LoadFromRegistry() = 0;
  virtual void Refresh() = 0;

 protected:
  ~IOVOptions() = default;
};

struct IOVPreferencesForm : IDispatch {
  OV_INTERFACE_ID("{958A0442-58A0-11D2-9BCE-00805F4955AC}")
  virtual HRESULT SavePreferences(bool& value) = 0;
  virtual HRESULT GetControlsArea(int32_t& width, int32_t& height) = 0;
  virtual HRESULT GetMinSize(int32_t& width, int32_t& height) = 0;

 protected:
  ~IOVPreferencesForm() = default;
};
