#pragma once
// The measured-data editor's grid: a table view over the workspace's measured
// points (the x-y editor shows its list in the same grid and cell editor).
// Every cell's text is made from the point's value when it is drawn, so a
// value the user did not edit keeps all its digits whatever the cell shows.
// A cell edit reaches the point only when it is ended with Enter.
#include "evaluation/data_editor.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>

class ExpDataModel : public QAbstractTableModel {
    Q_OBJECT
public:
    ExpDataModel(vel::Workspace& ws, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    /** True while the list holds no point and shows the row "leere Liste". */
    bool showsPlaceholder() const;
    /** Rebuilds every row from the workspace (FillDataGrid). */
    void refresh();
    /** Redraws the cells of one grid row. */
    void refreshRow(int row);

    /** The check box of column 1 was ticked (true) or unticked by the user. */
    std::function<void(int row, bool ticked)> onCheck;

private:
    int points() const;
    vel::Workspace& ws_;
};

/** The cell editor: the numeric key filter of the boxes, the system's decimal
 *  separator, and Enter as the only way to take the text into the point. */
class ExpCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ExpCellDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    /** Leaving the cell without Enter takes nothing into the point. */
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}

    /** The cell text typed (with the system's separator) and ended with Enter. */
    std::function<void(int row, int column, const QString& text, bool unchanged)> onEnter;
    /** Any key the filter accepted, Enter included. */
    std::function<void(int row)> onKeyAccepted;
    /** Whether "," is the system's decimal separator. */
    bool decimalComma = false;

protected:
    bool eventFilter(QObject* editor, QEvent* event) override;
};

/** The grid: its own keys (Ctrl+C, Ctrl+V, Delete) and the marked range. */
class ExpDataGrid : public QTableView {
    Q_OBJECT
public:
    explicit ExpDataGrid(QWidget* parent = nullptr);

    /** The marked range: the bounding rows and columns of the selection, the
     *  current cell when nothing is selected, r2 = -1 when there is neither. */
    vel::CellRange markedRange() const;
    /** Makes the cell current and marks it alone. */
    void selectCell(int row, int column);
    /** The open cell editor, nullptr when no cell is being edited. */
    QWidget* cellEditor() const;

    std::function<void()> onCopy, onPaste, onDelete;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
