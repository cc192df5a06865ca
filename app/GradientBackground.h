#pragma once

#include <QWidget>

namespace velkor {

// The main window's background before the first conversion: a gradient ending in silver with a
// silver border, and the program's picture (a road alignment with its stations) drawn in the middle.
class GradientBackground : public QWidget {
    Q_OBJECT
public:
    explicit GradientBackground(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace velkor
