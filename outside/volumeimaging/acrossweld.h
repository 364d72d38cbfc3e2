#pragma once
// Places across a weld whose zero the operator sets with the probe's front at
// one of its edges (the planar, nozzle and expert modules). Their windows
// count an indication across from the weld's far edge (W − (path·sin a − D)),
// and the control keeps every place in that frame, in which the zero's edge
// lies at the weld width; the post-processing read-outs, and every read-out
// of the control's own, give a place from the weld's middle.

namespace volumeimaging {

struct AcrossWeld {
    float width = 0;

    // A place handed from the zero's edge (the probe's, D or D − X-value), in
    // the indications' frame.
    float fromZeroEdge(float across) const { return across + width; }
    // A place of the indications' frame as the operator reads it: from the
    // weld's middle, towards the zero's edge positive.
    float fromMiddle(float across) const { return across - width / 2; }
};

} // namespace volumeimaging
