#pragma once
// The recording instrument registered as the instrument's class, with the
// notify object its answers are raised through: what a module's wizard test
// registers to see the instrument's calls.
#include "recordinginstrument.h"

#include <com/create.h>

namespace tmpl::test {

struct RecordingInstrumentStage {
    explicit RecordingInstrumentStage(const com::ClassEntry& instrument = kRecordingInstrumentClass)
        : instrumentClass(instrument)
    {
    }

    com::ClassRegistration instrumentClass;
    FakePRNotifyClass notifyClass;
};

} // namespace tmpl::test
