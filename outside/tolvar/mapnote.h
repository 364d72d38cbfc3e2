#pragma once
// The probe window's note of the floor map: the map's extent and whether the
// place last handed lies off it. The map and its positioning strip each tell
// it of the places they are handed, through one teller they share from their
// first tell on; the note goes once, when the last of them goes.
#include <outside/corvex2006/interface/probeobject.h>

#include <memory>

namespace tolvar {

class FloorMapNote {
public:
    // The extent over a base of that many mm, and whether the place is off the map.
    void tell(float baseMm, bool offMap);

private:
    std::shared_ptr<corvex2006::MapNoteTeller> shared_;
};

} // namespace tolvar
