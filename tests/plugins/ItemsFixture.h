/*
 * Puts the plug-ins, images and texts in place that an Items applet needs, opens the applet and
 * finds the forms hosted in its panels. SetUp runs after the base fixture's, because it fills the
 * services and the browser the base provides. A test then calls OpenItems, drives the form, waits
 * with Settle where a choice takes effect later, and ends with Close.
 */
#pragma once
// The Items applet among doubles of the main window over the small demo, with
// the core plug-in (whose item selector it hosts) beside the material
// management plug-in.

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include "controls/OVAppletTool_CMP.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/core/OVItemPickerForm_FRM.h"
#include "plugins/materialmanagement/OVItemForm_FRM.h"
#include "tests/plugins/ItemDetailFixture.h"

class ItemsFixture : public ItemDetailFixture {
 protected:
  void SetUp() override {
    ItemDetailFixture::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it is checked before
    // services and Browser() are used.
    if (HasFatalFailure()) return;
    const QDir resources(QStringLiteral(OV_CORE_RESOURCES));
    // The key is the file name up to its last dot: a.b.png is stored under a.b.
    for (const QString& name : resources.entryList({QStringLiteral("*.png")}))
      services->Bitmaps[QFileInfo(name).completeBaseName()] = QImage(resources.filePath(name));
    services->Texts.insert(ReadStringTable(resources.filePath(QStringLiteral("strings.txt"))));
    m_core = ComPtr<IOVPlugIn>(static_cast<IOVPlugIn*>(new TOVCorePlugIn));
    Browser()->PlugIns.push_back(m_core);
    m_core->PlugInInit(VarArrayOf({OleVariant(g_dataAppletBrowser)}));
    Browser()->Available << ItemDetailVerbGUID << ItemPickerVerbGUID;
  }
  void TearDown() override {
    // The base is torn down first, while m_core still holds the plug-in.
    ItemDetailFixture::TearDown();
    m_core.Reset();
  }
  TOVItemForm* OpenItems() {
    auto* items = dynamic_cast<TOVItemForm*>(Execute(ItemsVerbGUID));
    if (items) items->Show();
    QCoreApplication::processEvents();
    return items;
  }
  static TOVItemPickerForm* SelectorOf(TOVItemForm* items) {
    for (QObject* child : items->ItemPickerAppletHostPanel->children())
      if (auto* form = dynamic_cast<TOVItemPickerForm*>(child)) return form;
    return nullptr;
  }
  static TOVItemDetailForm* DetailOf(TOVItemForm* items) {
    for (QObject* child : items->ItemDetailAppletHostPanel->children())
      if (auto* form = dynamic_cast<TOVItemDetailForm*>(child)) return form;
    return nullptr;
  }
  void Settle() {
    QTest::qWait(700);
    QCoreApplication::processEvents();
  }
  void Close(TOVItemForm* items) {
    items->ContainedInterface()->Close();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }

 private:
  ComPtr<IOVPlugIn> m_core;
};
