// Precompiled for targets with windows: the core set plus QtGui and QtWidgets.
#pragma once
#include "pch_core.h"
#ifdef __cplusplus
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QWidget>
#endif
