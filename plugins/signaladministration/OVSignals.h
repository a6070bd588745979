#pragma once
// The client's model of a signal: its classes by what it watches, the
// catalogue of signal types, the name by which the server knows a type and
// the conversion of limits between display and server units.

#include <QtCore/QString>
#include <functional>
#include <memory>
#include <vector>

#include "ovsignaladministrationmodel_export.h"

// Kinds of a limit.
enum : uint8_t { SignalLimitUnset = 0, SignalLimitNone = 1, SignalLimitParameter = 2, SignalLimitValue = 3 };
// Engines of an engine signal.
enum : uint8_t { SignalEngineNone = 0, SignalEngineRequirements = 1, SignalEnginePlanning = 2 };

class OVSIGNALADMINISTRATIONMODEL_EXPORT TOVSADSignal {
 public:
  static constexpr double DefaultCheckInterval = 600;  // seconds
  static constexpr double LeastCheckInterval = 300;

  TOVSADSignal() = default;
  TOVSADSignal(const TOVSADSignal& source);
  virtual ~TOVSADSignal() = default;
  TOVSADSignal& operator=(const TOVSADSignal&) = delete;

  virtual QString GetDescription() const;
  virtual bool IsValid() const;
  virtual std::unique_ptr<TOVSADSignal> Clone() const { return std::make_unique<TOVSADSignal>(*this); }
  virtual void Clear();

  // Stores values below the least interval as the least.
  void SetCheckInterval(double seconds);
  double CheckInterval() const { return m_checkInterval; }

  QString Comment;
  uint8_t SignalType = 0;
  QString TypeCaption;
  int32_t Priority = 0;
  bool Blinking = false;
  bool Raised = false;
  int32_t ServerID = -1;  // not copied
  bool Paused = false;

 private:
  double m_checkInterval = DefaultCheckInterval;
};

class OVSIGNALADMINISTRATIONMODEL_EXPORT TOVEngineSignal : public TOVSADSignal {
 public:
  TOVEngineSignal() = default;
  TOVEngineSignal(const TOVEngineSignal&) = default;
  explicit TOVEngineSignal(const TOVSADSignal& source);
  bool IsValid() const override;
  std::unique_ptr<TOVSADSignal> Clone() const override { return std::make_unique<TOVEngineSignal>(*this); }
  void Clear() override;

  uint8_t Engine = SignalEngineNone;
  QString EngineCaption;
};

class OVSIGNALADMINISTRATIONMODEL_EXPORT TOVDBSignal : public TOVSADSignal {
 public:
  TOVDBSignal() = default;
  TOVDBSignal(const TOVDBSignal&) = default;
  explicit TOVDBSignal(const TOVSADSignal& source);
  bool IsValid() const override;
  std::unique_ptr<TOVSADSignal> Clone() const override { return std::make_unique<TOVDBSignal>(*this); }
  void Clear() override;

  int32_t ObjectID = -1;
  QString ObjectText;
};

class OVSIGNALADMINISTRATIONMODEL_EXPORT TOVDBHorizonSignal : public TOVDBSignal {
 public:
  static constexpr int32_t DefaultHorizon = 604800;  // 7 days
  TOVDBHorizonSignal() = default;
  TOVDBHorizonSignal(const TOVDBHorizonSignal&) = default;
  explicit TOVDBHorizonSignal(const TOVSADSignal& source);
  bool IsValid() const override;
  std::unique_ptr<TOVSADSignal> Clone() const override { return std::make_unique<TOVDBHorizonSignal>(*this); }
  void Clear() override;

  int32_t Horizon = DefaultHorizon;
};

class OVSIGNALADMINISTRATIONMODEL_EXPORT TOVParamSignal : public TOVDBSignal {
 public:
  TOVParamSignal() = default;
  TOVParamSignal(const TOVParamSignal& source) : TOVParamSignal(static_cast<const TOVSADSignal&>(source)) {}
  explicit TOVParamSignal(const TOVSADSignal& source);
  QString GetDescription() const override;
  bool IsValid() const override;
  std::unique_ptr<TOVSADSignal> Clone() const override { return std::make_unique<TOVParamSignal>(*this); }
  void Clear() override;

  // A kind other than the one set empties the limit's text.
  void SetMinKind(uint8_t kind);
  void SetMaxKind(uint8_t kind);
  uint8_t MinKind() const { return m_minKind; }
  uint8_t MaxKind() const { return m_maxKind; }

