#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace quorvel {

// The progress window of a conversion: one bar that advances once per table copied.
class frmConvProgress : public QWidget {
    Q_OBJECT
public:
    explicit frmConvProgress(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
};

} // namespace quorvel
