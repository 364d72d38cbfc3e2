/*
 * Hands the map's extent and the off-map flag to one shared teller.
 */
#include "mapnote.h"

#include "floormap.h"

namespace tolvar {

void FloorMapNote::tell(float baseMm, bool offMap)
{
    if (!shared_) {
        // Held weakly, so the teller still goes with its last holder.
        static std::weak_ptr<corvex2006::MapNoteTeller> current;
        shared_ = current.lock();
        if (!shared_)
            current = shared_ = std::make_shared<corvex2006::MapNoteTeller>();
    }
    shared_->tell(floorMapExtent(baseMm), offMap);
}

} // namespace tolvar
