/*
 * Gives the single program-wide change notice, built on first use.
 */
#include "StoreChanges.h"

TStoreChanges &TStoreChanges::Instance()
{
    static TStoreChanges notice;
    return notice;
}
