#pragma once
// The dialogs were designed in twips; at 96 dots per inch a pixel is 15 twips.

constexpr int Twips(int twips)
{
    return (twips + 7) / 15;
}
