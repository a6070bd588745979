// The colour options object.
//
// - `TOVColorOptionsInnerObject` (`OVColorOptions_O`): a list of (name, owned `TOVColorDef`). A colour registered
//   as following a preference named by a key of the colour preference table takes the table's default and caption
//   and is read (`GetPreferenceDef`, default as decimal text; empty means the default) and written
//   (`SetPreference`, decimal text) through the preferences service on every `Get_Color`/`Set_Color`; any other
//   registration is a private colour, persisted as the integer option of its name.

#include "plugins/core/OVColorOptions_O.h"

#include "platform/com/Exceptions.h"
#include "plugins/core/OVColorPrefs_UNT.h"

// The reference points into the vector: registering or unregistering a colour can invalidate it,
// so use it at once and don't keep it.
TOVColorOptionsInnerObject::TEntry& TOVColorOptionsInnerObject::At(int32_t index) {
  if (index < 0 || index >= Get_Count()) throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
  return m_colors[size_t(index)];
}

// RegisterColor does not look for duplicates, so a second entry with the same name can be reached
// by index only.
int32_t TOVColorOptionsInnerObject::Find(const QString& name) const {
  for (size_t i = 0; i < m_colors.size(); ++i)
    if (m_colors[i].Name.compare(name, Qt::CaseInsensitive) == 0) return int32_t(i);
  return -1;
}

ComPtr<IOVPreferencesService> TOVColorOptionsInnerObject::Preferences() {
  // Only a successful lookup is cached; after a failure the next call asks the browser form again.
  if (!m_preferences)
    if (ComPtr<IOVBrowserForm> browser = GetBrowserForm()) m_preferences = browser.Query<IOVPreferencesService>();
  if (!m_preferences) throw Exception(QStringLiteral("The preferences service is not available"));
  return m_preferences;
}

ComPtr<IOVIntlService> TOVColorOptionsInnerObject::Intl() {
  if (!m_intl)
    if (ComPtr<IOVBrowserForm> browser = GetBrowserForm()) m_intl = browser.Query<IOVIntlService>();
  // May be null, unlike Preferences(), which throws: a missing caption is tolerable, a missing
  // preference store is not.
  return m_intl;
}

TColor TOVColorOptionsInnerObject::ReadPreference(const QString& key, TColor defaultColor) {
  QString text;
  OleCheck(Preferences()->GetPreferenceDef(OleVariant(key), QString::number(defaultColor), text));
  // The text is a plain decimal number, so pure red, 255 as a TColor, is "255". Other text makes
  // StrToInt throw, and callers see that as a failed read.
  return text.isEmpty() ? defaultColor : StrToInt(text);
}

TColor TOVColorOptionsInnerObject::ColorOf(TEntry& entry) {
  // The entry's name doubles as the preference key. Reading afresh each time lets a change made
  // elsewhere show at once; for such an entry Def->Color is not consulted.
  return entry.Def->FollowsPreference ? ReadPreference(entry.Name, entry.Def->DefaultColor) : entry.Def->Color;
}

TColor TOVColorOptionsInnerObject::Get_Color(int32_t index) {
  return SafeCall([&] { return ColorOf(At(index)); });
}

void TOVColorOptionsInnerObject::Set_Color(int32_t index, TColor value) {
  SafeCall([&] {
    TEntry& entry = At(index);
    if (entry.Def->FollowsPreference)
      OleCheck(Preferences()->SetPreference(OleVariant(entry.Name), QString::number(value)));
    else
      entry.Def->Color = value;
  });
}

