#pragma once
// Grids of text cells.
#include "platform/Controls.h"

#include <vector>

class EInvalidGridOperation : public Exception
{
public:
    using Exception::Exception;
};

// ColCount by RowCount cells; the first FixedCols columns and FixedRows rows
// are the fixed (heading) cells. Resizing keeps the cells that stay inside.
class TStringGrid : public TWinControl
{
public:
    explicit TStringGrid(TComponent* owner);
    AnsiString ClassName() const override { return "TStringGrid"; }

    int ColCount() const noexcept { return colCount_; }
    int RowCount() const noexcept { return rowCount_; }
    // At least 1; the fixed count is lowered below it where needed.
    void SetColCount(int count);
    void SetRowCount(int count);

    int FixedCols() const noexcept { return fixedCols_; }
    int FixedRows() const noexcept { return fixedRows_; }
    // From 0 to the count less one, else EInvalidGridOperation.
    void SetFixedCols(int count);
    void SetFixedRows(int count);

    // The empty text outside the grid.
    AnsiString Cells(int col, int row) const;
    // Outside the grid raises EInvalidGridOperation.
    void SetCells(int col, int row, const AnsiString& text);

private:
    void Resize(int colCount, int rowCount);

    int colCount_ = 0;
    int rowCount_ = 0;
    int fixedCols_ = 1;
    int fixedRows_ = 1;
    std::vector<AnsiString> cells_; // row by row
};
