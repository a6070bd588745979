#pragma once
// Notification codes, broadcast channels and creation flags: GUID strings,
// compared as text. The inner notifications of connectable aggregates are in
// foundation/OVAggregationObject_O.h (OVConnectCode, OVDisconnectCode,
// OVDisconnectAllCode).

#include <QtCore/QString>

#include "platform/com/Unknown.h"

// A sender on COVFindFormChannel passes the handle-table id of one of these
// (kind HandleKindFindBroadcastCallback); the form whose verb GUID matches
// stores its controller's own interface in it.
struct TOVFindBroadcastCallback {
  ComPtr<IUnknown> Form;
};
constexpr uint32_t HandleKindFindBroadcastCallback = 0x46494E44;  // 'FIND'

// Inner notification from a form controller to every form inner object (BeforeClose).
inline const QString COVNotifyInnerOfCloseCode = QStringLiteral("{83281871-8F7B-11D2-9BD5-00805F4955AC}");

// Container notifications (NotifyContained / NotificationFromContainer).
inline const QString COVFindContainedCode = QStringLiteral("{87323AE2-F329-11D2-9BED-00805F4955AC}");
inline const QString COVFindContainedAllCode = QStringLiteral("{4C051591-7735-11D3-9A97-0004AC9682E7}");
inline const QString COVIdleCode = QStringLiteral("{3970C40F-4A66-11D3-9A89-0004AC9682E7}");
inline const QString COVUserPreferencesChangeCode = QStringLiteral("{11821BD2-7914-11D2-9BD4-00805F4955AC}");
inline const QString COVShowHintCode = QStringLiteral("{E80890B1-C8C5-11D1-9BAD-00805F4955AC}");
inline const QString COVAppletEndBusyCode = QStringLiteral("{11FD6C91-77D6-11D2-9BD3-00805F4955AC}");
inline const QString COVCompoundEndOfBusyCode = QStringLiteral("{C24D9245-9162-11D3-9AAA-0004AC9682E7}");
inline const QString COVMasterDetailEndBusyCode = QStringLiteral("{6B7EB9A0-C4E7-11D1-B5FD-00805F4905F0}");

// Notification to the container: an options or preferences page became dirty.
inline const QString COVOptionsSetDirtyCode = QStringLiteral("{9E908971-6DC8-11D2-9BCF-00805F4955AC}");

// Broadcast channels.
// Each trace line written: [time, type, step, text].
inline const QString COVTraceChannel = QStringLiteral("{BF407151-EE1C-11D2-8FD8-0008C70A56B5}");
inline const QString COVFormCreatedChannel = QStringLiteral("{621599D1-D0A7-11D2-9BE3-00805F4955AC}");
inline const QString COVFormNameChangedChannel = QStringLiteral("{8004C351-927A-11D1-9BA1-00805F4955AC}");
inline const QString COVFormRegistrationChannel = QStringLiteral("{45AAF6B1-8DD4-11D1-9B9E-00805F4955AC}");
inline const QString COVFormClosingChannel = QStringLiteral("{F9E53441-D19C-11D2-9BE3-00805F4955AC}");
inline const QString COVFormCloseChannel = QStringLiteral("{A06DA111-90DC-11D1-9B9F-00805F4955AC}");
inline const QString COVFormReceivedFocusChannel = QStringLiteral("{80511571-933F-11D1-9BA2-00805F4955AC}");
// The main window opened an applet by drill-down: [calling applet, new applet, document].
inline const QString COVDrillDownChannel = QStringLiteral("{A06DA112-90DC-11D1-9B9F-00805F4955AC}");
inline const QString COVUserPreferencesChangedChannel = QStringLiteral("{DE9909A1-A14F-11D1-9BA2-00805F4955AC}");
inline const QString COVFindFormChannel = QStringLiteral("{1C5D4301-A165-11D1-9BA2-00805F4955AC}");
inline const QString COVRemoteCommandChannel = QStringLiteral("{3402A5B3-F126-11D2-9BEC-00805F4955AC}");
inline const QString COVFindAppletChannel = QStringLiteral("{34285921-9993-11D1-9BA2-00805F4955AC}");
inline const QString COVReconnectDetailsChannel = QStringLiteral("{4DCEE6F1-9BDE-11D1-9BA2-00805F4955AC}");
inline const QString COVVerbInfoUpdatedChannel = QStringLiteral("{715D3091-2D60-11D3-8FF5-0008C70A56B5}");

// Remote command: the target form closes itself after its caller.
inline const QString COVAutoCloseRemoteCommand = QStringLiteral("{3402A5B4-F126-11D2-9BEC-00805F4955AC}");

// Creation flags of contained forms.
inline const QString COVDefaultCreationFlag = QStringLiteral("{8AB597C1-B17C-11D2-9BDD-00805F4955AC}");
inline const QString COVDetailCreationFlag = QStringLiteral("{8AB597C2-B17C-11D2-9BDD-00805F4955AC}");
inline const QString COVVirtualMasterDetailCreationFlag = QStringLiteral("{8AB597C3-B17C-11D2-9BDD-00805F4955AC}");
inline const QString COVSharedTransactionDetailCreationFlag =
    QStringLiteral("{ED35A5F1-CA96-11D2-9BE1-00805F4955AC}");
