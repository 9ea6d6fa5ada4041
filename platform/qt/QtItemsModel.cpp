#include "platform/qt/QtItemsModel.h"

#include "platform/qt/QtText.h"

#include <string_view>
#include <utility>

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
    caseBlindOrder_.reset();
    endResetModel();
}

void TQtItemsModel::Detach()
{
    beginResetModel();
    items_ = nullptr;
    rows_ = 0;
    caseBlindOrder_.reset();
    endResetModel();
}

bool TQtItemsModel::InCaseBlindOrder() const
{
    if (!caseBlindOrder_)
    {
        // In one pass over the list, as Qt's binary search compares.
        bool ordered = true;
        if (items_ != nullptr)
        {
            QString previous;
            bool first = true;
            for (const std::string_view item : *items_)
            {
                QString text = ToQString(AnsiString(item));
                if (!first && QString::compare(previous, text, Qt::CaseInsensitive) > 0)
                {
                    ordered = false;
                    break;
                }
                previous = std::move(text);
                first = false;
            }
        }
        caseBlindOrder_ = ordered;
    }
    return *caseBlindOrder_;
}
