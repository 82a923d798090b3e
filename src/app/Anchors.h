#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

namespace quorvel {

// Keeps controls laid out in twips in step with the window's size: from the size the window had
// when capture() was called, a control moves right or down, or grows, with the window.
class Anchors {
public:
    enum Flag { MoveX = 1, MoveY = 2, GrowWidth = 4, GrowHeight = 8 };
    void add(QWidget* control, int flags);
    // Takes the present geometry of the window and its anchored controls as the base.
    void capture(QWidget* window);
    void apply(QWidget* window);

private:
    struct Entry {
        QPointer<QWidget> control;
        int flags;
        QRect base;
    };
    QList<Entry> m_entries;
    QSize m_base;
};

} // namespace quorvel
