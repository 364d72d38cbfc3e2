#pragma once
// The module's icon resources, looked up by number as the other resource
// pictures are, under the module's library name: 101 (32 × 32, large) and 106
// (16 × 16, small), drawn by the module (the template's pipe by default); 102
// and 103 the flush weld and the weld with cap and root; 104 and 105 the
// coupling alarm off and on.
#include <com/picture.h>

#include <QImage>
#include <functional>

class QPainter;

namespace tmpl {

struct ModuleIdentity;

com::Ref<com::IPicture> LoadIconResource(const ModuleIdentity& module, int resource);

// A module icon's canvas: 32 × 32 for 101, 16 × 16 for 106, transparent and
// antialiased; paint draws on the 32-unit design grid, scaled by its factor.
QImage ModuleIconImage(int resource, const std::function<void(QPainter&, qreal scale)>& paint);

} // namespace tmpl
