#include "support/FakeTextMeasurer.h"

namespace testing_support
{

namespace
{
class FakeContext : public IDeviceContext
{
public:
    explicit FakeContext(FakeTextMeasurer& owner) : owner_(owner) {}
    ~FakeContext() override { ++owner_.Released; }

    TSize TextExtent(const AnsiString& line, const TFont& font) override
    {
        owner_.Lines.push_back(line);
        owner_.Sizes.push_back(font.Size());
        return {static_cast<int>(line.size()) * FakeTextMeasurer::CharWidth(font.Size()),
                FakeTextMeasurer::LineHeight(font.Size())};
    }

private:
    FakeTextMeasurer& owner_;
};
} // namespace

FakeTextMeasurer::FakeTextMeasurer() : previous_(SetTextMeasurer(this)) {}

FakeTextMeasurer::~FakeTextMeasurer()
{
    SetTextMeasurer(previous_);
}

std::unique_ptr<IDeviceContext> FakeTextMeasurer::AcquireContext()
{
    ++Acquired;
    return std::make_unique<FakeContext>(*this);
}

} // namespace testing_support
