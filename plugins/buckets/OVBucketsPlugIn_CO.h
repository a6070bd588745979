#pragma once
// The buckets plug-in: the bucket series editor, which other applets open by
// its verb GUID.

#include "framework/OVPlugIn_CO.h"
#include "plugins/buckets/OVBucketsPlugIn_TLB.h"

class TOVBucketsPlugin : public TImplements<TOVPlugIn, IOVBucketsPlugIn> {
  OV_CLASS(TOVBucketsPlugin, TOVPlugIn)
 public:
  void PlugInInit(const OleVariant& browserInfos) override;
};
