#pragma once
// Room for the controls of one container after some grew past their design
// width (longer captions, a larger font). Internal to the Qt backend.
//
// Each control keeps the edges its anchors give it: its left edge, its right
// edge's distance from the container's right, or both (it stretches). A
// control that grows grows away from the edge it keeps. Where it would run
// into a neighbour on its row, the neighbour's kept edge moves away, together
// with every control that stands at the same place in the design (a column:
// the same left edge, or anchored right at the same distance), and the
// container needs the room that this takes. A stretching control's right
// edge is its extent, not its place: it moves only as its own row needs.
#include <vector>

enum class TLayoutSide
{
    Left,
    Right,
    Both,
};

struct TLayoutItem
{
    TLayoutSide Side = TLayoutSide::Left;
    // Design bounds at the container's design width; the vertical extent as
    // shown.
    int Left = 0;
    int Width = 0;
    int Top = 0;
    int Height = 0;
    // The width it needs; for a stretching control, at the design width plus
    // the room's ExtraWidth.
    int Grown = 0;
    // For a stretching control: the least width it needs (its text, its
    // longest item), which may be less than its design width.
    int LeastWidth = 0;
    // Shown: takes room. Hidden controls are placed but need none.
    bool TakesRoom = true;
    // Results: the kept left edge, and the kept right edge as its distance
    // from the container's right.
    int FromLeft = 0;
    int FromRight = 0;
};

struct TLayoutRoom
{
    // The width that stretching controls need beyond the design width.
    int ExtraWidth = 0;
    // The least width at which no two controls overlap or leave the
    // container, and every stretching control keeps its LeastWidth.
    int LeastWidth = 0;
};

TLayoutRoom FitGrownControls(std::vector<TLayoutItem>& items, int designWidth);

// Left edge and width of an item in a container of the given width.
int PlacedLeft(const TLayoutItem& item, int width);
int PlacedWidth(const TLayoutItem& item, int width);
