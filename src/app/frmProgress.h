#pragma once

#include <QWidget>

class QLabel;

namespace quorvel {

// The status window of long commands: up to five counter rows, each a caption and a count.
// The caller shows it, writes the captions and counts it needs and closes it when done. The window is
// kept wide enough for its title.
class frmProgress : public QWidget {
    Q_OBJECT
public:
    explicit frmProgress(QWidget* parent = nullptr);

    QLabel* lblTeller1 = nullptr;
    QLabel* lblTeller12 = nullptr;
    QLabel* lblTeller2 = nullptr;
    QLabel* lblTeller22 = nullptr;
    QLabel* lblteller3 = nullptr;
    QLabel* lblTeller33 = nullptr;
    QLabel* lblTeller4 = nullptr;
    QLabel* lblTeller44 = nullptr;
    QLabel* lblTeller5 = nullptr;
    QLabel* lblTeller55 = nullptr;

protected:
    void changeEvent(QEvent* event) override;

private:
    void Form_Load();
};

} // namespace quorvel
