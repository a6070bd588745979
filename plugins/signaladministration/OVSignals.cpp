/*
 * Implements the signal classes, the catalogue of types and the translation between a signal and
 * the server's name and limit units. Each class copies, checks and clears its own fields after
 * calling its base, so a rule placed in TOVSADSignal holds for the descendants too. On the way
 * out, SplitMinMaxSignal leaves one limit per signal, BuildSignalName names it and
 * GetServerMinValue or GetServerMaxValue converts its number. On the way in, ParseSignalName
 * creates the signal with its type, and SetMinFromServer or SetMaxFromServer then fills the limit.
 * That order matters, since the conversions depend on SignalType.
 */
#include "plugins/signaladministration/OVSignals.h"

#include <algorithm>
#include <vector>

namespace {

// Gives the catalogue rows a plain function whose address fits their create pointer, whatever
// class T is; the result is owned through the base, which has a virtual destructor.
template <class T>
std::unique_ptr<TOVSADSignal> Make() {
  return std::make_unique<T>();
}

// The types whose limits are shown in days. They are also the ones named early and late instead of
// below and above.
bool DaysType(uint8_t type) { return type >= 1 && type <= 13; }
bool PercentType(uint8_t type) { return type == 23 || type == 25 || type == 27; }

}  // namespace

// TOVSADSignal -------------------------------------------------------------------

TOVSADSignal::TOVSADSignal(const TOVSADSignal& source)
    : Comment(source.Comment),
      SignalType(source.SignalType),
      TypeCaption(source.TypeCaption),
      Priority(source.Priority),
      Blinking(source.Blinking),
      Raised(source.Raised),
      Paused(source.Paused),
      m_checkInterval(source.m_checkInterval) {}

QString TOVSADSignal::GetDescription() const { return TypeCaption.isEmpty() ? QString() : TypeCaption + u' '; }

// Type 0 stands for no type chosen. The overrides start from this check, so a signal without a
// type fails in each class.
bool TOVSADSignal::IsValid() const { return SignalType != 0; }

// Leaves the signal invalid, as its type is 0 again. Overrides call their base's Clear first and
// then reset their own fields; a new field needs a line in its class's Clear and in its copying
// constructor.
void TOVSADSignal::Clear() {
  Comment.clear();
  SignalType = 0;
  TypeCaption.clear();
  Priority = 0;
  Blinking = Raised = Paused = false;
  ServerID = -1;
  m_checkInterval = DefaultCheckInterval;
}

void TOVSADSignal::SetCheckInterval(double seconds) { m_checkInterval = std::max(seconds, LeastCheckInterval); }

// TOVEngineSignal ----------------------------------------------------------------

TOVEngineSignal::TOVEngineSignal(const TOVSADSignal& source) : TOVSADSignal(source) {
  // The source may be of another class: the common part is taken over by the base, and the engine
  // only when the source has one. Otherwise the members keep their defaults, which lets a signal
  // be rebuilt as a different class.
  if (const auto* s = dynamic_cast<const TOVEngineSignal*>(&source)) {
    Engine = s->Engine;
    EngineCaption = s->EngineCaption;
  }
}

bool TOVEngineSignal::IsValid() const { return TOVSADSignal::IsValid() && Engine != SignalEngineNone; }

void TOVEngineSignal::Clear() {
  TOVSADSignal::Clear();
  Engine = SignalEngineNone;
  EngineCaption.clear();
}

// TOVDBSignal ----------------------------------------------------------------------

TOVDBSignal::TOVDBSignal(const TOVSADSignal& source) : TOVSADSignal(source) {
  if (const auto* s = dynamic_cast<const TOVDBSignal*>(&source)) {
    ObjectID = s->ObjectID;
    ObjectText = s->ObjectText;
  }
}

// Only -1 means that no object is chosen; an ObjectID of 0 passes.
bool TOVDBSignal::IsValid() const { return TOVSADSignal::IsValid() && ObjectID != -1; }

