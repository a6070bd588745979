/*
 * Loads texts and bitmaps from disk into a services double, then opens dialogs against one applet
 * and tracks them weakly until teardown. Message box texts gather in a list that lasts for the
 * whole test, so a test running several cases clears it before each one.
 */
#pragma once
// The resource dialogs opened from a demo data applet over the small demo
// database, with services that do real date arithmetic and hold the supply
// management plug-in's texts; message boxes are answered and recorded.

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include "foundation/OVDateConversion_UNT.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Resources.h"
#include "plugins/supplymanagement/OVPeriodEditionDialog_FRM.h"
#include "tests/osframework/DataAppletFixture.h"

// The services with the real date arithmetic and the plug-in's texts.
class TResourceServices : public TFormServicesDouble {
 public:
  TResourceServices() {
    const QFileInfo strings(QStringLiteral(OV_SUPPLY_STRINGS));
    Texts = ReadStringTable(strings.filePath());
    // The class-type names are the shell's.
    Texts.insert(ReadStringTable(strings.dir().filePath(QStringLiteral("../../../shell/resources/strings.txt"))));
    const QDir resources = strings.dir();
    for (const QString& name : resources.entryList({QStringLiteral("COVBMP_CLASS_*.png")}))
      Bitmaps[QFileInfo(name).completeBaseName()] = QImage(resources.filePath(name));
  }
  // Going through UTC makes the seconds elapsed time: where clocks jump from 02:00 to 03:00, 01:00
  // plus 28800 s gives 10:00, not 09:00.
  double AddSeconds(double date, int32_t seconds) override {
    return ::ConvertUTCToDateTime(::ConvertDateTimeToUTC(date) + seconds);
  }
  QString FmtMsg(int32_t id, const OleVariant& params) override {
    return QString(Texts.value(id)).replace(QStringLiteral("%0:s"), params.GetElement(0).ToString());
  }
};

class ResourceDialogsTest : public DataAppletFixture {
 protected:
  TFormServicesDouble* CreateServices() override { return new TResourceServices; }
  void SetUp() override {
    DataAppletFixture::SetUp();
    // A fatal assertion in the base SetUp returns only from that function, so the state must be
    // checked before going on.
    if (HasFatalFailure()) return;
    opener = Sites(QStringLiteral("Sites"));
    m_hook = std::make_unique<TModalDialogHookScope>([this](const TModalDialog& dialog) {
      shown << dialog.Text;
      return int(mrOk);
    });
  }
  void TearDown() override {
    // Closing or the posted events may already delete a dialog; the QPointer then turns null,
    // hence the second test before Free. The hook is reset only afterwards, so a message box
    // raised while closing is still answered.
    for (QPointer<TOVModalForm>& dialog : m_dialogs)
      if (dialog) {
        if (!dialog->IsClosing) dialog->ContainedInterface()->Close();
        QCoreApplication::sendPostedEvents();
        if (dialog) dialog->Free();
      }
    m_hook.reset();
    DataAppletFixture::TearDown();
  }
  template <class T>
  T* Dialog(const char* name) {
    T* dialog = TOVForm::Create<T>(TOVContainedFormArgs{QString::fromLatin1(name), Intf(opener), {}, 0, {}});
    m_dialogs.emplace_back(dialog);
    return dialog;
  }
  QString Text(int32_t id) const { return services->Texts.value(id); }
  // Looks up one record by exact match on the given field; no match yields COVAPIInvalidRecordID,
  // which callers can assert on.
  int32_t IdOf(const char* className, const QString& code, const char* field = "code") {
    TOVTable table(nullptr);
    table.SetTransaction(opener->BRTriggerTransaction.get());
    table.SetTableName(QString::fromLatin1(className));
    AddOVFilter(table, QString::fromLatin1(field), ovapicoEqual, OleVariant(code))->ExactMatch = true;
    table.Open();
    return table.IsEmpty() ? COVAPIInvalidRecordID : table.GetRecordID();
  }

  TDemoSitesApplet* opener = nullptr;
  QStringList shown;

 private:
  std::unique_ptr<TModalDialogHookScope> m_hook;
  std::vector<QPointer<TOVModalForm>> m_dialogs;
};