  QString MinText, MaxText;
  double MinValue = 0, MaxValue = 0;
  QString UnitText;

 protected:
  // The object part of the description.
  virtual QString ObjectPart() const;

 private:
  uint8_t m_minKind = SignalLimitNone, m_maxKind = SignalLimitNone;
};

class OVSIGNALADMINISTRATIONMODEL_EXPORT TOVHorizonSignal : public TOVParamSignal {
 public:
  TOVHorizonSignal() = default;
  TOVHorizonSignal(const TOVHorizonSignal& source) : TOVHorizonSignal(static_cast<const TOVSADSignal&>(source)) {}
  explicit TOVHorizonSignal(const TOVSADSignal& source);
  bool IsValid() const override;
  std::unique_ptr<TOVSADSignal> Clone() const override { return std::make_unique<TOVHorizonSignal>(*this); }
  void Clear() override;

  int32_t Horizon = TOVDBHorizonSignal::DefaultHorizon;
};

class OVSIGNALADMINISTRATIONMODEL_EXPORT TOVTwinSignal : public TOVHorizonSignal {
 public:
  TOVTwinSignal() = default;
  TOVTwinSignal(const TOVTwinSignal& source) : TOVTwinSignal(static_cast<const TOVSADSignal&>(source)) {}
  explicit TOVTwinSignal(const TOVSADSignal& source);
  bool IsValid() const override;
  std::unique_ptr<TOVSADSignal> Clone() const override { return std::make_unique<TOVTwinSignal>(*this); }
  void Clear() override;

  int32_t TwinObjectID = -1;
  QString TwinObjectText;

 protected:
  QString ObjectPart() const override;
};

class OVSIGNALADMINISTRATIONMODEL_EXPORT TOVBucketSignal : public TOVHorizonSignal {
 public:
  TOVBucketSignal() = default;
  TOVBucketSignal(const TOVBucketSignal& source) : TOVBucketSignal(static_cast<const TOVSADSignal&>(source)) {}
  explicit TOVBucketSignal(const TOVSADSignal& source);
  bool IsValid() const override;
  std::unique_ptr<TOVSADSignal> Clone() const override { return std::make_unique<TOVBucketSignal>(*this); }
  void Clear() override;

  uint8_t BucketType = 0;
};

// The catalogue: a row per type (type 28 has one key per engine; 29 none).
struct TOVSignalTypeRow {
  uint8_t type;
  int32_t caption;  // its message
  const char* key;
  std::unique_ptr<TOVSADSignal> (*create)();
  bool suffixed;  // named with the limit watched
};
OVSIGNALADMINISTRATIONMODEL_EXPORT const std::vector<TOVSignalTypeRow>& SignalCatalogue();

// Messages of the engines' captions.
enum : int32_t { SSignalPlanningEngine = 15029, SSignalRequirementsEngine = 15030 };

// The server's name of the signal; empty for a type without one.
OVSIGNALADMINISTRATIONMODEL_EXPORT QString BuildSignalName(const TOVSADSignal& signal);
// A new signal of the row the name gives (without regard to case), its
// caption by message; none for an unknown name (unknown is told its name).
OVSIGNALADMINISTRATIONMODEL_EXPORT std::unique_ptr<TOVSADSignal> ParseSignalName(
    const QString& name, const std::function<QString(int32_t)>& message,
    const std::function<void(const QString&)>& unknown);

// A signal with both limits becomes two, one limit each: the lower stays in
// signal (none when it has no lower limit), the upper one is returned.
OVSIGNALADMINISTRATIONMODEL_EXPORT std::unique_ptr<TOVSADSignal> SplitMinMaxSignal(std::unique_ptr<TOVSADSignal>& signal);

// The limits in server units: days as seconds (types 1-13), percent as
// fractions (23, 25, 27), others unchanged; 0 for a signal without limits.
OVSIGNALADMINISTRATIONMODEL_EXPORT double GetServerMinValue(const TOVSADSignal& signal);
OVSIGNALADMINISTRATIONMODEL_EXPORT double GetServerMaxValue(const TOVSADSignal& signal);
// The watched limit becomes the value given in server units (the other
// none); its text is the value as format gives it.
OVSIGNALADMINISTRATIONMODEL_EXPORT void SetMinFromServer(TOVSADSignal& signal, double value,
                                                        const std::function<QString(double)>& format);
OVSIGNALADMINISTRATIONMODEL_EXPORT void SetMaxFromServer(TOVSADSignal& signal, double value,
                                                        const std::function<QString(double)>& format);
