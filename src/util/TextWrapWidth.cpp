/*
 * Measures once, at the designed width: 300 wide and 200 high gives 400, capped by the larger of
 * designedWidth and maxWidth.
 */
#include "util/TextWrapWidth.h"

#include <algorithm>

int FittedTextWidth(int designedWidth, int maxWidth, const std::function<int(int width)>& heightForWidth)
{
    int width = designedWidth;
    const int height = heightForWidth(width);
    if (width / 2 < height)
        width = 2 * height;
    return std::min(width, std::max(designedWidth, maxWidth));
}