void TOVDBSignal::Clear() {
  TOVSADSignal::Clear();
  ObjectID = -1;
  ObjectText.clear();
}

// TOVDBHorizonSignal ------------------------------------------------------------------

constexpr int32_t kInvalidDuration = 2147483647;

TOVDBHorizonSignal::TOVDBHorizonSignal(const TOVSADSignal& source) : TOVDBSignal(source) {
  // A TOVHorizonSignal is not a TOVDBHorizonSignal, as they descend from TOVDBSignal separately.
  // Built from one, this signal keeps the default of 604800 seconds.
  if (const auto* s = dynamic_cast<const TOVDBHorizonSignal*>(&source)) Horizon = s->Horizon;
}

// The largest 32-bit value marks a horizon that is no duration; other values, 0 included, pass
// here.
bool TOVDBHorizonSignal::IsValid() const { return TOVDBSignal::IsValid() && Horizon != kInvalidDuration; }

void TOVDBHorizonSignal::Clear() {
  TOVDBSignal::Clear();
  Horizon = DefaultHorizon;
}

// TOVParamSignal ------------------------------------------------------------------------

TOVParamSignal::TOVParamSignal(const TOVSADSignal& source) : TOVDBSignal(source) {
  if (const auto* s = dynamic_cast<const TOVParamSignal*>(&source)) {
    // Kinds go before texts: a setter that changes the kind empties its text, so the reverse order
    // would lose a text just copied.
    SetMinKind(s->m_minKind);
    SetMaxKind(s->m_maxKind);
    MinText = s->MinText;
    MaxText = s->MaxText;
    MinValue = s->MinValue;
    MaxValue = s->MaxValue;
    UnitText = s->UnitText;
  }
}

QString TOVParamSignal::ObjectPart() const {
  return ObjectText.isEmpty() ? QString() : u'(' + ObjectText + QStringLiteral(") ");
}

// Reads as a range around the caption. With MinText 2, MaxText 5, UnitText days, caption Cover and
// object A1 it gives "2 days < Cover (A1) < 5 days"; a side with an empty text is left out
// together with its sign.
QString TOVParamSignal::GetDescription() const {
  QString text;
  if (!MinText.isEmpty()) text += MinText + u' ' + UnitText + QStringLiteral(" < ");
  if (!TypeCaption.isEmpty()) text += TypeCaption + u' ';
  text += ObjectPart();
  if (!MaxText.isEmpty()) text += QStringLiteral("< ") + MaxText + u' ' + UnitText;
  return text;
}

bool TOVParamSignal::IsValid() const {
  if (!TOVDBSignal::IsValid() || m_minKind == SignalLimitUnset || m_maxKind == SignalLimitUnset) return false;
  if (m_minKind == SignalLimitNone && m_maxKind == SignalLimitNone) return false;  // a watch needs a limit
  // Numbers are compared only when both limits are values, because a parameter limit has no number
  // here to compare. Equal limits pass: 5 and 5 is valid, 6 and 5 is not.
  return !(m_minKind == SignalLimitValue && m_maxKind == SignalLimitValue && MinValue > MaxValue);
}

void TOVParamSignal::Clear() {
  TOVDBSignal::Clear();
  // The kinds return to none, not to unset, which matches a newly created signal.
  m_minKind = m_maxKind = SignalLimitNone;
  MinText.clear();
  MaxText.clear();
  MinValue = MaxValue = 0;
  UnitText.clear();
}

void TOVParamSignal::SetMinKind(uint8_t kind) {
  // The old text described a limit of the former kind. Setting the same kind again keeps the text,
  // and the number is left alone in both cases.
  if (kind != m_minKind) MinText.clear();
  m_minKind = kind;
}

void TOVParamSignal::SetMaxKind(uint8_t kind) {
  if (kind != m_maxKind) MaxText.clear();
  m_maxKind = kind;
}

