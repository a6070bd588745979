/*
 * Gives each parameter item its display name and ties the collection to its dialog, which it
 * reports as owner.
 */
#include "pickers/OVParamOverride_O.h"

#include "pickers/OVParamOverrideDialog_CMP.h"

QString TOVParamOverride::DisplayName() const { return m_paramFieldName + QStringLiteral(", ") + ClassName(); }

TOVParamsOverride::TOVParamsOverride(TOVParamOverrideDialog* dialog)
    : TCollection(TCollectionItemClass::Of<TOVParamOverride>()), m_dialog(dialog) {}

TPersistent* TOVParamsOverride::Owner() const { return m_dialog; }
