#include "platform/qt/QtItemsModel.h"

#include "platform/qt/QtText.h"

#include <algorithm>
#include <string_view>

namespace
{

// Bytes that every code page here shows as the same ASCII character.
bool PlainAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c)
                       {
                           const auto byte = static_cast<unsigned char>(c);
                           return byte < 0x80 && byte != 0x5C && byte != 0x7E;
                       });
}

// QString::compare(a, b, Qt::CaseInsensitive) of the texts Qt is shown; plain
// ASCII is compared in place, its capitals folded as Qt folds them.
int CompareCaseBlind(std::string_view a, std::string_view b)
{
    if (!PlainAscii(a) || !PlainAscii(b))
        return QString::compare(ToQString(AnsiString(a)), ToQString(AnsiString(b)),
                                Qt::CaseInsensitive);
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i)
    {
        const char x = fold(a[i]);
        const char y = fold(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

} // namespace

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
        if (items_ != nullptr && items_->Count() > 1)
        {
            auto previous = items_->begin();
            auto item = previous;
            while (ordered && ++item != items_->end())
            {
                ordered = CompareCaseBlind(*previous, *item) <= 0;
                previous = item;
            }
        }
        caseBlindOrder_ = ordered;
    }
    return *caseBlindOrder_;
}
