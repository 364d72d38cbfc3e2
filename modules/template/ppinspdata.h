#pragma once
// The inspection data of a stored inspection (see ppobjform.h).
#include "ppobjform.h"

namespace tmpl {

class PPInspData : public PPTextPage {
    Q_OBJECT

public:
    explicit PPInspData(Module& module = thisModule());
};

} // namespace tmpl
