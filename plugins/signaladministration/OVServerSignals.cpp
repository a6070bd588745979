#include "plugins/signaladministration/OVServerSignals.h"

namespace {

bool LimitSourceType(uint8_t type) { return type >= 1 && type <= 14; }

// Argument field types of numbers and of object ids.
bool Whole(int32_t fieldType) { return fieldType == OA_TYPE_INTEGER || fieldType == OA_TYPE_DURATION; }
bool ObjectField(int32_t fieldType) { return fieldType == OA_TYPE_RECORD_ID || fieldType == OA_TYPE_REFERENCE; }

}  // namespace

std::unique_ptr<TOVSADSignal> ReadServerSignal(IOVSignal& server, const TOVSignalReadContext& context) {
  const QString name = server.Get_Name();
  std::unique_ptr<TOVSADSignal> signal = ParseSignalName(name, context.message, context.unknown);
  if (!signal) return nullptr;
  signal->ServerID = server.Get_ID();
  signal->Raised = server.Get_Raised();
  signal->Paused = !server.Get_Active();
  signal->SetCheckInterval(server.Get_CheckInterval());
  int32_t index = 0;
  const auto next = [&] { return server.Get_Arguments(index++); };
  const uint8_t type = signal->SignalType;
  const auto message = [&](int32_t id) { return context.message ? context.message(id) : QString(); };
  if (auto* h = dynamic_cast<TOVHorizonSignal*>(signal.get()))
    h->Horizon = next()->Get_Value().ToInteger();
  else if (auto* d = dynamic_cast<TOVDBHorizonSignal*>(signal.get()))
    d->Horizon = next()->Get_Value().ToInteger();
  if (auto* p = dynamic_cast<TOVParamSignal*>(signal.get())) {
    if (LimitSourceType(type)) {
      const int32_t source = next()->Get_Value().ToInteger();
      if (source == 2) {
        p->SetMaxKind(SignalLimitParameter);
        p->SetMinKind(SignalLimitNone);
        p->MaxText = message(type == 14 ? SSignalMaxLevel : SSignalAcceptableLateness);
      } else if (source == 1) {
        p->SetMinKind(SignalLimitParameter);
        p->SetMaxKind(SignalLimitNone);
        p->MinText = message(SSignalSafetyStock);
      }
    }
    const ComPtr<IOVArgument> argument = next();
    const int32_t fieldType = argument->Get_FieldType();
    const double threshold =
        Whole(fieldType) || fieldType == OA_TYPE_DOUBLE ? argument->Get_Value().ToDouble() : 0.0;
    const QString lower = name.toLower();
    if ((lower.contains(u" early") || lower.contains(u" below")) && p->MinKind() != SignalLimitParameter)
      SetMinFromServer(*p, threshold, context.format);
    else if ((lower.contains(u" late") || lower.contains(u" above")) && p->MaxKind() != SignalLimitParameter)
      SetMaxFromServer(*p, threshold, context.format);
    if (type <= 13 || type == 15) p->UnitText = QStringLiteral("d");
    else if (type >= 19 && type <= 22) p->UnitText = context.currency;
    else if (type == 23 || type == 25 || type == 27) p->UnitText = QStringLiteral("%");
  }
  if (auto* d = dynamic_cast<TOVDBSignal*>(signal.get())) {
    d->ObjectID = next()->Get_Value().ToInteger();
    d->ObjectText = context.objectText ? context.objectText(d->ObjectID) : QString();
    if (d->ObjectText.isEmpty()) {
      d->ObjectText = message(SSignalNoObject);
      d->ObjectID = -1;
    }
    if (auto* p = dynamic_cast<TOVParamSignal*>(d); p && (type == 14 || type == 16 || type == 17 || type == 18))
      p->UnitText = context.objectUnit ? context.objectUnit(d->ObjectID) : QString();
  }
  if (auto* b = dynamic_cast<TOVBucketSignal*>(signal.get())) b->BucketType = uint8_t(next()->Get_Value().ToInteger());
  if (auto* e = dynamic_cast<TOVEngineSignal*>(signal.get()))
    e->EngineCaption = e->Engine == SignalEngineRequirements ? message(SSignalRequirementsEngine)
                       : e->Engine == SignalEnginePlanning   ? message(SSignalPlanningEngine)
                                                             : QString();
  signal->Comment = VarToStr(next()->Get_Value());
  signal->Priority = next()->Get_Value().ToInteger();
  return signal;
}

void CreateServerSignal(IOVSession& session, TOVSADSignal& signal) {
  ComPtr<TOVSignalInterface> server(new TOVSignalInterface);
  server->Set_Session(&session);
  const QString name = BuildSignalName(signal);
  if (name.isEmpty()) {
    server->Delete();
    return;
  }
  server->Set_Name(name);
  server->Set_Active(!signal.Paused);
  server->Set_CheckInterval(int32_t(signal.CheckInterval()));
  int32_t index = 0;
  const auto next = [&] { return server->Get_Arguments(index++); };
  if (auto* t = dynamic_cast<TOVTwinSignal*>(&signal)) next()->Set_Value(t->TwinObjectID);
  if (auto* h = dynamic_cast<TOVHorizonSignal*>(&signal))
    next()->Set_Value(h->Horizon);
  else if (auto* d = dynamic_cast<TOVDBHorizonSignal*>(&signal))
    next()->Set_Value(d->Horizon);
  if (auto* p = dynamic_cast<TOVParamSignal*>(&signal)) {
    if (LimitSourceType(signal.SignalType))
      next()->Set_Value(p->MinKind() == SignalLimitParameter ? 1 : p->MaxKind() == SignalLimitParameter ? 2 : 0);
    const double threshold = p->MinKind() == SignalLimitNone ? GetServerMaxValue(*p) : GetServerMinValue(*p);
    const ComPtr<IOVArgument> argument = next();
    if (Whole(argument->Get_FieldType()))
      argument->Set_Value(int32_t(threshold));
    else if (argument->Get_FieldType() == OA_TYPE_DOUBLE)
      argument->Set_Value(threshold);
  }
  if (auto* d = dynamic_cast<TOVDBSignal*>(&signal)) {
    const ComPtr<IOVArgument> argument = next();
    if (ObjectField(argument->Get_FieldType())) argument->Set_Value(d->ObjectID);
  }
  if (auto* b = dynamic_cast<TOVBucketSignal*>(&signal)) next()->Set_Value(int32_t(b->BucketType));
  next()->Set_Value(signal.Comment);
  next()->Set_Value(signal.Priority);
  server->Instanciate();
  // The proxy keeps the state given before it was made: the server's is set now.
  server->Set_Active(!signal.Paused);
  signal.ServerID = server->Get_ID();
}
