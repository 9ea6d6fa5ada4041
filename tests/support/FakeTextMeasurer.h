#pragma once
// A text measurer with fixed metrics, installed for the life of the object.
#include "platform/Graphics.h"

#include <string>
#include <vector>

namespace testing_support
{

// Every byte is Size() + 2 pixels wide (10 at 8 points); every line, empty or
// not, is 2 * Size() pixels high. Counts the contexts taken and released and
// records every line measured.
class FakeTextMeasurer : public ITextMeasurer
{
public:
    FakeTextMeasurer();
    ~FakeTextMeasurer() override;

    std::unique_ptr<IDeviceContext> AcquireContext() override;

    static int CharWidth(int size) { return size + 2; }
    static int LineHeight(int size) { return 2 * size; }

    int Acquired = 0;
    int Released = 0;
    std::vector<std::string> Lines;
    std::vector<int> Sizes; // the font size of each line measured

private:
    ITextMeasurer* previous_;
};

} // namespace testing_support
