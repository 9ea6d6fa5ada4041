#include "platform/qt/QtItemsModel.h"

#include "platform/qt/QtText.h"

TQtItemsModel::TQtItemsModel(const TStrings& items, QObject* parent)
    : QAbstractListModel(parent), items_(&items), rows_(items.Count())
{
}

int TQtItemsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

QVariant TQtItemsModel::data(const QModelIndex& index, int role) const
{
    if ((role != Qt::DisplayRole && role != Qt::EditRole) || items_ == nullptr ||
        !index.isValid() || index.row() >= rows_ || index.row() >= items_->Count())
        return {};
    return ToQString((*items_)[index.row()]);
}

void TQtItemsModel::Reset()
{
    beginResetModel();
    rows_ = items_ != nullptr ? items_->Count() : 0;
    endResetModel();
}

void TQtItemsModel::Detach()
{
    beginResetModel();
    items_ = nullptr;
    rows_ = 0;
    endResetModel();
}
