#pragma once

#include <QWidget>

class QLabel;

namespace quorvel {

// The window shown while the main window starts.
class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    QLabel* Image2 = nullptr;
    QLabel* imgAdvisor = nullptr;
    QLabel* imgsupplier = nullptr;
    QLabel* lblVersion = nullptr;

private:
    void Form_Load();
};

} // namespace quorvel
