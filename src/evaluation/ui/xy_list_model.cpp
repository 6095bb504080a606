/*
 * Presents a point list owned elsewhere as a four-column table and keeps no copy of it. Views pull
 * texts, tick states and flags from the list on demand, while a tick goes out through onCheck
 * because the list is const here. Code that changes the list must tell the model: refresh() after
 * bulk changes, refreshRow() for one row, or beginAppend(), one added point, endAppend(), in that
 * order.
 */
#include "evaluation/ui/xy_list_model.h"

namespace xy = vel::xy;

XYListModel::XYListModel(const xy::XYList& list, std::function<char()> decimalSep, QObject* parent)
    : QAbstractTableModel(parent), list_(list), sep_(std::move(decimalSep)) {}

int XYListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return std::max(static_cast<int>(list_.size()), 1);  // an empty list shows its placeholder row
}

int XYListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 4; }

QVariant XYListModel::data(const QModelIndex& index, int role) const {
    const int row = index.row(), col = index.column();
    // The texts come from the list's core, which the clipboard copy uses too.
    auto text = [&] { return QString::fromStdString(xy::cellText(list_, row, col, sep_())); };
    // Row 0 exists here without a point behind it, so this must return before the list is indexed.
    if (placeholder()) {
        if (role == Qt::DisplayRole && col == kColX) return text();
        return {};
    }
    if (row < 0 || row >= static_cast<int>(list_.size())) return {};
    const vel::PunktXY& p = list_[static_cast<std::size_t>(row)];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (col == kColNr) return role == Qt::DisplayRole ? QVariant(text()) : QVariant();
        if (col == kColX || col == kColY) return text();
        return {};
    case Qt::CheckStateRole:
        if (col == kColAus) return xy::isInactive(p) ? Qt::Checked : Qt::Unchecked;
        return {};
    default:
        return {};
    }
}

QVariant XYListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    static const char* const captions[] = {"#", "aus", "x", "y"};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 4)
        return QString(captions[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags XYListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (placeholder()) return f;  // nothing typed there could enter the list
    if (index.column() == kColAus) f |= Qt::ItemIsUserCheckable;
    if (index.column() == kColX || index.column() == kColY) f |= Qt::ItemIsEditable;
    return f;
}

bool XYListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || index.column() != kColAus || placeholder() ||
        index.row() >= static_cast<int>(list_.size()))
        return false;
    // The callback has to change the point itself, before dataChanged makes the views read it
    // again.
    if (onCheck) onCheck(index.row(), value.toInt() == Qt::Checked);
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

// A reset makes views drop their selection and current cell.
void XYListModel::refresh() {
    beginResetModel();
    endResetModel();
}

void XYListModel::refreshRow(int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); }

void XYListModel::beginAppend() {
    const int n = static_cast<int>(list_.size());
    // An empty list already reports one row, so announcing an insert would promise two while
    // rowCount() stays at 1.
    if (n == 0) beginResetModel();  // the placeholder row gives way to the first point
    else beginInsertRows({}, n, n);
}

void XYListModel::endAppend() {
    // Size 1 now means the list was empty in beginAppend(), so the reset opened there is closed; 5
    // points grown to 6 end an insert at row 5.
    if (list_.size() == 1) endResetModel();
    else endInsertRows();
}