// TOVHorizonSignal, TOVTwinSignal, TOVBucketSignal -----------------------------------------

TOVHorizonSignal::TOVHorizonSignal(const TOVSADSignal& source) : TOVParamSignal(source) {
  if (const auto* s = dynamic_cast<const TOVHorizonSignal*>(&source)) Horizon = s->Horizon;
}

bool TOVHorizonSignal::IsValid() const { return TOVParamSignal::IsValid() && Horizon != kInvalidDuration; }

void TOVHorizonSignal::Clear() {
  TOVParamSignal::Clear();
  Horizon = TOVDBHorizonSignal::DefaultHorizon;
}

TOVTwinSignal::TOVTwinSignal(const TOVSADSignal& source) : TOVHorizonSignal(source) {
  if (const auto* s = dynamic_cast<const TOVTwinSignal*>(&source)) {
    TwinObjectID = s->TwinObjectID;
    TwinObjectText = s->TwinObjectText;
  }
}

bool TOVTwinSignal::IsValid() const { return TOVHorizonSignal::IsValid() && TwinObjectID != -1; }

void TOVTwinSignal::Clear() {
  TOVHorizonSignal::Clear();
  TwinObjectID = -1;
  TwinObjectText.clear();
}

// The comma stays when just one of the two texts is present, so the reader can tell which one is
// absent: "(, B) " has only the twin.
QString TOVTwinSignal::ObjectPart() const {
  if (ObjectText.isEmpty() && TwinObjectText.isEmpty()) return QString();
  return u'(' + ObjectText + QStringLiteral(", ") + TwinObjectText + QStringLiteral(") ");
}

TOVBucketSignal::TOVBucketSignal(const TOVSADSignal& source) : TOVHorizonSignal(source) {
  if (const auto* s = dynamic_cast<const TOVBucketSignal*>(&source)) BucketType = s->BucketType;
}

// BucketType 0 means that no bucket size is chosen yet.
bool TOVBucketSignal::IsValid() const { return TOVHorizonSignal::IsValid() && BucketType != 0; }

void TOVBucketSignal::Clear() {
  TOVHorizonSignal::Clear();
  BucketType = 0;
}

// The catalogue and the server's names --------------------------------------------------------

const std::vector<TOVSignalTypeRow>& SignalCatalogue() {
  // Built once, on the first call, and shared by reference afterwards. ParseSignalName compares
  // keys whole, so changing a letter in one makes names with the former spelling unknown. Rows
  // marked true are those that create a TOVParamSignal or a descendant; keep the class and the
  // mark in step, since BuildSignalName decides by class whether to add a suffix.
  static const std::vector<TOVSignalTypeRow> rows = {
      {1, 15050, "co line based on commited date by co", Make<TOVParamSignal>, true},
      {2, 15051, "co line based on commited date by customer", Make<TOVHorizonSignal>, true},
      {3, 15052, "co line based on commited date by item", Make<TOVHorizonSignal>, true},
      {4, 15053, "co line based on requested date by co", Make<TOVParamSignal>, true},
      {5, 15054, "co line based on requested date by customer", Make<TOVHorizonSignal>, true},
      {6, 15055, "co line based on requested date by item", Make<TOVHorizonSignal>, true},
      {7, 15056, "purchase order by po", Make<TOVParamSignal>, true},
      {8, 15057, "purchase order by item", Make<TOVHorizonSignal>, true},
      {9, 15058, "manufacturing order by mo", Make<TOVParamSignal>, true},
      {10, 15059, "manufacturing order by item", Make<TOVHorizonSignal>, true},
      {11, 15060, "distribution order by do", Make<TOVParamSignal>, true},
      {12, 15061, "distribution order by item", Make<TOVHorizonSignal>, true},
      {13, 15062, "any supply order by item", Make<TOVHorizonSignal>, true},
      {14, 15063, "inventory quantity by item", Make<TOVHorizonSignal>, true},
      {15, 15064, "demand coverage by item", Make<TOVHorizonSignal>, true},
      {16, 15065, "atp by item", Make<TOVHorizonSignal>, true},
      {17, 15066, "inventory at the end by item", Make<TOVDBHorizonSignal>, false},
      {18, 15067, "demand exceed forecast by item", Make<TOVDBHorizonSignal>, false},
      {19, 15068, "profitability balance by site", Make<TOVBucketSignal>, true},
      {20, 15069, "inventory value by warehouse", Make<TOVHorizonSignal>, true},
      {21, 15070, "wip value by warehouse", Make<TOVHorizonSignal>, true},
      {22, 15071, "intransit value by warehouse", Make<TOVHorizonSignal>, true},
      {23, 15072, "production resource util by pr", Make<TOVBucketSignal>, true},
      {24, 15073, "storage util over min cost by storage", Make<TOVDBHorizonSignal>, false},
      {25, 15074, "total storage util by storage", Make<TOVHorizonSignal>, true},
      {26, 15075, "transport util over min cost by transport", Make<TOVDBHorizonSignal>, false},
      {27, 15076, "total transport util by transport", Make<TOVHorizonSignal>, true},
      {28, 15077, "mrp engine run", Make<TOVEngineSignal>, false},
      {28, 15077, "planning engine run", Make<TOVEngineSignal>, false},
      {30, 15078, "outstanding recommendation", Make<TOVDBHorizonSignal>, false},
  };
  return rows;
}

