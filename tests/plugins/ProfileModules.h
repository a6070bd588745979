#pragma once
// The modules of the default profile's services and plug-ins, and those they create.

inline constexpr const char* kProfileModules[] = {
    "OVBroadcastService", "OVPreferencesService", "OVTraceService", "OVEventLogService", "OVIntlService",
    "OVResourceManagerService", "OVMapperService", "OVOleDragService", "OVTopTierService", "OVAutoNavService",
    "OVConnectionService", "OVParamService", "OVQuorvinCommonPlugIn", "OVApplicationPlugIn", "OVCorePlugIn",
    "OVSupplyManagementPlugIn", "OVReportsPlugIn", "OVDemandManagementPlugIn",
    "OVMaterialManagementPlugIn",
    "OVOSApplicationPlugIn", "OVBaseOSApplicationPlugIn", "OVProcessModelingPlugIn",
    "OVSynchronizedPlanningPlugIn",
    "OVDeliveryAnalysisPlugIn", "OVMultiSiteProcessModelingPlugIn", "OVResourcesUtilizationAnalysisPlugIn",
    "OVInventoryAnalysisPlugIn", "OVTransactionPlugIn", "OVBucketsPlugIn", "OVPlanMonitorPlugIn",
    "OVSignalAdministrationPlugIn", "OVCashFlowAnalysisPlugIn", "OVPreSalesUtilitiesPlugIn",
    "OVTopTierPlugIn", "OVVYLPlugIn",
    "OVScripterService"};
