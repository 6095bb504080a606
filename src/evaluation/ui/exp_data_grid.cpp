#include "evaluation/ui/exp_data_grid.h"

#include "platform/ui/locale_numbers.h"
#include "platform/ui/numeric_keys.h"
#include "shared/general.h"

#include <QColor>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <climits>

// ---------------------------------------------------------------- model

ExpDataModel::ExpDataModel(vel::Workspace& ws, QObject* parent) : QAbstractTableModel(parent), ws_(ws) {}

int ExpDataModel::points() const { return std::max(0, std::min<int>(ws_.AnzMesspunkte, vel::ubound(ws_.ExpData))); }

bool ExpDataModel::showsPlaceholder() const { return points() == 0; }

int ExpDataModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return std::max(points(), 1);
}

int ExpDataModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : vel::kDataGridColumns; }

QVariant ExpDataModel::data(const QModelIndex& index, int role) const {
    const int row = index.row(), col = index.column();
    if (showsPlaceholder()) {
        if (role == Qt::DisplayRole && col == vel::kFirstValueColumn) return QString(vel::kLeereListe);
        return {};
    }
    if (row < 0 || row >= points()) return {};
    const vel::MessPunkt& p = ws_.ExpData[static_cast<std::size_t>(row + 1)];
    switch (role) {
    case Qt::DisplayRole:
        if (col == 0) return QString::fromStdString(vel::numberCellText(row + 1));
        if (col >= vel::kFirstValueColumn)
            return QString::fromStdString(vel::cellText(p, col, plat::systemDecimalSeparator()));
        return {};
    case Qt::EditRole:
        if (col >= vel::kFirstValueColumn)
            return QString::fromStdString(vel::cellText(p, col, plat::systemDecimalSeparator())).trimmed();
        return {};
    case Qt::CheckStateRole:
        if (col == 1) return p.exclude != 0 ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::BackgroundRole:
        if (col == 2) return QColor(240, 240, 240);
        if (col == 8) return QColor(220, 240, 220);
        if (col == 9 || col == 10) return QColor(220, 220, 240);
        return {};
    default:
        return {};
    }
}

Qt::ItemFlags ExpDataModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (showsPlaceholder()) return f;
    if (index.column() == 1) f |= Qt::ItemIsUserCheckable;
    if (index.column() >= vel::kFirstValueColumn) f |= Qt::ItemIsEditable;
    return f;
}

bool ExpDataModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || index.column() != 1 || index.row() >= points()) return false;
    if (onCheck) onCheck(index.row(), value.toInt() == Qt::Checked);
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

void ExpDataModel::refresh() {
    beginResetModel();
    endResetModel();
}

void ExpDataModel::refreshRow(int row) {
    emit dataChanged(this->index(row, 0), this->index(row, vel::kDataGridColumns - 1));
}

// ---------------------------------------------------------------- cell editor

QWidget* ExpCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
    auto* e = new QLineEdit(parent);
    e->setFrame(false);
    e->setProperty("gridRow", index.row());
    e->setProperty("gridColumn", index.column());
    return e;
}

void ExpCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* e = qobject_cast<QLineEdit*>(editor);
    if (!e) return;
    const QString text = index.data(Qt::EditRole).toString();
    e->setText(text);
    e->setProperty("startText", text);
}

bool ExpCellDelegate::eventFilter(QObject* object, QEvent* event) {
    auto* e = qobject_cast<QLineEdit*>(object);
    if (!e || event->type() != QEvent::KeyPress) return QStyledItemDelegate::eventFilter(object, event);
    if (static_cast<QKeyEvent*>(event)->modifiers() & Qt::ControlModifier)
        return QStyledItemDelegate::eventFilter(object, event);  // edit shortcuts go to the box
    const int row = e->property("gridRow").toInt(), column = e->property("gridColumn").toInt();
    bool enter = false;
    const bool consumed = plat::filterNumericKey(e, static_cast<QKeyEvent*>(event), [&](int& key) {
        const int typed = key;
        if (!vel::CheckNumKey(key)) {
            key = 0;
            return;
        }
        if (key == 13) {
            enter = true;
            key = 0;
        } else if (typed == '.' || typed == ',') {
            key = decimalComma ? ',' : '.';  // the cell is typed with the system's separator
        }
        if (onKeyAccepted) onKeyAccepted(row);
    });
    if (enter) {
        const QString text = e->text();
        const bool unchanged = text == e->property("startText").toString();
        emit closeEditor(e, QAbstractItemDelegate::NoHint);
        if (onEnter) onEnter(row, column, text, unchanged);
        return true;
    }
    if (consumed) return true;
    return QStyledItemDelegate::eventFilter(object, event);
}

// ---------------------------------------------------------------- grid

ExpDataGrid::ExpDataGrid(QWidget* parent) : QTableView(parent) {
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setContextMenuPolicy(Qt::CustomContextMenu);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    // Tab leaves the grid for the next control (the arrow keys move between
    // cells), so the buttons beside it are reached by the keyboard too.
    setTabKeyNavigation(false);
}

vel::CellRange ExpDataGrid::markedRange() const {
    vel::CellRange r;
    const QModelIndexList sel = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList{};
    if (sel.isEmpty()) {
        const QModelIndex cur = currentIndex();
        if (!cur.isValid()) return r;
        r.r1 = r.r2 = cur.row();
        r.c1 = r.c2 = cur.column();
        return r;
    }
    r.r1 = r.c1 = INT_MAX;
    r.r2 = r.c2 = -1;
    for (const QModelIndex& i : sel) {
        r.r1 = std::min(r.r1, i.row());
        r.r2 = std::max(r.r2, i.row());
        r.c1 = std::min(r.c1, i.column());
        r.c2 = std::max(r.c2, i.column());
    }
    return r;
}

void ExpDataGrid::selectCell(int row, int column) {
    if (!model()) return;
    const QModelIndex i = model()->index(row, column);
    if (!i.isValid()) return;
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
}

QWidget* ExpDataGrid::cellEditor() const {
    if (state() != QAbstractItemView::EditingState) return nullptr;
    // an editor closed before waits hidden for its deletion
    for (QLineEdit* e : viewport()->findChildren<QLineEdit*>())
        if (!e->isHidden()) return e;
    return nullptr;
}

void ExpDataGrid::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        if (onCopy) onCopy();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        if (onPaste) onPaste();
        return;
    }
    if (event->key() == Qt::Key_Delete) {  // with or without Ctrl
        if (onDelete) onDelete();
        return;
    }
    QTableView::keyPressEvent(event);
}
