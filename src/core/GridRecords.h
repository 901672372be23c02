#pragma once
// Reference records read out of the data module's grids, the one way that the
// cache refills, the list loaders and the dialogs that read the store
// directly all share.

#include "Records.h"

#include <memory>

// Rows of a grid (column-major: grid[column][row]).
size_t GridRowCount(const TStringArray &grid);
// One row of TReferenceData::GetEventTypes: id, name, description, deleted, class.
std::shared_ptr<TEventTypeStructure> EventTypeFromGrid(const TStringArray &grid, size_t row);
// One row of TReferenceData::GetGearInfo: id, name, bought, initial and total
// distance (as stored), scale, active, type id, type name, deleted.
std::shared_ptr<TGearInfoStructure> GearFromGrid(const TStringArray &grid, size_t row);
// A gear type {id, name} in two columns from firstColumn on: a row of
// TReferenceData::GetGearTypes, or the type part of a gear row.
std::shared_ptr<TGearTypeStructure> GearTypeFromGrid(const TStringArray &grid, size_t row, size_t firstColumn = 0);
// One row of TReferenceData::GetWxConditions: id, text.
std::shared_ptr<TWeatherInfoStructure> ConditionFromGrid(const TStringArray &grid, size_t row);

// One row of TReferenceData::GetUsers: id, name, birth date (MM/DD/YYYY), weight, scale.
std::shared_ptr<TUserInfoStructure> UserFromGrid(const TStringArray &grid, size_t row);
