#include "platform/qt/QtLayout.h"

#include <algorithm>

namespace
{

// From the container's edge, and between neighbours that come closer as it
// narrows, as the window's design has it.
constexpr int Gap = 6;
// Between neighbours that keep their distance, a control that grows into the
// other keeps the design's own gap up to this; more is room for a longer
// text.
constexpr int MaxGap = 12;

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

// The edge that a control keeps while it grows: the one it is anchored to.
int KeptEdge(const TLayoutItem& item)
{
    return KeepsLeft(item) ? item.Left : item.Left + item.Width;
}

// p stands before q on a row that both take room in. The order is that of
// the edges they keep, so a control that grew past its neighbour's edge
// (a label anchored right, with a long caption) keeps its place in the row.
bool Before(const TLayoutItem& p, const TLayoutItem& q)
{
    return p.TakesRoom && q.TakesRoom && KeptEdge(p) < KeptEdge(q) &&
           p.Top < q.Top + q.Height && q.Top < p.Top + p.Height;
}

// What p keeps from q after it on their row: the design's gap, from Gap
// (a label's bounds as shown may already have grown into it) to MaxGap.
int GapBetween(const TLayoutItem& p, const TLayoutItem& q)
{
    return std::clamp(q.Left - (p.Left + p.Width), Gap, MaxGap);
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
                    left = std::max(left, p.FromLeft + p.Grown + GapBetween(p, q));
            }
        }
        for (TLayoutItem& q : items)
        {
            if (KeepsLeft(q) && q.Left == column)
                q.FromLeft = left;
        }
    }
    // Right edges from the right, the rightmost column first: a control that
    // grows to the left pushes what stands before it on its row.
    for (const int column : Columns(items, false, designWidth))
    {
        int right = column;
        for (TLayoutItem& p : items)
        {
            if (!KeepsRight(p) || DesignRight(p, designWidth) != column)
                continue;
            int pushed = column;
            for (const TLayoutItem& q : items)
            {
                if (q.Side == TLayoutSide::Right && Before(p, q))
                    pushed = std::max(pushed, q.FromRight + q.Grown + GapBetween(p, q));
            }
            if (p.Side == TLayoutSide::Both)
                p.FromRight = pushed;
            else
                right = std::max(right, pushed);
        }
        for (TLayoutItem& p : items)
        {
            if (p.Side == TLayoutSide::Right && DesignRight(p, designWidth) == column)
                p.FromRight = right;
        }
    }

    TLayoutRoom room;
    for (const TLayoutItem& p : items)
    {
        if (!p.TakesRoom)
            continue;
        switch (p.Side)
        {
        case TLayoutSide::Left:
            room.LeastWidth =
                std::max(room.LeastWidth, p.FromLeft + p.Grown + Margin(DesignRight(p, designWidth)));
            // Its neighbours that keep the right edge come closer as the
            // container narrows, down to Gap as in the design's least width.
            for (const TLayoutItem& q : items)
            {
                if (q.Side == TLayoutSide::Right && Before(p, q))
                    room.LeastWidth =
                        std::max(room.LeastWidth, p.FromLeft + p.Grown + Gap + q.Grown + q.FromRight);
            }
            break;
        case TLayoutSide::Right:
            room.LeastWidth = std::max(room.LeastWidth, Margin(p.Left) + p.Grown + p.FromRight);
            break;
        case TLayoutSide::Both:
            room.ExtraWidth = std::max(room.ExtraWidth, p.FromLeft + p.Grown + p.FromRight - designWidth);
            room.LeastWidth = std::max(room.LeastWidth, p.FromLeft + p.LeastWidth + p.FromRight);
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
