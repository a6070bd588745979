#pragma once
// The broadcast service: subscribers connect to named channels (compared
// without regard to case) and every send reaches each of them in order of
// first connection. Subscribers are held without a counted reference.
// Failures go to the event-log service; callers never see one.

#include <memory>
#include <vector>

#include "framework/OVFrameworkServices_TLB.h"
#include "framework/OVService_CO.h"

class TOVBroadcastService : public TImplements<TOVService, IOVBroadcastService> {
  OV_CLASS(TOVBroadcastService, TOVService)
 public:
  bool ServiceInit(IOVServiceManager* serviceManager, const OleVariant& infos) override;

  void ConnectToChannel(const QString& channel, IOVBroadcastSubscriber* subscriber) override;
  void DisconnectFromChannel(const QString& channel, IOVBroadcastSubscriber* subscriber) override;
  void SendToChannel(const QString& channel, IUnknown* sender, const OleVariant& params, bool includeSender) override;

 private:
  struct TSubscriberInfos {
    IOVBroadcastSubscriber* Subscriber;  // not counted
    int ConnectCount;
    int PendingDisconnections;  // asked for while a broadcast ran; skipped until then
  };
  struct TChannelInfos {
    QString Name;
    std::vector<TSubscriberInfos> Subscribers;
  };

  TChannelInfos* FindChannel(const QString& name);
  // Raises for a missing channel or subscriber.
  void Disconnect(const QString& channel, IOVBroadcastSubscriber* subscriber);
  void RemovePendingSubscribers();
  // Logs a failure as heading, message and channel; silent ones are dropped.
  void LogFailure(int32_t type, const QString& heading, const std::exception_ptr& error, const QString& channel);

  // Channel records stay where they are while broadcasts run (removals wait).
  std::vector<std::unique_ptr<TChannelInfos>> m_channels;
  int m_sendDepth = 0;  // nested broadcasts defer removals to the outermost end
};
