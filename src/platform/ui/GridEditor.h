#pragma once

#include <QObject>
#include <functional>

namespace quorvel::ui {

class ComboBox;
class FlexGrid;
class TextBox;

// The in-place editor of a grid: a window's text box or combo laid over one cell. open() remembers the
// grid's current cell, fills the editor from it, places, shows and focuses it (a text box with its text
// selected). When the editor loses the focus its value goes back into the remembered cell and it hides,
// unless the window's mayLeave refuses the leave: then the editor keeps its text and takes the focus
// back. Enter and Escape stay in the editor: neither presses a button of the window. Positions follow the
// cell: left at the cell's left, top 36 twips above the cell's top, the cell's width as the grid paints it
// and the row's height plus 36 twips.
class GridEditor : public QObject {
    Q_OBJECT
public:
    GridEditor(FlexGrid* grid, TextBox* editor);
    GridEditor(FlexGrid* grid, ComboBox* editor);

    // Applied to the cell's text when the editor opens and to the editor's value when it goes back.
    std::function<QString(const QString&)> clean;
    // Asked when the editor loses the focus, before anything is written; the focus has already moved.
    std::function<bool()> mayLeave;

    void open(int maxLength = 0);
    bool isOpen() const { return m_open; }
    int row() const { return m_row; }
    int col() const { return m_col; }

Q_SIGNALS:
    // The editor's value went back into the cell.
    void written(int row, int col, const QString& text);

private:
    void place();
    void leave();
    QString value() const;
    void setValue(const QString& text);

    FlexGrid* m_grid;
    TextBox* m_text = nullptr;
    ComboBox* m_combo = nullptr;
    QWidget* m_editor;
    int m_row = 0;
    int m_col = 0;
    bool m_open = false;
};

} // namespace quorvel::ui
