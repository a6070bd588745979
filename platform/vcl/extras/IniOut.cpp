/*
 * Carries property values between components and the registry as text. Load and Save parse the
 * whole item list first, then take the items in turn: ComponentNamed finds the component,
 * PropertyOf gives a getter and setter, and the registry value is read or written. An unknown
 * component or property raises in mid-run and leaves earlier items applied. Setters report
 * unusable text by a conversion or variant error, which Load answers with the item's default.
 */
#include "platform/vcl/extras/IniOut.h"

#include <array>

#include "platform/com/Exceptions.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Filer.h"
#include "platform/vcl/StringLists.h"

namespace {

// A control's bounds, or a published property of the component's class.
struct TPropertyAccess {
  std::function<QString()> Get;
  std::function<void(const QString&)> Set;
};

// Gives an empty access for a name other than these four, compared with case, which sends
// PropertyOf on to the published properties. The functions refer to the control and must not
// outlive it.
TPropertyAccess GeometryProperty(TControl& control, const QString& name) {
  // The bounds SetBounds takes: a window's frame place and client size.
  static const QStringList parts = {QStringLiteral("Left"), QStringLiteral("Top"), QStringLiteral("Width"),
                                    QStringLiteral("Height")};
  const int part = int(parts.indexOf(name));
  if (part < 0) return {};
  // Read afresh at each call, so setting one number keeps the other three as they are then.
  const auto bounds = [&control] {
    return std::array<int, 4>{control.Left(), control.Top(), control.Width(), control.Height()};
  };
  return {[bounds, part] { return QString::number(bounds()[size_t(part)]); },
          [&control, bounds, part](const QString& text) {
            bool ok = false;
            const int value = text.trimmed().toInt(&ok);
            if (!ok) throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
            std::array<int, 4> b = bounds();
            // With bounds 10, 20, 200, 100, the text "300" for Width (part 2) gives SetBounds(10,
            // 20, 300, 100).
            b[size_t(part)] = value;
            control.SetBounds(b[0], b[1], b[2], b[3]);
          }};
}

TPropertyAccess PropertyOf(TComponent& component, const QString& name) {
  if (auto* control = dynamic_cast<TControl*>(&component))
    if (TPropertyAccess access = GeometryProperty(*control, name); access.Get) return access;
  // A property needs both a getter and a setter to be found, even for Save, which just reads.
  for (const TPublishedProperty* property : PublishedProperties(*component.ClassType()))
    if (property->Name == name && property->Get && property->Set)
      return {[&component, property] { return property->Get(component).ToString(); },
              [&component, property](const QString& text) { property->Set(component, OleVariant(text)); }};
  throw EInvalidOperation(QStringLiteral("%1 has no property %2").arg(component.Name(), name));
}

}  // namespace

struct TIniOut::TItem {
  QString Component, Property, Default, Key, Value;
  bool LoadOnly = false;
};

TIniOut::TIniOut(TComponent* owner) : TComponent(owner), m_items(std::make_unique<TStringList>()) {}

TIniOut::~TIniOut() = default;

TStrings& TIniOut::Items() const { return *m_items; }

std::vector<TIniOut::TItem> TIniOut::ParsedItems() const {
  if (!m_fileName.isEmpty())
    throw EInvalidOperation(QStringLiteral("Properties can only be kept in the registry, not in ") + m_fileName);
  std::vector<TItem> items;
  for (int i = 0; i < m_items->Count(); ++i) {
    const QStringList fields = m_items->Strings(i).split(QLatin1Char(';'));
    if (fields.size() < 5)
      throw EInvalidOperation(QStringLiteral("The property item \"%1\" has fewer than five fields").arg(m_items->Strings(i)));
    // The sixth field is not read. value(6) is empty when the seventh is absent, so shorter items
    // are saved too.
    items.push_back({fields[0], fields[1], fields[2], fields[3], fields[4], fields.value(6).trimmed() == u"1"});
  }
  return items;
}

TComponent* TIniOut::ComponentNamed(const QString& name) const {
  TComponent* owner = Owner();
  if (!owner) return nullptr;
  // A second open instance of a form is named with "_" and a number after.
  const QString ownerName = owner->Name();
  if (ownerName.compare(name, Qt::CaseInsensitive) == 0) return owner;
  // For the name "Main", an owner called "Main_2" leaves "2" and matches; "Main_x" goes on to
  // FindComponent.
  if (ownerName.startsWith(name + QLatin1Char('_'), Qt::CaseInsensitive)) {
    bool numbered = false;
    ownerName.mid(name.size() + 1).toInt(&numbered);
    if (numbered) return owner;
  }
  return owner->FindComponent(name);
}

void TIniOut::Load() {
  TRegistry registry;
  registry.SetRootKey(m_registryRoot);
  for (const TItem& item : ParsedItems()) {
    TComponent* component = ComponentNamed(item.Component);
    if (!component) throw EInvalidOperation(QStringLiteral("There is no component %1").arg(item.Component));
    const TPropertyAccess access = PropertyOf(*component, item.Property);
    QString text = item.Default;
    // A value that is not a string counts as missing. An empty stored string still replaces a
    // default: for Width it fails to convert, and the default is set after all.
    if (registry.OpenKeyReadOnly(item.Key) && registry.GetDataType(item.Value) == rdString)
      text = registry.ReadString(item.Value);
    registry.CloseKey();
    // Nothing stored and no default leaves the property as it is.
    if (text.isEmpty() && item.Default.isEmpty()) continue;
    // A stored text that does not fit the property gives way to the default.
    try {
      access.Set(text);
    } catch (const EConvertError&) {
      // A default that does not convert either raises out of Load.
      if (!item.Default.isEmpty()) access.Set(item.Default);
    } catch (const EVariantError&) {
      if (!item.Default.isEmpty()) access.Set(item.Default);
    }
  }
}

void TIniOut::Save() {
  TRegistry registry;
  registry.SetRootKey(m_registryRoot);
  for (const TItem& item : ParsedItems()) {
    if (item.LoadOnly) continue;
    TComponent* component = ComponentNamed(item.Component);
    if (!component) throw EInvalidOperation(QStringLiteral("There is no component %1").arg(item.Component));
    // Read before the key is opened, so an unknown property raises without touching the registry
    // for this item.
    const QString text = PropertyOf(*component, item.Property).Get();
    if (!registry.OpenKey(item.Key, true))
      throw EInvalidOperation(QStringLiteral("Cannot open the registry key ") + item.Key);
    registry.WriteString(item.Value, text);
    registry.CloseKey();
  }
}
