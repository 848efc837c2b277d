// SPDX-License-Identifier: GPL-3.0-or-later

#include "chart_picture.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

#include "app/chart_widget.h"
#include "stats/errors.h"

namespace {

const char* const PictureFailedText = "Не удалось нарисовать диаграмму";

QByteArray PngBytes(ChartWidget& chart) {
    const QImage image = ChartImage(chart);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        throw Error(PictureFailedText);
    }
    return bytes;
}

QByteArray SvgBytes(ChartWidget& chart) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(chart.size());
    generator.setViewBox(chart.rect());
    // The labels' point sizes then come out as large as on the screen.
    generator.setResolution(chart.logicalDpiX());
    generator.setTitle(chart.accessibleName());
    QPainter painter;
    if (!painter.begin(&generator)) throw Error(PictureFailedText);
    chart.Paint(painter);
    painter.end();
    return bytes;
}

}  // namespace

QImage ChartImage(ChartWidget& chart) {
    const qreal scale = chart.devicePixelRatioF();
    QImage image(chart.size() * scale, QImage::Format_RGB32);
    if (image.isNull()) return image;
    image.setDevicePixelRatio(scale);
    QPainter painter(&image);
    chart.Paint(painter);
    return image;
}

QByteArray ChartPictureBytes(ChartWidget& chart, PictureFormat format) {
    switch (format) {
        case PictureFormat::Png:
            return PngBytes(chart);
        case PictureFormat::Svg:
            return SvgBytes(chart);
    }
    Q_UNREACHABLE();
}
