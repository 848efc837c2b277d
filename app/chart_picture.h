// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QImage>

#include "app/file_dialogs.h"

class ChartWidget;

// The chart as the window shows it, drawn by the window's own painter at the window's size
// times the screen's scale factor.
QImage ChartImage(ChartWidget& chart);

// The picture file's bytes: a PNG of ChartImage, or an SVG of the chart's size.
QByteArray ChartPictureBytes(ChartWidget& chart, PictureFormat format);