int32_t TOVColorOptionsInnerObject::RegisterColor(const QString& name, const QString& caption, int32_t defaultColor,
                                                  bool followsPreference, int32_t group) {
  return SafeCall([&] {
    // The definition is completed before it joins the list, so an exception on the way, such as
    // from ReadPreference, leaves the list unchanged.
    auto def = std::make_unique<TOVColorDef>();
    const int32_t pref = followsPreference ? GetColorPrefIndex(name) : -1;
    if (pref > 0) {
      const COVColorPref& record = COVColorPrefs[size_t(pref)];
      ComPtr<IOVIntlService> intl = Intl();
      def->Caption = intl ? intl->GetResMsg(record.CaptionID) : QString();
      def->DefaultColor = record.DefaultColor;
      def->Color = ReadPreference(name, record.DefaultColor);
    } else {
      def->Caption = caption;
      def->DefaultColor = defaultColor;
      def->Color = defaultColor;
    }
    // Records how the entry was resolved, not what the caller asked for; reading, writing and
    // persisting all branch on this flag.
    def->FollowsPreference = pref > 0;
    def->Group = group;
    m_colors.push_back({name, std::move(def)});
    // The new entry is last, so the third colour registered gets index 2.
    return Get_Count() - 1;
  });
}

void TOVColorOptionsInnerObject::UnregisterColor(const QString& name) {
  // Later entries move down by one: removing index 1 of four turns index 3 into 2, so indexes held
  // by callers must be fetched again. An unknown name is ignored.
  if (const int32_t index = Find(name); index >= 0) m_colors.erase(m_colors.begin() + index);
}

QString TOVColorOptionsInnerObject::Get_Name(int32_t index) {
  return SafeCall([&] { return At(index).Name; });
}

void TOVColorOptionsInnerObject::Set_Name(int32_t index, const QString& value) {
  // Renaming also changes where the colour lives: the preference key of a following entry, the
  // option name of a private one.
  SafeCall([&] { At(index).Name = value; });
}

void TOVColorOptionsInnerObject::Get_ColorByName(const QString& name, TColor& color) {
  SafeCall([&] {
    // For an unknown name the caller's variable keeps its value, so set it beforehand.
    if (const int32_t index = Find(name); index >= 0) color = ColorOf(m_colors[size_t(index)]);
  });
}

void TOVColorOptionsInnerObject::Set_ColorByName(const QString& name, TColor value) {
  if (const int32_t index = Find(name); index >= 0) m_colors[size_t(index)].Def->Color = value;
}

QString TOVColorOptionsInnerObject::Get_Caption(int32_t index) {
  return SafeCall([&] { return At(index).Def->Caption; });
}

void TOVColorOptionsInnerObject::Set_Caption(int32_t index, const QString& value) {
  SafeCall([&] { At(index).Def->Caption = value; });
}

TColor TOVColorOptionsInnerObject::Get_DefaultColor(int32_t index) {
  return SafeCall([&] { return At(index).Def->DefaultColor; });
}

void TOVColorOptionsInnerObject::Set_DefaultColor(int32_t index, TColor value) {
  // Leaves a private entry's current colour alone, but changes what a following entry yields while
  // its preference is empty.
  SafeCall([&] { At(index).Def->DefaultColor = value; });
}

int32_t TOVColorOptionsInnerObject::Get_Group(int32_t index) {
  return SafeCall([&] { return At(index).Def->Group; });
}

void TOVColorOptionsInnerObject::Set_Group(int32_t index, int32_t value) {
  SafeCall([&] { At(index).Def->Group = value; });
}

void TOVColorOptionsInnerObject::SaveOptions(TRegistry& registry) {
  TOVOptionsInnerObject::SaveOptions(registry);
  for (const TEntry& entry : m_colors)
    if (!entry.Def->FollowsPreference) SaveIntegerOption(registry, entry.Name, entry.Def->Color);
}

void TOVColorOptionsInnerObject::LoadOptions(TRegistry& registry) {
  TOVOptionsInnerObject::LoadOptions(registry);
  // Reaches only colours already registered, so register them before loading. The current colour
  // is passed along as the fallback.
  for (TEntry& entry : m_colors)
    if (!entry.Def->FollowsPreference)
      entry.Def->Color = LoadIntegerOption(registry, entry.Name, entry.Def->Color);
}
