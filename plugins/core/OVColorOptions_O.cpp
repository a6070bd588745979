#include "plugins/core/OVColorOptions_O.h"

#include <algorithm>

#include "platform/com/Exceptions.h"

TOVColorOptionsInnerObject::TColorDef& TOVColorOptionsInnerObject::At(int32_t index) {
  if (index < 0 || index >= Get_Count()) throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
  return m_colors[size_t(index)];
}

TOVColorOptionsInnerObject::TColorDef* TOVColorOptionsInnerObject::Find(const QString& name) {
  auto it = std::find_if(m_colors.begin(), m_colors.end(),
                         [&](const TColorDef& def) { return def.name.compare(name, Qt::CaseInsensitive) == 0; });
  return it == m_colors.end() ? nullptr : &*it;
}

TColor TOVColorOptionsInnerObject::Get_Color(int32_t index) {
  return SafeCall([&] { return At(index).color; });
}

void TOVColorOptionsInnerObject::Set_Color(int32_t index, TColor value) {
  SafeCall([&] { At(index).color = value; });
}

int32_t TOVColorOptionsInnerObject::RegisterColor(const QString& name, const QString& caption, int32_t defaultColor,
                                                  bool followsPreference, int32_t group) {
  m_colors.push_back({name, caption, defaultColor, followsPreference, group, defaultColor});
  return Get_Count() - 1;
}

void TOVColorOptionsInnerObject::UnregisterColor(const QString& name) {
  if (TColorDef* def = Find(name)) m_colors.erase(m_colors.begin() + (def - m_colors.data()));
}

QString TOVColorOptionsInnerObject::Get_Name(int32_t index) {
  return SafeCall([&] { return At(index).name; });
}

void TOVColorOptionsInnerObject::Set_Name(int32_t index, const QString& value) {
  SafeCall([&] { At(index).name = value; });
}

void TOVColorOptionsInnerObject::Get_ColorByName(const QString& name, TColor& color) {
  if (const TColorDef* def = Find(name)) color = def->color;
}

void TOVColorOptionsInnerObject::Set_ColorByName(const QString& name, TColor value) {
  if (TColorDef* def = Find(name)) def->color = value;
}

QString TOVColorOptionsInnerObject::Get_Caption(int32_t index) {
  return SafeCall([&] { return At(index).caption; });
}

void TOVColorOptionsInnerObject::Set_Caption(int32_t index, const QString& value) {
  SafeCall([&] { At(index).caption = value; });
}

TColor TOVColorOptionsInnerObject::Get_DefaultColor(int32_t index) {
  return SafeCall([&] { return At(index).defaultColor; });
}

void TOVColorOptionsInnerObject::Set_DefaultColor(int32_t index, TColor value) {
  SafeCall([&] { At(index).defaultColor = value; });
}

int32_t TOVColorOptionsInnerObject::Get_Group(int32_t index) {
  return SafeCall([&] { return At(index).group; });
}

void TOVColorOptionsInnerObject::Set_Group(int32_t index, int32_t value) {
  SafeCall([&] { At(index).group = value; });
}
