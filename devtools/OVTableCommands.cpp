/*
 * Runs a schema method of a table and reports the outcome to the user. Both commands hand
 * RunCommand a member pointer and their own texts, so checking, running and telling happen in one
 * place and in one order.
 */
#include "devtools/OVTableCommands.h"

#include <QtCore/QString>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "data/OVDataSet_CMP.h"
#include "devtools/OVFieldEditors_DLG.h"

namespace {

constexpr int kInformationBox = 0x40;  // MB_ICONINFORMATION with MB_OK

// The box comes after the command has returned, so an exception from it reaches the caller with no
// box shown. False means either that nothing changed or that OVCheckTable gave no table.
bool RunCommand(TComponent* component, bool (TOVTable::*command)(), const QString& caption,
                const QString& changedText, const QString& unchangedText) {
  TOVTable* table = OVCheckTable(component);
  if (!table) return false;
  const bool changed = (table->*command)();
  LocApplicationMessageBox(changed ? changedText : unchangedText, caption, kInformationBox);
  return changed;
}

}  // namespace

bool OVSynchronizeFieldLengthsCommand(TComponent* component) {
  return RunCommand(component, &TOVTable::SynchronizeFieldLengths, QStringLiteral("Field Length Synchronization"),
                    QStringLiteral("Field lengths were synchronized."),
                    QStringLiteral("No field lengths needed to be synchronized."));
}

bool OVSetIndirectFieldsNonMandatoryCommand(TComponent* component) {
  return RunCommand(component, &TOVTable::SynchronizeWritableIndirectFields, QStringLiteral("Mandatory Field Check"),
                    QStringLiteral("Some indirect fields were set to non-mandatory."),
                    QStringLiteral("No fields were modified."));
}
