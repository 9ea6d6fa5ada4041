#include "platform/Grids.h"

#include <algorithm>

namespace
{
std::size_t CellIndex(int col, int row, int colCount)
{
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(colCount) +
           static_cast<std::size_t>(col);
}
} // namespace

TStringGrid::TStringGrid(TComponent* owner) : TWinControl(owner)
{
    Resize(5, 5);
}

void TStringGrid::SetColCount(int count)
{
    count = std::max(count, 1);
    if (count == colCount_)
        return;
    fixedCols_ = std::min(fixedCols_, count - 1);
    Resize(count, rowCount_);
}

void TStringGrid::SetRowCount(int count)
{
    count = std::max(count, 1);
    if (count == rowCount_)
        return;
    fixedRows_ = std::min(fixedRows_, count - 1);
    Resize(colCount_, count);
}

void TStringGrid::SetFixedCols(int count)
{
    if (count < 0 || count >= colCount_)
        throw EInvalidGridOperation("Fixed column count must be less than column count");
    fixedCols_ = count;
    Changed(TControlChange::Content);
}

void TStringGrid::SetFixedRows(int count)
{
    if (count < 0 || count >= rowCount_)
        throw EInvalidGridOperation("Fixed row count must be less than row count");
    fixedRows_ = count;
    Changed(TControlChange::Content);
}

AnsiString TStringGrid::Cells(int col, int row) const
{
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_)
        return {};
    return cells_[CellIndex(col, row, colCount_)];
}

void TStringGrid::SetCells(int col, int row, const AnsiString& text)
{
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_)
        throw EInvalidGridOperation("Grid index out of range");
    AnsiString& cell = cells_[CellIndex(col, row, colCount_)];
    if (cell == text)
        return;
    cell = text;
    Changed(TControlChange::Content);
}

void TStringGrid::Resize(int colCount, int rowCount)
{
    std::vector<AnsiString> cells(static_cast<std::size_t>(colCount) *
                                  static_cast<std::size_t>(rowCount));
    for (int row = 0; row < std::min(rowCount, rowCount_); ++row)
    {
        for (int col = 0; col < std::min(colCount, colCount_); ++col)
        {
            cells[CellIndex(col, row, colCount)] =
                std::move(cells_[CellIndex(col, row, colCount_)]);
        }
    }
    cells_ = std::move(cells);
    colCount_ = colCount;
    rowCount_ = rowCount;
    Changed(TControlChange::Content);
}