QString BuildSignalName(const TOVSADSignal& signal) {
  const uint8_t type = signal.SignalType;
  if (const auto* p = dynamic_cast<const TOVParamSignal*>(&signal)) {
    for (const TOVSignalTypeRow& row : SignalCatalogue())
      if (row.type == type) {
        // One name carries one limit, and the lower one wins when both are set, hence
        // SplitMinMaxSignal beforehand. Type 14 with a lower limit becomes "inventory quantity by
        // item below"; type 1 with only an upper limit ends in " late".
        const bool lower = p->MinKind() != SignalLimitNone;
        const char* suffix = DaysType(type) ? (lower ? " early" : " late") : (lower ? " below" : " above");
        return QString::fromLatin1(row.key) + QLatin1StringView(suffix);
      }
    return QString();
  }
  if (dynamic_cast<const TOVDBHorizonSignal*>(&signal)) {
    // The class alone is not enough: a type that belongs to another class gets no name, instead of
    // a key lacking its suffix.
    if (type != 17 && type != 18 && type != 24 && type != 26 && type != 30) return QString();
    for (const TOVSignalTypeRow& row : SignalCatalogue())
      if (row.type == type) return QString::fromLatin1(row.key);
    return QString();
  }
  // Both engines share type 28, so a search by type would stop at the first row; the engine
  // decides instead. Without an engine the name is empty.
  if (const auto* e = dynamic_cast<const TOVEngineSignal*>(&signal); e && type == 28) {
    if (e->Engine == SignalEngineRequirements) return QStringLiteral("mrp engine run");
    if (e->Engine == SignalEnginePlanning) return QStringLiteral("planning engine run");
  }
  return QString();
}

std::unique_ptr<TOVSADSignal> ParseSignalName(const QString& name, const std::function<QString(int32_t)>& message,
                                              const std::function<void(const QString&)>& unknown) {
  QString key = name;
  const auto ends = [&](const char* word) {
    // Finds the first occurrence of the word, which must also be the end of the name.
    const qsizetype at = name.indexOf(QLatin1StringView(word), 0, Qt::CaseInsensitive);
    return at >= 0 && at + qsizetype(qstrlen(word)) == name.size();
  };
  // The cut includes the space before the word: 4 + 1 letters for late, 5 + 1 for the others.
  // Names without a suffix stay whole. The suffix is not recorded in the signal, whose limits both
  // start as none.
  if (ends("late"))
    key.chop(5);
  else if (ends("early") || ends("above") || ends("below"))
    key.chop(6);
  for (const TOVSignalTypeRow& row : SignalCatalogue()) {
    if (key.compare(QLatin1StringView(row.key), Qt::CaseInsensitive) != 0) continue;
    std::unique_ptr<TOVSADSignal> signal = row.create();
    signal->SignalType = row.type;
    signal->TypeCaption = message ? message(row.caption) : QString();
    // The key tells the two rows of type 28 apart, as their type and caption are the same.
    if (auto* e = dynamic_cast<TOVEngineSignal*>(signal.get()))
      e->Engine = key.startsWith(u"mrp", Qt::CaseInsensitive) ? SignalEngineRequirements : SignalEnginePlanning;
    return signal;
  }
  if (unknown) unknown(name);
  return nullptr;
}

