#pragma once
// The largest and smallest values an event can hold: what the event editor
// lets a user enter, and what the import pipeline lets a file bring in, so
// that no imported event holds what the editor would refuse.

// An event's or a lap's distance, in any unit.
inline constexpr double kEventMaxDistance = 100000;
// Lap numbers run from 1 to this.
inline constexpr int kEventMaxLaps = 500;
// Heart rates (resting, average, maximum, in zone), beats per minute; below 1 means none.
inline constexpr int kEventMinHeartRate = 1;
inline constexpr int kEventMaxHeartRate = 250;
// Weather: the temperature in the user's scale, humidity in percent, the
// precipitation in its unit, the wind band code.
inline constexpr double kEventMinTemperature = -20;
inline constexpr double kEventMaxTemperature = 130;
inline constexpr double kEventMaxHumidity = 100;
inline constexpr double kEventMaxPrecipitation = 32;
inline constexpr double kEventMaxWindBand = 6;
// Vitals typed as numbers: weight (pounds or kilograms), hours of sleep, body
// fat in percent; each at least 0.
inline constexpr double kEventMaxWeight = 1000;
inline constexpr double kEventMaxSleep = 24;
inline constexpr double kEventMaxBodyFat = 100;
// Calories of an event, at least 0.
inline constexpr double kEventMaxCalories = 100000;
