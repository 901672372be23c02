#pragma once
// The namespaces of the device maker's files: its web address (scheme and
// host, a setting of the bindings that must equal what the files carry)
// followed by a fixed path for each schema.

#define HALVORA_DEVICE_MAKER_ADDRESS "http://www.garmin.com"

inline constexpr const char *kForerunnerLogbookNamespace = HALVORA_DEVICE_MAKER_ADDRESS "/xmlschemas/ForerunnerLogbook";
inline constexpr const char *kTrainingCenterV1Namespace =
    HALVORA_DEVICE_MAKER_ADDRESS "/xmlschemas/TrainingCenterDatabase/v1";
inline constexpr const char *kTrainingCenterV2Namespace =
    HALVORA_DEVICE_MAKER_ADDRESS "/xmlschemas/TrainingCenterDatabase/v2";
