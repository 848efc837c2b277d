// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QWidget>
#include <memory>

#include "stats/diagram_data.h"

namespace Ui {
class TForm3;
}

// The diagram window: the Diagram command's target. Closing it only hides it, points kept.
// Ctrl+S saves the chart as a picture file, Ctrl+C copies it as an image.
class TForm3 : public QWidget, public DiagramTarget {
    Q_OBJECT

public:
    explicit TForm3(QWidget* parent = nullptr);
    ~TForm3() override;

    PointList& ScatterList() override;
    PointList& LineList() override;
    // Visible if hidden, then to the front and active; a minimised window stays minimised.
    void Show() override;

private slots:
    void SaveChart();
    void CopyChart();

private:
    void ConnectHandlers();

    std::unique_ptr<Ui::TForm3> ui;
    bool shownBefore_ = false;
    // The save dialog's proposal: the last confirmed name.
    QString pictureFileName_;
};