std::unique_ptr<TOVSADSignal> SplitMinMaxSignal(std::unique_ptr<TOVSADSignal>& signal) {
  auto* param = dynamic_cast<TOVParamSignal*>(signal.get());
  if (!param) return nullptr;
  // Cloned before anything is changed, so the copy still has the upper limit that is removed from
  // the original below. For limits 2 and 5, signal keeps 2 and the clone ends with 5.
  std::unique_ptr<TOVSADSignal> clone = signal->Clone();
  if (param->MinKind() == SignalLimitNone) {
    signal.reset();
  } else {
    param->SetMaxKind(SignalLimitNone);
    param->MaxValue = 0;
  }
  auto* upper = static_cast<TOVParamSignal*>(clone.get());
  // Without an upper limit there is nothing to return. If the lower one was none as well, signal
  // is already empty and the caller is left with neither.
  if (upper->MaxKind() == SignalLimitNone) return nullptr;
  upper->SetMinKind(SignalLimitNone);
  upper->MinValue = 0;
  return clone;
}

namespace {

// A limit of 3 days goes out as 259200 seconds, and 80 percent as 0.8.
double ToServer(uint8_t type, double value) {
  if (PercentType(type)) return value / 100;
  if (DaysType(type)) return value * 86400;
  return value;
}

// The inverse of ToServer: 259200 comes back as 3 days and 0.8 as 80. A type added to one group
// must convert in both directions.
double FromServer(uint8_t type, double value) {
  if (DaysType(type)) return value / 86400;
  if (PercentType(type)) return value * 100;
  return value;
}

}  // namespace

double GetServerMinValue(const TOVSADSignal& signal) {
  const auto* p = dynamic_cast<const TOVParamSignal*>(&signal);
  return p ? ToServer(signal.SignalType, p->MinValue) : 0;
}

double GetServerMaxValue(const TOVSADSignal& signal) {
  const auto* p = dynamic_cast<const TOVParamSignal*>(&signal);
  return p ? ToServer(signal.SignalType, p->MaxValue) : 0;
}

void SetMinFromServer(TOVSADSignal& signal, double value, const std::function<QString(double)>& format) {
  auto* p = dynamic_cast<TOVParamSignal*>(&signal);
  if (!p) return;
  // The kinds are set before the text, because a change of kind would empty it. MinValue is then
  // in display units, and the text is made from that converted number.
  p->SetMinKind(SignalLimitValue);
  p->SetMaxKind(SignalLimitNone);
  p->MinValue = FromServer(signal.SignalType, value);
  p->MinText = format ? format(p->MinValue) : QString::number(p->MinValue);
}

void SetMaxFromServer(TOVSADSignal& signal, double value, const std::function<QString(double)>& format) {
  auto* p = dynamic_cast<TOVParamSignal*>(&signal);
  if (!p) return;
  p->SetMaxKind(SignalLimitValue);
  p->SetMinKind(SignalLimitNone);
  p->MaxValue = FromServer(signal.SignalType, value);
  // Without a format the text is Qt's default form of the number, with six significant digits.
  p->MaxText = format ? format(p->MaxValue) : QString::number(p->MaxValue);
}
