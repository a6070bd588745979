#include "services/broadcast/OVBroadcastService_CO.h"

#include "foundation/OVUtilFunctions_UNT.h"

namespace {
constexpr int32_t EventError = 2;
constexpr int32_t EventWarning = 3;

QString MessageOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    return e.Message();
  } catch (const std::exception& e) {
    return QString::fromLocal8Bit(e.what());
  } catch (...) {
    return QStringLiteral("Unknown exception");
  }
}
}  // namespace

bool TOVBroadcastService::ServiceInit(IOVServiceManager* serviceManager, const OleVariant& infos) {
  const bool done = TOVService::ServiceInit(serviceManager, infos);
  m_channels.clear();
  m_sendDepth = 0;
  return done;
}

TOVBroadcastService::TChannelInfos* TOVBroadcastService::FindChannel(const QString& name) {
  for (const auto& channel : m_channels)
    if (channel->Name.compare(name, Qt::CaseInsensitive) == 0) return channel.get();
  return nullptr;
}

void TOVBroadcastService::LogFailure(int32_t type, const QString& heading, const std::exception_ptr& error,
                                     const QString& channel) {
  if (IsSilentException(error)) return;
  ComPtr<IOVEventLogService> log = QueryTo<IOVEventLogService>(GetBrowserForm().get());
  if (!log) throw Exception(QStringLiteral("Broadcast service: no event log to report to"));
  log->LogEvent(type, heading + QLatin1Char('\n') + MessageOf(error) + QStringLiteral("\nChannel: ") + channel);
}

void TOVBroadcastService::ConnectToChannel(const QString& channel, IOVBroadcastSubscriber* subscriber) {
  SafeCall([&] {
    try {
      TChannelInfos* infos = FindChannel(channel);
      if (!infos) infos = m_channels.emplace_back(new TChannelInfos{channel, {}}).get();
      for (TSubscriberInfos& entry : infos->Subscribers)
        if (entry.Subscriber == subscriber) {
          ++entry.ConnectCount;
          return;
        }
      infos->Subscribers.push_back({subscriber, 1, 0});
    } catch (...) {
      LogFailure(EventError, QStringLiteral("Broadcast service: Error connecting to channel!"),
                 std::current_exception(), channel);
    }
  });
}

void TOVBroadcastService::Disconnect(const QString& channel, IOVBroadcastSubscriber* subscriber) {
  TChannelInfos* infos = FindChannel(channel);
  if (!infos) throw Exception(QStringLiteral("Channel does not exist"));
  auto& entries = infos->Subscribers;
  auto entry = std::find_if(entries.begin(), entries.end(),
                            [&](const TSubscriberInfos& e) { return e.Subscriber == subscriber; });
  if (entry == entries.end()) throw Exception(QStringLiteral("Not connected to this channel"));
  if (m_sendDepth > 0) {
    ++entry->PendingDisconnections;
    return;
  }
  if (--entry->ConnectCount < 1) entries.erase(entry);
  if (entries.empty())
    m_channels.erase(std::find_if(m_channels.begin(), m_channels.end(),
                                  [&](const auto& c) { return c.get() == infos; }));
}

void TOVBroadcastService::DisconnectFromChannel(const QString& channel, IOVBroadcastSubscriber* subscriber) {
  SafeCall([&] {
    try {
      Disconnect(channel, subscriber);
    } catch (...) {
      LogFailure(EventError, QStringLiteral("Broadcast service: Error disconnecting from channel!"),
                 std::current_exception(), channel);
    }
  });
}

// Carries out the disconnections asked for during the broadcasts, last entry
// first; a subscriber connected more often keeps its other connections.
void TOVBroadcastService::RemovePendingSubscribers() {
  for (size_t c = m_channels.size(); c-- > 0;) {
    if (c >= m_channels.size()) continue;
    const QString name = m_channels[c]->Name;
    try {
      for (size_t i = m_channels[c]->Subscribers.size(); i-- > 0;) {
        TChannelInfos* infos = FindChannel(name);
        if (!infos || i >= infos->Subscribers.size()) continue;
        TSubscriberInfos& entry = infos->Subscribers[i];
        for (int pending = std::exchange(entry.PendingDisconnections, 0); pending > 0; --pending)
          Disconnect(name, entry.Subscriber);  // may free the entry and the channel
      }
    } catch (...) {
      LogFailure(EventError, QStringLiteral("Broadcast service: Error cleaning up subscribers!"),
                 std::current_exception(), name);
      return;
    }
  }
}

void TOVBroadcastService::SendToChannel(const QString& channel, IUnknown* sender, const OleVariant& params,
                                        bool includeSender) {
  SafeCall([&] {
    ++m_sendDepth;
    try {
      ComPtr<IOVBroadcastSubscriber> senderSubscriber = QueryTo<IOVBroadcastSubscriber>(sender);
      // Channel records are not freed while a broadcast runs, so this one stays valid.
      TChannelInfos* infos = FindChannel(channel);
      const size_t count = infos ? infos->Subscribers.size() : 0;  // later connections wait for the next send
      for (size_t i = 0; i < count; ++i) {
        try {
          const TSubscriberInfos entry = infos->Subscribers.at(i);
          if (senderSubscriber && !includeSender && entry.Subscriber == senderSubscriber.get()) continue;
          if (entry.PendingDisconnections > 0) continue;
          ComPtr<IOVBroadcastSubscriber> held(entry.Subscriber);
          held->ReceiveBroadcast(channel, sender, params);
        } catch (...) {
          LogFailure(EventWarning, QStringLiteral("Broadcast service: Error sending to subscriber!"),
                     std::current_exception(), channel);
        }
      }
    } catch (...) {
      const std::exception_ptr error = std::current_exception();
      if (--m_sendDepth == 0) RemovePendingSubscribers();
      LogFailure(EventError, QStringLiteral("Broadcast service: Error sending to channel!: "), error, channel);
      return;
    }
    if (--m_sendDepth == 0) RemovePendingSubscribers();
  });
}
