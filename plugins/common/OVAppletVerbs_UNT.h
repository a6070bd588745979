#pragma once
// The applet verbs a plug-in adds from a table, one row a verb and the form
// it opens.

#include <initializer_list>

#include "framework/OVPlugIn_CO.h"

struct TOVAppletVerb {
  const QString& guid;
  int32_t name;
  OleVariant hint;  // null for none
  TOVContainedFormClass formClass;
  TOVVerbOptions options = {};
};

template <class T>
TOVContainedFormClass AppletForm() {
  return TOVContainedFormClass::Of<T>();
}

// Each row as an applet verb of plugIn, in no menu and with no data.
inline void AddAppletVerbs(TOVPlugIn& plugIn, std::initializer_list<TOVAppletVerb> verbs) {
  for (const TOVAppletVerb& verb : verbs)
    plugIn.AddVerb(verb.guid, verb.name, verb.hint, VerbTypeApplet, verb.formClass, OleVariant::Null(), verb.options,
                   {});
}
