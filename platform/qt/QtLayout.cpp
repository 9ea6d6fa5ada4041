#include "platform/qt/QtLayout.h"

#include <algorithm>

namespace
{

// Between neighbours on a row, as the window's design has it.
constexpr int Gap = 6;

// Room to keep from the container's edge: as the design has it, at most
// Gap; a control that did not fit at its design width keeps Gap.
int Margin(int designDistance)
{
    return designDistance < 0 ? Gap : std::min(designDistance, Gap);
}

bool KeepsLeft(const TLayoutItem& item)
{
    return item.Side != TLayoutSide::Right;
}

bool KeepsRight(const TLayoutItem& item)
{
    return item.Side != TLayoutSide::Left;
}

int DesignRight(const TLayoutItem& item, int designWidth)
{
    return designWidth - item.Left - item.Width;
}

// p stands before q on a row that both take room in.
bool Before(const TLayoutItem& p, const TLayoutItem& q)
{
    return p.Counts && q.Counts && p.Left < q.Left && p.Top < q.Top + q.Height &&
           q.Top < p.Top + p.Height;
}

std::vector<int> Columns(const std::vector<TLayoutItem>& items, bool left, int designWidth)
{
    std::vector<int> columns;
    for (const TLayoutItem& item : items)
    {
        if (left ? KeepsLeft(item) : KeepsRight(item))
            columns.push_back(left ? item.Left : DesignRight(item, designWidth));
    }
    std::sort(columns.begin(), columns.end());
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
    return columns;
}

} // namespace

TLayoutRoom FitGrownControls(std::vector<TLayoutItem>& items, int designWidth)
{
    for (TLayoutItem& item : items)
    {
        item.FromLeft = item.Left;
        item.FromRight = DesignRight(item, designWidth);
    }
    // Left edges from the left, each column after those left of it: a
    // control that grows to the right pushes the columns after it.
    for (const int column : Columns(items, true, designWidth))
    {
        int left = column;
        for (const TLayoutItem& q : items)
        {
            if (!KeepsLeft(q) || q.Left != column)
                continue;
            for (const TLayoutItem& p : items)
            {
                if (p.Side == TLayoutSide::Left && Before(p, q))
                    left = std::max(left, p.FromLeft + p.Grown + Gap);
            }
        }
        for (TLayoutItem& q : items)
        {
            if (KeepsLeft(q) && q.Left == column)
                q.FromLeft = left;
        }
    }
    // Right edges from the right, the rightmost column first: a control that
    // grows to the left pushes the columns before it.
    for (const int column : Columns(items, false, designWidth))
    {
        int right = column;
        for (const TLayoutItem& p : items)
        {
            if (!KeepsRight(p) || DesignRight(p, designWidth) != column)
                continue;
            for (const TLayoutItem& q : items)
            {
                if (q.Side == TLayoutSide::Right && Before(p, q))
                    right = std::max(right, q.FromRight + q.Grown + Gap);
            }
        }
        for (TLayoutItem& p : items)
        {
            if (KeepsRight(p) && DesignRight(p, designWidth) == column)
                p.FromRight = right;
        }
    }

    TLayoutRoom room;
    for (const TLayoutItem& p : items)
    {
        if (!p.Counts)
            continue;
        switch (p.Side)
        {
        case TLayoutSide::Left:
            room.Least =
                std::max(room.Least, p.FromLeft + p.Grown + Margin(DesignRight(p, designWidth)));
            // Its neighbours that keep the right edge come closer as the
            // container narrows.
            for (const TLayoutItem& q : items)
            {
                if (q.Side == TLayoutSide::Right && Before(p, q))
                    room.Least =
                        std::max(room.Least, p.FromLeft + p.Grown + Gap + q.Grown + q.FromRight);
            }
            break;
        case TLayoutSide::Right:
            room.Least = std::max(room.Least, Margin(p.Left) + p.Grown + p.FromRight);
            break;
        case TLayoutSide::Both:
            room.Extra = std::max(room.Extra, p.FromLeft + p.Grown + p.FromRight - designWidth);
            break;
        }
    }
    return room;
}

int PlacedLeft(const TLayoutItem& item, int width)
{
    return item.Side == TLayoutSide::Right ? width - item.FromRight - item.Grown : item.FromLeft;
}

int PlacedWidth(const TLayoutItem& item, int width)
{
    return item.Side == TLayoutSide::Both ? std::max(0, width - item.FromLeft - item.FromRight)
                                          : item.Grown;
}
