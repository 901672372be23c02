// Gear totals of a stored event whose distance, unit, status or gear links
// change: the totals move from what the event added before to what it adds
// now, so that they agree with what storing and deleting events add and take.

#include "DataModule.h"
#include "EventText.h"
#include "Numbers.h"

#include <map>

TEventGearShare TdbModule::GetEventGearShare(int eventId)
{
    TEventGearShare share;
    const TStringArray event =
        Query(QStringLiteral("select evt_type, evt_distance, evt_scale_id from event where evt_id = ?"), {eventId});
    if (event.empty())
        throw TDatabaseError(QStringLiteral("The event %1 no longer exists.").arg(eventId));
    share.logged = event[0][0].toInt() == EVENT_LOGGED;
    share.distance = event[1][0];
    share.scaleId = event[2][0].toInt();
    // A link to a gear item that is gone counts for nothing.
    const TStringArray links = Query(QStringLiteral("select gear_id, gear_scale_id from event_gear, gear "
                                                    "where eg_evt_id = ? and eg_gear_id = gear_id"),
                                     {eventId});
    if (!links.empty())
        for (size_t row = 0; row < links[0].size(); ++row)
            share.links.emplace_back(links[0][row].toInt(), links[1][row].toInt());
    return share;
}

void TdbModule::ChangeEventGearTotals(const TEventGearShare &before, const TEventGearShare &after)
{
    // The change of each item's total, one contribution per link as storing
    // adds one per link.
    std::map<int, double> change;
    auto add = [&change](const TEventGearShare &share, int sign) {
        if (!share.logged)
            return;
        for (const auto &[gearId, gearScaleId] : share.links)
            change[gearId] += sign * GetGearDistance(share.distance, share.scaleId, gearScaleId);
    };
    add(before, -1);
    add(after, 1);
    for (const auto &[gearId, amount] : change) {
        const double rounded = RoundTiesEven(amount, 2);
        if (rounded == 0)
            continue;
        RunSQL(QStringLiteral("update gear set gear_total_distance = round(coalesce(gear_total_distance, 0) + ?, 2) "
                              "where gear_id = ?"),
               {rounded, gearId});
    }
}
