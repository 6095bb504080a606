#pragma once
// The x-y editor's grid model: a table over the editor's point list. Cell
// texts are made from the points when they are drawn, so loading, sorting or
// pasting thousands of points costs one reset and no item per cell.
#include "evaluation/xy_list.h"

#include <QAbstractTableModel>

#include <functional>

class XYListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kColNr = vel::xy::kNumberColumn, kColAus = vel::xy::kInactiveColumn, kColX = vel::xy::kXColumn,
                         kColY = vel::xy::kYColumn;

    /** `decimalSep` gives the separator the cells show. */
    XYListModel(const vel::xy::XYList& list, std::function<char()> decimalSep, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    /** Shows the list anew after a change of many points. */
    void refresh();
    /** Redraws one row. */
    void refreshRow(int row);
    /** Around appending one point to the list. */
    void beginAppend();
    void endAppend();

    /** The "aus" box of a row was ticked (true) or unticked by the user. */
    std::function<void(int row, bool ticked)> onCheck;

private:
    bool placeholder() const { return list_.empty(); }
    const vel::xy::XYList& list_;
    std::function<char()> sep_;
};
