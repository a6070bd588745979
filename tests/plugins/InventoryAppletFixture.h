/*
 * Runs the applets against a browser double that holds two plug-ins, the one under test and the
 * core plug-in, so an applet that executes a verb of the other plug-in reaches it through
 * ExecuteVerb. The services double supplies the texts of both, fills in messages, rounds horizons
 * and makes the one mapper the applets are given. SetUp builds on the base fixture, and the core
 * plug-in is initialised only after its bitmaps and texts are loaded. Tests open an applet with
 * OpenApplet, which may give null, and end it with CloseApplet.
 */
#pragma once
// The inventory analysis applets among doubles of the main window over the
// small demo, with the core plug-in's item selector, horizon and colour
// options beside them.

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtTest/QTest>

#include "platform/vcl/Resources.h"
#include "plugins/common/OVQuorvinMappers_CO.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/core/OVCorePlugIn_TLB.h"
#include "plugins/inventory_analysis/OVInventoryAnalysisPlugIn_CO.h"
#include "services/mapper/OVMapperService_TLB.h"
#include "tests/osframework/DemoDataApplets.h"
#include "tests/plugins/PlugInViewFixture.h"

// The plug-ins' texts, the item selector's mapper and whole-day horizons.
class TInventoryAppletServices : public TImplements<TPlugInServicesDouble, IOVMapperService> {
  OV_CLASS(TInventoryAppletServices, TPlugInServicesDouble)
 public:
  TInventoryAppletServices() { Texts.insert(ReadStringTable(QStringLiteral(OV_INVENTORY_ANALYSIS_STRINGS))); }
  // A part day counts as a whole one and the result is at least one day long: an end 2.25 days
  // after the start gives start + 3, an end at or before the start gives start + 1.
  double RoundUpToWholeDays(double start, double end) override { return start + std::max(1.0, std::ceil(end - start)); }
  QString FmtMsg(int32_t id, const OleVariant& params) override {
    // Only the %0:s placeholder is filled in, wherever it occurs, from the first element of
    // params; other placeholders stay in the text.
    return GetResMsg(id).replace(QStringLiteral("%0:s"), params.GetElement(0).ToString());
  }
  bool RegisterMapper(const QString&, const QString&) override { return false; }
  ComPtr<IOVMapper> GetMapper(const QString& name) override {
    // Any other name gets a null pointer.
    if (name != QStringLiteral("TypeStatusMapper")) return {};
    return ComPtr<IOVMapper>(static_cast<IOVMapper*>(new TOVQuorvinTypeStatusMapper));
  }
};

class TInventoryAppletBrowser : public TPlugInBrowserDouble {
  OV_CLASS(TInventoryAppletBrowser, TPlugInBrowserDouble)
 public:
  using TPlugInBrowserDouble::TPlugInBrowserDouble;
  OleVariant ExecuteVerb(const QString& verbGUID, IDispatch* container) override {
    // A verb that no plug-in has gives an empty variant, which OpenApplet then reports as a
    // missing applet.
    ComPtr<IOVPlugIn> plugIn = FindPlugInByVerbGUID(verbGUID);
    return plugIn ? plugIn->FindVerbByGUID(verbGUID)->Execute(OleVariant(ComPtr<IDispatch>(container))) : OleVariant();
  }
};

class TInventoryAppletFixture
    : public TPlugInViewFixture<TOVInventoryAnalysisPlugIn, TInventoryAppletServices, TInventoryAppletBrowser> {
 protected:
  void SetUp() override {
    TPlugInViewFixture::SetUp();
    // A fatal failure in the base only returns from the base's own SetUp; without this check the
    // lines below would go on with a half-built fixture.
    if (HasFatalFailure()) return;
    const QDir resources(QStringLiteral(OV_CORE_RESOURCES));
    // The key of a bitmap is the file name up to its last dot, so "a.b.png" is found as "a.b".
    for (const QString& name : resources.entryList({QStringLiteral("*.png")}))
      services->Bitmaps[QFileInfo(name).completeBaseName()] = QImage(resources.filePath(name));
    services->Texts.insert(ReadStringTable(resources.filePath(QStringLiteral("strings.txt"))));
    m_core = ComPtr<IOVPlugIn>(static_cast<IOVPlugIn*>(new TOVCorePlugIn));
    Browser()->PlugIns.push_back(m_core);
    m_core->PlugInInit(VarArrayOf({OleVariant(g_dataAppletBrowser)}));
    Browser()->Available << ItemPickerVerbGUID << HorizonServiceVerbGUID << HorizonOptionsPageVerbGUID
                         << ColorServiceVerbGUID << ColorOptionsPageVerbGUID;
  }
  void TearDown() override {
    TPlugInViewFixture::TearDown();
    // Let go after the base teardown, so the core plug-in is still held while the base clears away
    // what it made.
    m_core.Reset();
  }
  static TInventoryAppletBrowser* Browser() {
    return dynamic_cast<TInventoryAppletBrowser*>(g_dataAppletBrowser.get());
  }
  // The applet of the verb, shown and marked made, as the program does.
  template <class T>
  T* OpenApplet(const QString& verbGUID) {
    auto* applet = dynamic_cast<T*>(Execute(verbGUID));
    // When the verb gives no form of type T, the logged texts are reported as failures, as they
    // may name the cause. The caller still gets null and has to assert on it.
    if (!applet)
      for (const auto& logged : services->Logged) ADD_FAILURE() << logged.second.toStdString();
    if (applet) {
      QueryTo<IOVAppletForm>(applet->FormControler()->GetUnknown())->Set_Constructed(true);
      applet->SetBounds(0, 0, 1000, 700);
      applet->Show();
    }
    QCoreApplication::processEvents();
    return applet;
  }
  void CloseApplet(TOVContainedForm* applet) {
    applet->ContainedInterface()->Close();
    // Work that Close has posted is delivered here, so the test goes on with the closing already
    // done.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }

 private:
  ComPtr<IOVPlugIn> m_core;
};
