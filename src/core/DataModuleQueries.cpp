// Activity, report and maintenance queries.

#include "DataModule.h"
#include "EventText.h"
#include "Numbers.h"

#include <QHash>

// Recomputes every gear item's total from scratch: its initial distance plus
// each linked event's distance in the gear's own scale, rounded to 2 decimals
// per event exactly as saving and deleting an event add and subtract it. Gear
// that no event uses gets its initial distance back. All or nothing; a
// failure is raised to the caller.
bool TdbModule::ReconcileGearMileage()
{
    Transaction([&] {
        struct TGearSum {
            int scaleId = 0;
            double initial = 0;
            double events = 0;
        };
        QHash<int, TGearSum> sums;
        std::vector<int> order;

        const TStringArray gear =
            Query(QStringLiteral("select gear_id, gear_scale_id, gear_initial_distance from gear order by gear_id"));
        if (!gear.empty())
            for (size_t r = 0; r < gear[0].size(); ++r) {
                TGearSum sum;
                sum.scaleId = gear[1][r].toInt();
                if (!TryParseNumber(gear[2][r], sum.initial))
                    sum.initial = 0;
                const int id = gear[0][r].toInt();
                sums.insert(id, sum);
                order.push_back(id);
            }

        // Every user's events, planned and logged.
        // A link per event and item, read in place rather than as a grid of texts.
        ReadRowsFast(QStringLiteral("select evt_distance, evt_scale_id, eg_gear_id "
                                    "from event, event_gear where evt_id = eg_evt_id"),
                     {}, [&](const TRowReader &q) {
                         auto it = sums.find(q.Int(2));
                         if (it != sums.end())
                             it->events += GetGearDistance(q.Text(0), q.Int(1), it->scaleId);
                     });

        for (const int id : order) {
            const TGearSum &sum = sums[id];
            RunSQL(QStringLiteral("update gear set gear_total_distance = round(?, 2) where gear_id = ?"),
                   {sum.initial + sum.events, id});
        }
        if (!order.empty())
            NoteReference(REF_GEAR);
    });
    return true;
}
