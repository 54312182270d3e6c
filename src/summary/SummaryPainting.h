#pragma once
// Drawing the order summary and its memory map on a page.

#include "ImageMap.h"

#include <QRectF>

class QPainter;

namespace summary {

struct OrderSummary;

// The memory map as the Save page draws it: a row per 32-byte page with its
// number and code, a cell per byte coloured by its role, the legend of the
// roles the image holds and the bytes used, within width (device pixels)
// from top left. Returns the height it took.
double PaintMemoryMap(QPainter& painter, const QPointF& topLeft, double width,
                      const kelmark::ImageMap& map);

} // namespace summary
