/*
 * Builds reference records from one row of a column-major query grid, read as grid[column][row]
 * with a fixed column position for each field. Identifiers and scale ids go through toInt, so text
 * that is not a number gives 0, and flags are true only for the text "1". Callers must pass a row
 * below GridRowCount and a grid with every column a builder reads.
 */
#include "GridRecords.h"

#include "DataModule.h"

namespace {
// Only the exact text "1" is true; "0", "true" or " 1" are false.
bool IsOne(const QString &text) { return text == QLatin1String("1"); }
} // namespace

// Rows are counted in column 0 alone; a grid without columns has no rows.
size_t GridRowCount(const TStringArray &grid) { return grid.empty() ? 0 : grid[0].size(); }

std::shared_ptr<TEventTypeStructure> EventTypeFromGrid(const TStringArray &grid, size_t row)
{
    auto type = std::make_shared<TEventTypeStructure>();
    type->et_id = grid[0][row].toInt();
    type->et_name = grid[1][row];
    type->et_desc = grid[2][row];
    type->et_deleted = IsOne(grid[3][row]);
    type->et_class = grid[4][row].toInt();
    return type;
}

std::shared_ptr<TGearInfoStructure> GearFromGrid(const TStringArray &grid, size_t row)
{
    auto gear = std::make_shared<TGearInfoStructure>();
    gear->gear_id = grid[0][row].toInt();
    gear->gear_name = grid[1][row];
    gear->gear_buy_date = DateFromGridText(grid[2][row]);
    gear->gear_initial_distance = grid[3][row];
    gear->gear_total_distance = grid[4][row];
    gear->gear_scale_id = grid[5][row].toInt();
    gear->gear_active = IsOne(grid[6][row]);
    // The type fills columns 7 (id) and 8 (name), which is why the deleted flag comes from column
    // 9.
    gear->gear_type = GearTypeFromGrid(grid, row, 7);
    gear->gear_deleted = IsOne(grid[9][row]);
    return gear;
}

std::shared_ptr<TGearTypeStructure> GearTypeFromGrid(const TStringArray &grid, size_t row, size_t firstColumn)
{
    auto type = std::make_shared<TGearTypeStructure>();
    type->gt_id = grid[firstColumn][row].toInt();
    type->gt_name = grid[firstColumn + 1][row];
    return type;
}

std::shared_ptr<TWeatherInfoStructure> ConditionFromGrid(const TStringArray &grid, size_t row)
{
    auto condition = std::make_shared<TWeatherInfoStructure>();
    condition->id = grid[0][row].toInt();
    condition->text = grid[1][row];
    return condition;
}

std::shared_ptr<TUserInfoStructure> UserFromGrid(const TStringArray &grid, size_t row)
{
    auto user = std::make_shared<TUserInfoStructure>();
    user->ui_id = grid[0][row].toInt();
    user->ui_name = grid[1][row];
    user->ui_dob = DateFromGridText(grid[2][row]);
    user->ui_default_weight = grid[3][row];
    user->ui_scale_id = grid[4][row].toInt();
    return user;
}
