#pragma once
// What the device-file fuzz targets share: a neutral activity is walked the
// way the importer walks it, without a data file, so every value the reader
// produced is touched.

#include "DeviceActivity.h"

#include <exception>

inline void TouchActivity(const TDeviceActivity &activity)
{
    try {
        for (const TDeviceLeg &leg : activity.legs) {
            if (leg.hasTransition)
                DeviceLapTimeText(DeviceLapDuration(leg.transition.seconds, false));
            for (const TDeviceLap &lap : leg.laps)
                DeviceLapTimeText(DeviceLapDuration(lap.seconds, true));
        }
    } catch (const std::exception &) {
        // A lap time that is not one fails its event in the importer.
    }
    (void)activity.LapCount();
    (void)activity.startStamp.size();
}
